#include "dialog_test_fixture.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <aygshell.h>
#include <commctrl.h>
#include <windbase.h>
#include <winlib/module.h>

#include "dialogs/sheet_page.h"
#include "host/automation.h"
#include "objstore/store.h"
#include "objstore/store_location.h"
#include "pim/bstr.h"
#include "poom/category_list.h"
#include "poom/server.h"
#include "res/resource.h"
#include "user/input.h"
#include "user/resource_module.h"

namespace {

void setLocale(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

} // namespace

DialogTest::DialogTest() : device(support::makeTime(2004, 3, 3, 10, 0)) {}

void DialogTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"en_US");
    poom::registerServer();
    if (!objstore::Store::isAttached() && objstore::defaultStorePath().empty()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / "dialogs-test-store.db", error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));

    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    SHInitExtraControls();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

void DialogTest::TearDown() {
    settle();
    winlib::module().term();
    if (app) {
        app->Logoff();
    }
    app.reset();
    CoUninitialize();
    objstore::Store::detach();
}

INT_PTR DialogTest::whileModal(const std::function<INT_PTR()>& modal, const std::function<void()>& action) {
    std::thread driver([&] {
        host::automation::idle();
        action();
    });
    INT_PTR result = modal();
    driver.join();
    return result;
}

void DialogTest::act(const std::function<void()>& action) {
    std::atomic<bool> done = false;
    const DWORD ui = GetCurrentThreadId();
    std::thread driver([&] {
        action();
        done = true;
        PostThreadMessageW(ui, WM_NULL, 0, 0);
    });
    MSG message;
    while (!done.load()) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        if (keysTo != nullptr && IsDialogMessageW(keysTo, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    driver.join();
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void DialogTest::settle() {
    act([] { host::automation::idle(); });
}

HWND DialogTest::shownDialog() {
    // The modal loop may not have started when the driver begins.
    for (int tries = 0; tries < 500; ++tries) {
        host::automation::idle();
        if (HWND dialog = FindWindowW(u"Dialog", u"Daywarden");
            dialog != nullptr && IsWindowVisible(dialog)) {
            return dialog;
        }
        Sleep(10);
    }
    return nullptr;
}

void DialogTest::tapWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    host::automation::idle();
    user::input::stylusDown(centre);
    user::input::stylusUp(centre);
    host::automation::idle();
}

void DialogTest::tapControl(HWND dialog, int id) {
    tapWindow(GetDlgItem(dialog, id));
}

std::vector<StoredTask> DialogTest::tasks() {
    std::vector<std::pair<LONG, StoredTask>> found;
    ComPtr<IFolder> folder;
    ComPtr<IPOutlookItemCollection> items;
    if (FAILED(app->GetDefaultFolder(olFolderTasks, folder.put())) ||
        FAILED(folder->get_Items(items.put()))) {
        ADD_FAILURE() << "no task folder";
        return {};
    }
    int count = 0;
    items->get_Count(&count);
    for (int i = 1; i <= count; ++i) {
        ComPtr<IUnknown> item;
        items->Item(i, item.put());
        ComPtr<ITask> task = queryInterface<ITask>(item.get(), IID_ITask);
        if (!task) {
            continue;
        }
        BSTR subject = nullptr;
        LONG importance = -1;
        LONG oid = 0;
        task->get_Subject(&subject);
        task->get_Importance(&importance);
        task->get_Oid(&oid);
        found.push_back({oid, {subject != nullptr ? subject : u"", importance}});
        SysFreeString(subject);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StoredTask> result;
    for (auto& f : found) {
        result.push_back(f.second);
    }
    return result;
}

void DialogTest::addCategories(const std::vector<std::u16string>& names) {
    ASSERT_NE(poom::categories::database(), 0u);
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    CEOID oid = 0;
    WCHAR name[] = u"\\Categories Database";
    HANDLE database = CeOpenDatabaseEx(&volume, &oid, name, poom::categories::nameProperty, 0, nullptr);
    ASSERT_NE(database, INVALID_HANDLE_VALUE);
    for (const auto& category : names) {
        std::u16string text = category;
        CEPROPVAL value{};
        value.propid = poom::categories::nameProperty;
        value.val.lpwstr = text.data();
        EXPECT_NE(CeWriteRecordProps(database, 0, 1, &value), 0u) << "category " << names.size();
    }
    CloseHandle(database);
}

HWND DialogTest::createPage(SheetPage& page, UINT templateId) {
    return page.createModeless(templateId, nullptr);
}

LRESULT DialogTest::applyPage(HWND page) {
    NMHDR header{page, 0, static_cast<UINT>(PSN_APPLY)};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    return GetWindowLongW(page, DWL_MSGRESULT);
}
