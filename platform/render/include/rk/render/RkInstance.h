#pragma once

#include <rk/os/Export.h>

/// The one live object of a manager class of this layer, reached through T::Instance();
/// null before it is made and after it is destroyed. RkRender makes and owns them all.
/// Each manager's source file defines its instance pointer.
template <typename T>
class RK_EXPORT RkInstance {
public:
    RkInstance(const RkInstance&) = delete;
    RkInstance& operator=(const RkInstance&) = delete;

    static T* Instance() { return s_instance; }

protected:
    RkInstance() { s_instance = static_cast<T*>(this); }
    ~RkInstance() {
        if (s_instance == static_cast<T*>(this))
            s_instance = nullptr;
    }

private:
    static T* s_instance;
};

/// Defines the instance pointer of a manager, in its source file.
#define RK_DEFINE_INSTANCE(T)                                                                                          \
    template <>                                                                                                        \
    T* RkInstance<T>::s_instance = nullptr
