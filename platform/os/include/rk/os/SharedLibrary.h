#pragma once
// Libraries loaded by name at run time, such as the effect library.

#include "rk/os/Export.h"

#include <memory>
#include <string>

namespace rk::os {

/// This system's file name of a library that the engine names as on its home system:
/// "RK_Effect.dll" is "libRK_Effect.so". A name without ".dll" only gains "lib" and ".so".
RK_EXPORT std::string libraryFileName(const std::string& engineName);

/// A loaded shared library; unloading it (on destruction) invalidates every symbol taken from it.
/// Owned by its loader; not copyable. Any thread.
class RK_EXPORT SharedLibrary {
public:
    /// Loads the library that the engine calls `engineName`, first from the folder of the platform
    /// libraries (beside the engine library), then along the system's search path. Null when it
    /// cannot be loaded, with the reason in `reason` when given.
    static std::unique_ptr<SharedLibrary> load(const std::string& engineName, std::string* reason = nullptr);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of an exported symbol; null when absent, with the reason in `reason` when given.
    void* symbol(const std::string& name, std::string* reason = nullptr) const;

    /// An exported function as its type, e.g. `function<IEffectManager* (*)()>("CreateEffectManager")`.
    template <typename Function>
    Function function(const std::string& name, std::string* reason = nullptr) const {
        return reinterpret_cast<Function>(symbol(name, reason));
    }

    /// The file that was loaded.
    const std::string& path() const { return m_path; }

private:
    SharedLibrary(void* handle, std::string path);

    void* m_handle;
    std::string m_path;
};

} // namespace rk::os
