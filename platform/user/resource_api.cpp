// The raw resource functions. A resource's data lives as long as the process, so loading it is
// only handing out its address.
#include "user/resource_module.h"
#include "winbase.h"
#include "winuser.h"

using namespace user;

HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
    const resources::Record* r = resources::find(instance, type, name);
    return reinterpret_cast<HRSRC>(const_cast<resources::Record*>(r));
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const auto* r = reinterpret_cast<const resources::Record*>(resource);
    return const_cast<std::uint8_t*>(r->data);
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<const resources::Record*>(resource)->size);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}
