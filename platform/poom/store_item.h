// What the store's appointments, tasks and contacts share behind their interfaces: the application
// that made them, their fields, loading, copying, and the properties every kind has the same way.
#pragma once

#include "objstore/store.h"
#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/editor_hook.h"
#include "poom/ink_buffer.h"
#include "poom/item_store.h"
#include "poom/property_values.h"

namespace poom {

// `Self` is the item's own class (Appointment, Task, Contact), built with `Self(app)`.
template <class Self, class Interface, class Data, ItemKind kind>
class StoreItem : public ComObject<Interface> {
public:
    const Data& data() const { return data_; }

    // Null when the store cannot be read or keeps no such item.
    static Self* load(IPOutlookApp* app, CEOID oid) {
        sql::Connection* connection = objstore::Store::connection();
        if (!connection)
            return nullptr;
        auto* item = new Self(app);
        if (!items::load(*connection, oid, item->data_)) {
            item->Release();
            return nullptr;
        }
        return item;
    }

    STDMETHODIMP get_Sensitivity(LONG* sensitivity) override { return give(sensitivity, data_.sensitivity); }
    STDMETHODIMP put_Sensitivity(LONG sensitivity) override {
        data_.sensitivity = sensitivity;
        return S_OK;
    }
    STDMETHODIMP get_BodyInk(int* bytes, BYTE** ink) override { return giveInk(data_.ink, bytes, ink); }
    STDMETHODIMP put_BodyInk(int bytes, const BYTE* ink) override { return takeInk(bytes, ink, data_.ink); }
    STDMETHODIMP get_Oid(LONG* oid) override { return give(oid, data_.oid); }
    STDMETHODIMP get_Application(IPOutlookApp** app) override { return giveOut(app_.get(), app); }
    // An item of its own; an appointment that is an occurrence saves and deletes otherwise.
    STDMETHODIMP Save() override { return items::saveItem(data_) ? S_OK : E_FAIL; }
    STDMETHODIMP Delete() override { return items::deleteItem(kind, data_.oid) ? S_OK : E_FAIL; }
    // A new, unsaved item with these fields: no oid and no UID, so saving it adds an item.
    STDMETHODIMP Copy(Interface** copy) override {
        if (!copy)
            return E_POINTER;
        auto* twin = new Self(app_.get());
        twin->data_ = data_;
        twin->data_.oid = 0;
        twin->data_.uid.clear();
        static_cast<const Self*>(this)->copyRestTo(*twin);
        *copy = twin;
        return S_OK;
    }
    STDMETHODIMP Display() override { return runEditor(kind, this); }

protected:
    explicit StoreItem(IPOutlookApp* app) {
        if (app) {
            app->AddRef();
            app_ = ComPtr<IPOutlookApp>(app);
        }
    }
    // What a copy takes beyond the fields: nothing, unless `Self` says otherwise.
    void copyRestTo(Self&) const {}

    ComPtr<IPOutlookApp> app_;
    Data data_;
};

} // namespace poom
