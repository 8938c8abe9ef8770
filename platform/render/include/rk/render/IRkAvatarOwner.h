#pragma once

#include <rk/os/Export.h>

/// What owns a renderer avatar: the renderer hands it back through RkAvatar::GetOwner, and the
/// owner tells by its type which kind of object it is before a caller casts it. The renderer
/// never destroys an owner.
class RK_EXPORT IRkAvatarOwner {
public:
    virtual int GetRkAvatarOwnerType() = 0;

protected:
    ~IRkAvatarOwner() = default;
};
