// Fast Task Entry driven as a person would: typing, choosing priorities, "+", Delete and OK.
#include <commctrl.h>

#include "dialog_test_fixture.h"
#include "dialogs/fast_task_entry.h"
#include "host/automation.h"
#include "res/resource.h"

namespace {

// Scripts run on the driver thread and copy what they see into the test's locals; the checks
// follow once runDialog() has returned and the tasks have been created.
class FastTaskEntryTest : public DialogTest {
protected:
    // On the driver thread: the subject typed into the field and added with the priority (0 High,
    // 1 Normal, 2 Low).
    static void addPending(HWND dialog, const std::u16string& subject, int priority) {
        // CB_SETCURSEL sends the dialog no selection-change notice, so the priority counts only if
        // the dialog reads the box when "+" is tapped.
        SendDlgItemMessageW(dialog, IDC_TASK_PRIORITY, CB_SETCURSEL, priority, 0);
        tapControl(dialog, IDC_TASK_SUBJECT);
        host::automation::type(subject);
        tapControl(dialog, IDC_ADD_TASK);
    }

    // Reads the first column of each row, top to bottom, so the result also shows the list's sort
    // order. The buffer of 300 holds the longest subject, 259 characters, with its terminator.
    static std::vector<std::u16string> pendingRows(HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_LIST);
        std::vector<std::u16string> rows;
        auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            WCHAR text[300] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 300;
            SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }

    // The dialog is built and run on the test's thread; only the script runs on the driver.
    INT_PTR runDialog(const std::function<void(HWND dialog)>& script) {
        return runModal([this] { return FastTaskEntry(session).run(nullptr); }, script);
    }
};

TEST_F(FastTaskEntryTest, CreatesThePendingTasksInTextOrderWithTheirImportance) {
    std::vector<std::u16string> shown;
    INT_PTR result = runDialog([&](HWND dialog) {
        addPending(dialog, u"Pay rent", 0);
        addPending(dialog, u"Call Bob", 2);
        addPending(dialog, u"Buy milk", 1);
        // Read before OK, while the list still exists.
        shown = pendingRows(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Buy milk", u"Call Bob", u"Pay rent"}));

    auto created = tasks();
    ASSERT_EQ(created.size(), 3u);
    // The importance runs opposite to the row of the priority box: row 0 (High) is stored as 2,
    // row 1 as 1 and row 2 (Low) as 0. "Pay rent", typed first with row 0, therefore comes last
    // with importance 2.
    const StoredTask expected[] = {{u"Buy milk", 1}, {u"Call Bob", 0}, {u"Pay rent", 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(created[i].subject, expected[i].subject) << "task " << i;
        EXPECT_EQ(created[i].importance, expected[i].importance) << "task " << i;
    }
}

TEST_F(FastTaskEntryTest, AnEmptyFieldAddsATaskWithAnEmptySubjectAndTheFieldEmptiesAfterPlus) {
    std::u16string left;
    runDialog([&](HWND dialog) {
        // Nothing has been typed or chosen yet, so this task has an empty subject and the priority
        // the dialog opens with, which the check below expects to be stored as 1.
        tapControl(dialog, IDC_ADD_TASK);
        addPending(dialog, u"Water plants", 1);
        WCHAR text[300] = {};
        GetDlgItemTextW(dialog, IDC_TASK_SUBJECT, text, 300);
        left = text;
    });
    EXPECT_EQ(left, u"");
    auto created = tasks();
    ASSERT_EQ(created.size(), 2u);
    // The empty subject sorts before "Water plants", so it is created first.
    EXPECT_EQ(created[0].subject, u"");
    EXPECT_EQ(created[0].importance, 1);
    EXPECT_EQ(created[1].subject, u"Water plants");
}

TEST_F(FastTaskEntryTest, DeleteRemovesTheTappedRowAndGreysItselfAgain) {
    std::vector<std::u16string> after;
    // Each flag starts with the opposite of the value expected, so a script that did not run fails
    // the test.
    bool enabledAtStart = true, enabledByTap = false, enabledAfterDelete = true;
    // The button belongs to the menu bar, so its state is looked up in the automation's text dump
    // of the screen.
    auto deleteEnabled = [] {
        return host::automation::dump().find("button 1110 \"Delete\" disabled") == std::string::npos;
    };
    runDialog([&](HWND dialog) {
        enabledAtStart = deleteEnabled();
        addPending(dialog, u"Keep", 1);
        addPending(dialog, u"Drop", 1);
        // "Drop" sorts first: tap the first row, then the menu bar's Delete.
        HWND list = GetDlgItem(dialog, IDC_LIST);
        RECT row{};
        // LVM_GETITEMRECT reads from `left` which part of the row is wanted, then overwrites the
        // whole rectangle with the answer.
        row.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        POINT at{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        // The row's rectangle is relative to the list, while a tap takes screen coordinates.
        ClientToScreen(list, &at);
        host::automation::tap(at.x, at.y);
        host::automation::idle();
        enabledByTap = deleteEnabled();
        PostMessageW(dialog, WM_COMMAND, ID_DELETE_PENDING, 0);
        // The command was only posted; the button and the rows are read after it has been handled.
        host::automation::idle();
        enabledAfterDelete = deleteEnabled();
        after = pendingRows(dialog);
    });
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledByTap);
    EXPECT_FALSE(enabledAfterDelete);
    EXPECT_EQ(after, std::vector<std::u16string>{u"Keep"});
    auto created = tasks();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].subject, u"Keep");
}

TEST_F(FastTaskEntryTest, ASubjectStopsAt259Characters) {
    // Of the 270 characters typed the first 259 are kept and the last 11 are dropped.
    std::u16string typed(270, u'x');
    runDialog([&](HWND dialog) { addPending(dialog, typed, 1); });
    auto created = tasks();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].subject, std::u16string(259, u'x'));
}

} // namespace
