/*
 * Makes Application objects creatable by class id once registerServer has run.
 */
#include "poom/server.h"

#include "ole/class_registry.h"
#include "poom/application.h"
#include "poom/item_store.h"

namespace poom {

namespace {

HRESULT createApplication(const IID& iid, void** object) {
    if (!object)
        return E_POINTER;
    auto* app = new Application();
    HRESULT result = app->QueryInterface(iid, object);
    // Drops the creation reference: the caller keeps the one QueryInterface added, or the object
    // is freed.
    app->Release();
    return result;
}

} // namespace

void registerServer() {
    items::registerSchema();
    ole::registerClass(CLSID_Application, createApplication);
}

} // namespace poom
