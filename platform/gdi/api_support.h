// What the C-style entry points share: finding objects behind handles (a wrong handle sets
// ERROR_INVALID_HANDLE and yields null) and handing new objects out.
#pragma once

#include <memory>

#include "gdi/device_context.h"
#include "gdi/handle_table.h"
#include "winbase.h"

namespace gdi {

inline void failWith(DWORD error) {
    SetLastError(error);
}

template <class T> std::shared_ptr<T> lookup(const void* handle, ObjectKind kind) {
    auto object = HandleTable::instance().find<T>(handle, kind);
    if (!object) {
        failWith(ERROR_INVALID_HANDLE);
    }
    return object;
}

inline std::shared_ptr<DeviceContext> lookupDC(HDC dc) {
    return lookup<DeviceContext>(dc, ObjectKind::DC);
}

template <class Handle, class T> Handle publish(std::shared_ptr<T> object) {
    return static_cast<Handle>(HandleTable::instance().add(std::move(object)));
}

template <class Handle> Handle handleOf(const Object* object) {
    return static_cast<Handle>(HandleTable::instance().handleOf(object));
}

} // namespace gdi
