/*
 * Shows the store's contacts in a sorted two-column list and opens them for editing. create makes
 * the window, and procedure ties it to its object and passes messages to handle. Each list row
 * carries its contact's oid, which a tap or Return hands to open. The list is never patched: after
 * an edit, a new contact or a database notification, reload reads everything again. reload and
 * watchChanges use the window's handles, so create has to come first, and the object must outlive
 * the window.
 */
#include "editors/contacts_window.h"

#include <algorithm>
#include <string>

#include "commctrl.h"
#include "editors/command_bar.h"
#include "editors/contacts_program.h"
#include "editors/field_text.h"
#include "shell/menu_bar_layout.h"

namespace editors {
namespace {

constexpr const char16_t* kClassName = u"DaywardenContacts";

struct Row {
    std::u16string name;
    std::u16string detail;
    LONG oid = 0;
};

// The line under the name: the first phone or address the contact has.
std::u16string detailOf(IContact* contact) {
    // Tried in this order: work, home, mobile, then e-mail.
    for (auto getter : {&IContact::get_BusinessTelephoneNumber, &IContact::get_HomeTelephoneNumber,
                        &IContact::get_MobileTelephoneNumber, &IContact::get_Email1Address}) {
        std::u16string text = readText(contact, getter);
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

// A folder or collection that cannot be had gives an empty list, and an item that cannot be read
// is left out.
std::vector<Row> readContacts(IPOutlookApp* app) {
    std::vector<Row> rows;
    IFolder* folder = nullptr;
    if (FAILED(app->GetDefaultFolder(olFolderContacts, &folder)) || folder == nullptr) {
        return rows;
    }
    IPOutlookItemCollection* items = nullptr;
    HRESULT got = folder->get_Items(&items);
    folder->Release();
    if (FAILED(got) || items == nullptr) {
        return rows;
    }
    int count = 0;
    items->get_Count(&count);
    // The collection counts from 1, so the last item is at count itself.
    for (int i = 1; i <= count; ++i) {
        IUnknown* item = nullptr;
        if (FAILED(items->Item(i, &item)) || item == nullptr) {
            continue;
        }
        auto* contact = static_cast<IContact*>(item);
        Row row;
        row.name = readText(contact, &IContact::get_FileAs);
        if (row.name.empty()) {
            row.name = u"(No name)";
        }
        row.detail = detailOf(contact);
        contact->get_Oid(&row.oid);
        rows.push_back(std::move(row));
        // Row holds its own copies of the texts and the oid, so the item is not needed after this.
        item->Release();
    }
    items->Release();
    // Ignores case, and contacts with equal names keep the order in which the store gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return lstrcmpiW(a.name.c_str(), b.name.c_str()) < 0;
    });
    return rows;
}

} // namespace

HWND ContactsWindow::create() {
    // The class is registered once per process. The result is kept, so after a failure each later
    // call returns null too.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ContactsWindow::procedure;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The menu bar takes the bottom of the work area.
    return CreateWindowExW(0, kClassName, u"Contacts", WS_VISIBLE, work.left, work.top,
                           work.right - work.left, work.bottom - work.top - shell::kMenuBarHeight, nullptr,
                           nullptr, nullptr, this);
}

LRESULT CALLBACK ContactsWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ContactsWindow*>(GetWindowLongW(window, GWL_USERDATA));
    // WM_NCCREATE brings the pointer that create passed as the last argument. It is stored in the
    // window here, before WM_CREATE needs it; messages that come earlier find no object and get
    // the default handling.
    if (message == WM_NCCREATE) {
        self = static_cast<ContactsWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = self->handle(message, wParam, lParam);
    // The last message a window gets. The links are cut after handle has run, because handle still
    // passes window_ to DefWindowProcW.
    if (message == WM_NCDESTROY) {
        SetWindowLongW(window, GWL_USERDATA, 0);
        self->window_ = nullptr;
    }
    return result;
}

LRESULT ContactsWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kNewContactCommand) {
            add();
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == list_ && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            int row = static_cast<int>(
                SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            // A tap names its own row, which is -1 when it lands below the last one; Return goes
            // by the selected row.
            if (header->code == NM_CLICK) {
                row = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
            }
            if (row >= 0) {
                LVITEMW item{};
                item.mask = LVIF_PARAM;
                item.iItem = row;
                // Fetches the oid that reload stored in lParam. The row number would not do, as it
                // is just a place in the sorted list.
                SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
                open(static_cast<LONG>(item.lParam));
            }
            return 0;
        }
        break;
    }
    case WM_DBNOTIFICATION:
        // The notification has to be given back to the system each time. Its contents are not
        // looked at, since any change leads to a full reload.
        CeFreeNotification(&request_, reinterpret_cast<CENOTIFICATION*>(lParam));
        reload();
        return 0;
    case WM_CLOSE:
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // The bar goes with its owner, so it may be gone already.
        if (bar_ != nullptr && IsWindow(bar_)) {
            DestroyWindow(bar_);
        }
        watch_.close();
        // Ends the message loop of the thread that runs the window.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void ContactsWindow::onCreate() {
    bar_ = createCommandBar(window_, {{kNewContactCommand, u"New"}});
    RECT client{};
    GetClientRect(window_, &client);
    list_ =
        CreateWindowExW(0, WC_LISTVIEWW, u"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER,
                        0, 0, client.right, client.bottom, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kContactListId)), nullptr, nullptr);
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    // Room for a vertical scroll bar is set aside, so that its appearance does not push the
    // columns out of view.
    int usable = client.right - GetSystemMetrics(SM_CXVSCROLL);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = usable * 11 / 20;
    SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // The rest after the first column, so rounding loses no pixel: a usable width of 224 gives 123
    // and 101.
    column.cx = usable - usable * 11 / 20;
    SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SetFocus(list_);
}

void ContactsWindow::reload() {
    // The selection goes with the rows and is not restored.
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const Row& row : readContacts(app_)) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = const_cast<LPWSTR>(row.name.c_str());
        item.lParam = row.oid;
        // The row must exist before its second column can be set, and the returned index says
        // where it went.
        int at = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEMW detail{};
        detail.iSubItem = 1;
        detail.pszText = const_cast<LPWSTR>(row.detail.c_str());
        SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&detail));
        ++index;
    }
}

// Needs window_, as the notifications are sent to it. When it fails, the list still works and is
// reloaded after the program's own edits.
bool ContactsWindow::watchChanges() {
    request_ = CENOTIFYREQUEST{};
    request_.dwSize = sizeof(CENOTIFYREQUEST);
    request_.hwnd = window_;
    request_.dwFlags = CEDB_EXNOTIFICATION;
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    CEOID oid = 0;
    WCHAR name[] = u"Contacts Database";
    // Drops the handle of an earlier call, which the assignment below would otherwise overwrite
    // and leave open.
    watch_.close();
    // With the oid at 0 the database is found by its name. request_ is a member because
    // WM_DBNOTIFICATION needs it again to free each notification.
    watch_.handle = CeOpenDatabaseEx(&volume, &oid, name, 0, 0, &request_);
    if (watch_.handle == INVALID_HANDLE_VALUE) {
        OutputDebugStringW(
            u"addrbook: cannot watch the contacts database; the list shows only its own changes\n");
        return false;
    }
    return true;
}

void ContactsWindow::DatabaseHandle::close() {
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        // Makes a second call harmless: the destructor runs close again after WM_DESTROY has done
        // so.
        handle = INVALID_HANDLE_VALUE;
    }
}

void ContactsWindow::open(LONG oid) {
    IUnknown* item = nullptr;
    // The list can be older than the store, for instance when another program has deleted the
    // contact; reloading then removes the stale row.
    if (FAILED(app_->GetItemFromOid(oid, &item)) || item == nullptr) {
        MessageBoxW(window_, u"This contact is no longer in the store.", u"Contacts",
                    MB_OK | MB_ICONEXCLAMATION);
        reload();
        return;
    }
    static_cast<IContact*>(item)->Display();
    item->Release();
    // Done whether or not anything was changed, since Display's result is not examined.
    reload();
}

void ContactsWindow::add() {
    IUnknown* item = nullptr;
    if (FAILED(app_->CreateItem(olContactItem, &item)) || item == nullptr) {
        MessageBoxW(window_, u"The store cannot make a new contact.", u"Contacts",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The reference from CreateItem is held until Display returns and is then released here, as in
    // open.
    static_cast<IContact*>(item)->Display();
    item->Release();
    reload();
}

} // namespace editors
