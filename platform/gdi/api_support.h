// What the C-style entry points share: finding objects behind handles (a wrong handle sets
// ERROR_INVALID_HANDLE and yields null), working on a device context, and handing new objects out.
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

// What most entry points on a device context do: under the GDI lock, run `use` on the context
// behind the handle and answer what it answers; a handle that names no context answers `failure`.
template <class R, class F> R withDC(HDC dc, R failure, F&& use) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return failure;
    }
    return static_cast<R>(use(*context));
}

template <class Handle, class T> Handle publish(std::shared_ptr<T> object) {
    return static_cast<Handle>(HandleTable::instance().add(std::move(object)));
}

template <class Handle> Handle handleOf(const Object* object) {
    return static_cast<Handle>(HandleTable::instance().handleOf(object));
}

} // namespace gdi
