/*
 * Runs a dialog on the test's thread while a second thread plays the user. whileModal() is the
 * base: it starts the driver, enters the modal call and joins the driver afterwards; runModal()
 * adds finding the dialog, running a script on it and pressing OK. act() and settle() serve tests
 * without a modal loop by pumping messages instead. The taps wait for idle before and after, so
 * steps written one after another in a script also happen one after another in the program.
 * Results are read back from the store through tasks().
 */
#include "dialog_test_fixture.h"

#include <algorithm>
#include <thread>

#include <aygshell.h>
#include <commctrl.h>
#include <winlib/module.h>

#include "dialogs/sheet_page.h"
#include "host/automation.h"
#include "res/resource.h"
#include "support/program/ui_driver.h"
#include "user/input.h"
#include "user/resource_module.h"

DialogTest::DialogTest()
    : StoreTest(support::makeTime(2004, 3, 3, 10, 0), "dialogs-test-store.db",
                support::Reminders::AsTheStoreSets) {}

void DialogTest::SetUp() {
    StoreTest::SetUp();
    // A failed ASSERT in the base's SetUp() leaves only that function, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    // Window classes that a dialog template names must be registered before the dialog is created,
    // or its creation fails.
    SHInitExtraControls();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
}

void DialogTest::TearDown() {
    // Messages still queued are handled while the module and the store exist.
    settle();
    winlib::module().term();
    StoreTest::TearDown();
}

INT_PTR DialogTest::whileModal(const std::function<INT_PTR()>& modal, const std::function<void()>& action) {
    std::thread driver([&] {
        host::automation::idle();
        action();
    });
    INT_PTR result = modal();
    // The driver's lambda refers to this call's arguments, so it must have ended before they go.
    // The action has to close the dialog, or modal() above does not return.
    driver.join();
    return result;
}

INT_PTR DialogTest::runModal(const std::function<INT_PTR()>& modal,
                             const std::function<void(HWND dialog)>& script) {
    return whileModal(modal, [&] {
        HWND dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        script(dialog);
        // Lets commands the script has posted take effect before OK closes the dialog.
        host::automation::idle();
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
}

void DialogTest::act(const std::function<void()>& action) {
    support::driveWhilePumping(action, keysTo);
}

void DialogTest::settle() {
    act([] { host::automation::idle(); });
}

HWND DialogTest::shownDialog() {
    // The modal loop may not have started when the driver begins.
    for (int tries = 0; tries < 500; ++tries) {
        host::automation::idle();
        // The visibility test passes over a dialog that has been created but not yet shown.
        if (HWND dialog = FindWindowW(u"Dialog", u"Daywarden");
            dialog != nullptr && IsWindowVisible(dialog)) {
            return dialog;
        }
        // 500 tries with 10 ms between them allow about five seconds, besides the time spent
        // waiting for idle.
        Sleep(10);
    }
    return nullptr;
}

void DialogTest::tapWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // GetWindowRect gives screen coordinates, so the centre needs no conversion: edges at 20 and
    // 60 give 40.
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    host::automation::idle();
    user::input::stylusDown(centre);
    user::input::stylusUp(centre);
    host::automation::idle();
}

void DialogTest::tapControl(HWND dialog, int id) {
    tapWindow(GetDlgItem(dialog, id));
}

HWND DialogTest::page(HWND sheet) {
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND DialogTest::showPage(HWND sheet, int index) {
    SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    host::automation::idle();
    return page(sheet);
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
    // The collection counts from 1, so the last item is number `count`.
    for (int i = 1; i <= count; ++i) {
        ComPtr<IUnknown> item;
        items->Item(i, item.put());
        ComPtr<ITask> task = queryInterface<ITask>(item.get(), IID_ITask);
        if (!task) {
            continue;
        }
        BSTR subject = nullptr;
        // Stays -1 if the importance cannot be read, which matches no expected value.
        LONG importance = -1;
        LONG oid = 0;
        task->get_Subject(&subject);
        task->get_Importance(&importance);
        task->get_Oid(&oid);
        // An empty subject may come back as a null BSTR. The text is copied here, before the
        // string is freed.
        found.push_back({oid, {subject != nullptr ? subject : u"", importance}});
        SysFreeString(subject);
    }
    // Sorting by object id makes the result independent of the order in which the collection lists
    // its items.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StoredTask> result;
    for (auto& f : found) {
        result.push_back(f.second);
    }
    return result;
}

HWND DialogTest::createPage(SheetPage& page, UINT templateId) {
    return page.createModeless(templateId, nullptr);
}

LRESULT DialogTest::applyPage(HWND page) {
    NMHDR header{page, 0, static_cast<UINT>(PSN_APPLY)};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    // A dialog procedure leaves its answer to WM_NOTIFY in DWL_MSGRESULT, so it is read there and
    // not from SendMessageW.
    return GetWindowLongW(page, DWL_MSGRESULT);
}
