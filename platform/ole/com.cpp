// COM initialisation and in-process object creation.
#include "objbase.h"
#include "ole/class_registry.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Each thread counts its own initialisations; only the first succeeds with S_OK.
thread_local unsigned initialisations = 0;

} // namespace

// There is one kind of apartment here, so the threading model asked for makes no difference.
HRESULT CoInitializeEx(LPVOID reserved, DWORD /*flags*/) {
    if (reserved != nullptr)
        return E_INVALIDARG;
    return initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (initialisations > 0)
        --initialisations;
}

// Only in-process classes exist here; a class asked for in another context is not registered.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    ole::CreateFunction create = ole::findClass(clsid);
    if (create == nullptr || (context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0)
        return REGDB_E_CLASSNOTREG;
    HRESULT result = create(iid, object);
    if (FAILED(result))
        *object = nullptr;
    return result;
}
