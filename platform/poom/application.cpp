/*
 * Serves the root object of the item store: it opens the session, makes new items and folders, and
 * turns an object id back into a live item. Logon has to find a usable store before it succeeds;
 * after that, items are created in memory with this object as their application, or loaded by the
 * kind recorded for their id. The remaining methods wrap the platform's string and date functions
 * and turn their results into HRESULTs.
 */
#include "poom/application.h"

#include "objstore/store.h"
#include "poom/appointment.h"
#include "poom/bstr_text.h"
#include "poom/contact.h"
#include "poom/editor_hook.h"
#include "poom/folder.h"
#include "poom/item_store.h"
#include "poom/task.h"

namespace poom {

STDMETHODIMP Application::Logon(LONG_PTR hwnd) {
    // connection() attaches the device's store on first use. On failure neither the editors' owner
    // nor loggedOn_ has changed.
    if (!objstore::Store::connection() || !items::ensureDatabases())
        return E_FAIL;
    // A session without a window (a service, a tool) leaves the editors with the owner they have.
    if (hwnd != 0)
        setEditorOwner(reinterpret_cast<HWND>(hwnd));
    loggedOn_ = true;
    return S_OK;
}

STDMETHODIMP Application::Logoff() {
    // A second Logoff in a row fails, because the first one cleared the flag.
    if (!loggedOn_)
        return E_FAIL;
    loggedOn_ = false;
    return S_OK;
}

STDMETHODIMP Application::get_Version(BSTR* version) {
    return toBstr(u"3.0", version);
}

STDMETHODIMP Application::GetDefaultFolder(int folder, IFolder** result) {
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (folder != olFolderCalendar && folder != olFolderTasks && folder != olFolderContacts &&
        folder != olFolderInfrared)
        return E_INVALIDARG;
    *result = new Folder(this, folder);
    return S_OK;
}

STDMETHODIMP Application::CreateItem(int itemType, IUnknown** item) {
    if (!item)
        return E_POINTER;
    // The cast to the item's own interface fixes which base the object is handed out through as
    // IUnknown.
    switch (itemType) {
    case olAppointmentItem:
        *item = static_cast<IAppointment*>(new Appointment(this));
        return S_OK;
    case olTaskItem:
        *item = static_cast<ITask*>(new Task(this));
        return S_OK;
    case olContactItem:
        *item = static_cast<IContact*>(new Contact(this));
        return S_OK;
    default:
        *item = nullptr;
        return E_INVALIDARG;
    }
}

STDMETHODIMP Application::GetItemFromOid(LONG oid, IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    sql::Connection* connection = objstore::Store::connection();
    // The id arrives signed, so zero and negative values are refused before the cast to CEOID
    // could turn them into large ids.
    if (!connection || oid <= 0)
        return E_INVALIDARG;
    auto kind = items::kindOf(*connection, static_cast<CEOID>(oid));
    if (!kind)
        return E_INVALIDARG;
    switch (*kind) {
    case ItemKind::Appointment:
        *item = static_cast<IAppointment*>(Appointment::load(this, static_cast<CEOID>(oid)));
        break;
    case ItemKind::Task:
        *item = static_cast<ITask*>(Task::load(this, static_cast<CEOID>(oid)));
        break;
    case ItemKind::Contact:
        *item = static_cast<IContact*>(Contact::load(this, static_cast<CEOID>(oid)));
        break;
    }
    // A load that finds nothing leaves null here, for instance when the item went away after
    // kindOf read its kind.
    return *item ? S_OK : E_INVALIDARG;
}

STDMETHODIMP Application::ReceiveFromInfrared() {
    return E_NOTIMPL;
}

STDMETHODIMP Application::get_OutlookCompatible(VARIANT_BOOL* compatible) {
    if (!compatible)
        return E_POINTER;
    *compatible = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP Application::get_Application(IPOutlookApp** app) {
    return giveOut(static_cast<IPOutlookApp*>(this), app);
}

STDMETHODIMP Application::SysFreeString(BSTR text) {
    ::SysFreeString(text);
    return S_OK;
}

STDMETHODIMP Application::VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
    // The leading :: matters: without it the method would call itself. A FALSE result, such as for
    // a year past 9999, becomes E_INVALIDARG.
    return ::VariantTimeToSystemTime(date, time) ? S_OK : E_INVALIDARG;
}

STDMETHODIMP Application::SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date) {
    return ::SystemTimeToVariantTime(time, date) ? S_OK : E_INVALIDARG;
}

} // namespace poom
