/*
 * Serves the calendar, task, contact and infrared folders through one class, told apart by the
 * number given at construction. The item folders create a new collection on each get_Items call,
 * while the infrared folder gathers items until SendToInfrared writes them out and empties the
 * queue.
 */
#include "poom/folder.h"

#include "poom/infrared_outbox.h"
#include "poom/item_collection.h"

namespace poom {

Folder::Folder(IPOutlookApp* app, int folder) : folder_(folder) {
    if (app) {
        app->AddRef();
        app_ = ComPtr<IPOutlookApp>(app);
    }
}

// Items queued but not sent still hold the reference taken when they were added.
Folder::~Folder() {
    for (auto& [type, item] : queued_)
        item->Release();
}

STDMETHODIMP Folder::get_Items(IPOutlookItemCollection** items) {
    if (!items)
        return E_POINTER;
    *items = nullptr;
    switch (folder_) {
    case olFolderCalendar:
        *items = new ItemCollection(app_.get(), ItemKind::Appointment);
        return S_OK;
    case olFolderTasks:
        *items = new ItemCollection(app_.get(), ItemKind::Task);
        return S_OK;
    case olFolderContacts:
        *items = new ItemCollection(app_.get(), ItemKind::Contact);
        return S_OK;
    default:
        return E_NOTIMPL; // the infrared folder holds no stored items
    }
}

STDMETHODIMP Folder::get_DefaultItemType(int* itemType) {
    // Any folder other than calendar and tasks, the infrared one included, reports contacts.
    if (!itemType)
        return E_POINTER;
    *itemType = folder_ == olFolderCalendar ? olAppointmentItem
                : folder_ == olFolderTasks  ? olTaskItem
                                            : olContactItem;
    return S_OK;
}

STDMETHODIMP Folder::get_Application(IPOutlookApp** app) {
    return giveOut(app_.get(), app);
}

STDMETHODIMP Folder::AddItemToInfraredFolder(int itemType, IUnknown* item) {
    if (folder_ != olFolderInfrared)
        return E_NOTIMPL;
    if (!item || (itemType != olAppointmentItem && itemType != olTaskItem && itemType != olContactItem))
        return E_INVALIDARG;
    item->AddRef();
    queued_.emplace_back(itemType, item);
    return S_OK;
}

STDMETHODIMP Folder::SendToInfrared() {
    if (folder_ != olFolderInfrared)
        return E_NOTIMPL;
    HRESULT result = S_OK;
    // One failure does not stop the rest, but makes the result E_FAIL. Failed items are released
    // and dropped too, so trying again means adding them again.
    for (auto& [type, item] : queued_) {
        if (FAILED(writeToOutbox(type, item)))
            result = E_FAIL;
        item->Release();
    }
    // The references are already given back, so the entries must go before the destructor could
    // release them twice.
    queued_.clear();
    return result;
}

STDMETHODIMP Folder::ReceiveFromInfrared(IPOutlookItemCollection** items) {
    if (items)
        *items = nullptr;
    return E_NOTIMPL;
}

} // namespace poom
