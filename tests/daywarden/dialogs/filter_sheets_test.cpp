// The task and appointment filter sheets run as the frame runs them, driven by taps, with the
// settings read back after Done.
#include <commctrl.h>

#include "dialog_test_fixture.h"
#include "dialogs/appointment_filter_sheet.h"
#include "dialogs/task_filter_sheet.h"
#include "host/automation.h"
#include "pim/bstr.h"
#include "res/resource.h"

namespace {

// Each test fills `settings` and the store, runs a sheet over them and checks what Done wrote
// back. The appointment tests also query the day, to show what the stored filter lets through.
class FilterSheetTest : public DialogTest {
protected:
    // Runs the sheet with the script on the driver thread, then presses Done.
    template <class Sheet> void runSheet(const std::function<void(HWND sheet)>& script) {
        // The sheet works on the fixture's own `settings`, so the test can read the result there
        // as soon as this returns.
        runModal([this] { return Sheet(settings).show(nullptr); }, script);
    }
    // Returns each row's name and whether its box is ticked, in the order of the list, so an index
    // into the result is also a row number.
    static std::vector<std::pair<std::u16string, bool>> rows(HWND page) {
        HWND list = GetDlgItem(page, IDC_LIST);
        std::vector<std::pair<std::u16string, bool>> found;
        auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            WCHAR text[64] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
            auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK));
            // A list view keeps its check box as a state image: 1 is unticked and 2 is ticked. The
            // image number sits in bits 12 to 15, so 0x2000 means ticked and 0x1000 does not.
            found.emplace_back(text, (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
        }
        return found;
    }
    // Puts the appointment at 9:00 on 3 March, inside the day that shownOn3March() queries, so
    // only the filter can hide it. A null `categories` stands for an appointment without any. The
    // base's function is named in full because this one hides it.
    LONG addAppointment(const char16_t* subject, const char16_t* categories) {
        return StoreTest::addAppointment({.subject = subject,
                                          .start = support::makeTime(2004, 3, 3, 9, 0),
                                          .minutes = 30,
                                          .categories = categories});
    }
    // The appointments the day's query shows on 3 March under the appointment filter.
    std::vector<DWORD> shownOn3March() {
        EntryList<AppointmentEntry> entries;
        session.queryDay(support::makeTime(2004, 3, 3), entries);
        std::vector<DWORD> oids;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            oids.push_back(entries[i]->oid);
        }
        return oids;
    }
};

// The options end at 0 in two ways: by unticking every box under Filter Tasks, and by choosing
// Show All Tasks while the boxes stay ticked.
TEST_F(FilterSheetTest, TheTaskFilterPageStoresItsRadioAndBoxes) {
    // Each case: the options before, the controls tapped, then what Done stores.
    const struct {
        const char* name;
        // 7 has the bits of all three boxes set, so tapping each of the three once unticks them
        // and leaves 0.
        DWORD optionsBefore;
        // 0x2D and 0x0D differ only in bit 0x20, the one for completed tasks: the first starts
        // with that box ticked, the second without.
        DWORD flagsBefore;
        std::vector<int> taps;
        DWORD options;
        bool showCompleted;
    } cases[] = {
        {"Filter Tasks: with no box checked",
         7,
         0x2D,
         {IDC_DUE_BY_SELECTED, IDC_IN_PROGRESS, IDC_NO_DUE_DATE},
         0,
         true},
        {"Show All Tasks with the boxes still checked", 7, 0x2D, {IDC_SHOW_ALL_TASKS}, 0, true},
        {"ticking a box selects Filter Tasks:", 0, 0x2D, {IDC_IN_PROGRESS}, AppSettings::InProgress, true},
        {"Show Completed Tasks with Show All Tasks", 0, 0x0D, {IDC_SHOW_COMPLETED}, 0, true},
        {"Show Completed Tasks cleared while filtering", 1, 0x2D, {IDC_SHOW_COMPLETED}, 1, false},
    };
    for (const auto& c : cases) {
        // Both values are set afresh for each case, as the sheet before has written its own
        // results into them.
        settings.TaskOptions = c.optionsBefore;
        settings.Flags = c.flagsBefore;
        runSheet<TaskFilterSheet>([&](HWND sheet) {
            HWND general = page(sheet);
            for (int id : c.taps) {
                tapControl(general, id);
            }
        });
        EXPECT_EQ(settings.TaskOptions, c.options) << c.name;
        EXPECT_EQ((settings.Flags & AppSettings::ShowCompleted) != 0, c.showCompleted) << c.name;
        // The other flags must come through unchanged: 0x2D with the completed bit cleared still
        // has to leave 0x0D.
        EXPECT_EQ(settings.Flags & ~static_cast<DWORD>(AppSettings::ShowCompleted),
                  c.flagsBefore & ~static_cast<DWORD>(AppSettings::ShowCompleted))
            << c.name;
    }
}

TEST_F(FilterSheetTest, ShowAllTasksDisablesTheBoxesAndTheTaskFilterIsLeftAloneWithoutItsTab) {
    // One box is on, so the page opens under Filter Tasks with its boxes enabled.
    settings.TaskOptions = 2;
    settings.TFilter = u"Business";
    bool enabledAtStart = false, enabledAfterShowAll = true;
    runSheet<TaskFilterSheet>([&](HWND sheet) {
        HWND general = page(sheet);
        enabledAtStart = IsWindowEnabled(GetDlgItem(general, IDC_NO_DUE_DATE));
        tapControl(general, IDC_SHOW_ALL_TASKS);
        enabledAfterShowAll = IsWindowEnabled(GetDlgItem(general, IDC_NO_DUE_DATE));
    });
    EXPECT_TRUE(enabledAtStart);
    EXPECT_FALSE(enabledAfterShowAll);
    EXPECT_EQ(settings.TaskOptions, 0u);
    // No category exists in the store, yet the filter survives because the categories tab was not
    // opened. Opening it would store an empty filter, as the test on the empty page below shows.
    EXPECT_EQ(settings.TFilter, u"Business");
}

TEST_F(FilterSheetTest, ACategoriesFilterOfBusinessKeepsOnlyItemsCarryingIt) {
    addCategories({u"Personal", u"Business", u"Holiday"});
    // Of the three appointments only this one may remain: "business" in lower case does not match
    // the filter, since letter case counts, and the third has no categories at all.
    auto board = static_cast<DWORD>(addAppointment(u"Board meeting", u"Personal, Business"));
    addAppointment(u"Lunch", u"business");
    addAppointment(u"Gym", nullptr);
    std::vector<std::pair<std::u16string, bool>> shown;
    runSheet<AppointmentFilterSheet>([&](HWND sheet) {
        HWND categories = page(sheet);
        shown = rows(categories);
        // The rows start unchecked (an empty filter); tick Business by its check box.
        HWND list = GetDlgItem(categories, IDC_LIST);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].first == u"Business") {
                LVITEMW item{};
                // The mask limits the change to the check box, leaving the row's selection and
                // focus as they are.
                item.stateMask = LVIS_STATEIMAGEMASK;
                item.state = INDEXTOSTATEIMAGEMASK(2);
                SendMessageW(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
            }
        }
    });
    // Checks the rows as they were before the tick, since `shown` was copied first.
    for (const auto& [name, checked] : shown) {
        EXPECT_FALSE(checked);
    }
    EXPECT_EQ(settings.AFilter, u"Business");
    EXPECT_EQ(shownOn3March(), std::vector<DWORD>{board});
}

TEST_F(FilterSheetTest, SelectAllStoresEveryNameAndHidesItemsWithoutCategories) {
    addCategories({u"Personal", u"Business"});
    auto board = static_cast<DWORD>(addAppointment(u"Board meeting", u"Personal, Business"));
    addAppointment(u"Gym", nullptr);
    settings.AFilter = u"Personal";
    std::vector<std::pair<std::u16string, bool>> before;
    runSheet<AppointmentFilterSheet>([&](HWND sheet) {
        before = rows(page(sheet));
        // The command is only posted, but runModal() waits for idle before it presses Done, so the
        // ticks are set by then.
        PostMessageW(page(sheet), WM_COMMAND, ID_SELECT_ALL, 0);
    });
    const std::vector<std::pair<std::u16string, bool>> expected{{u"Business", false}, {u"Personal", true}};
    EXPECT_EQ(before, expected);
    // The names are joined with a comma and no space, in the order of the list and not in the
    // order they were added.
    EXPECT_EQ(settings.AFilter, u"Business,Personal");
    // Ticking every category is not the same as no filter: an appointment without categories
    // matches none of the names and is hidden.
    EXPECT_EQ(shownOn3March(), std::vector<DWORD>{board});
}

TEST_F(FilterSheetTest, ClearAllStoresTheEmptyFilterThatHidesNothing) {
    addCategories({u"Business"});
    addAppointment(u"Board meeting", u"Business");
    addAppointment(u"Gym", nullptr);
    settings.AFilter = u"Business";
    runSheet<AppointmentFilterSheet>(
        [&](HWND sheet) { PostMessageW(page(sheet), WM_COMMAND, ID_CLEAR_ALL, 0); });
    EXPECT_EQ(settings.AFilter, u"");
    // With the empty filter both appointments show, the one with a category and the one without.
    EXPECT_EQ(shownOn3March().size(), 2u);
}

TEST_F(FilterSheetTest, NoCategoriesGiveAnEmptyPageWhoseApplyStoresTheEmptyFilter) {
    settings.TFilter = u"Business";
    // Starts at a value other than the expected 0, so that the 0 has to come from the script.
    std::size_t shown = 99;
    runSheet<TaskFilterSheet>([&](HWND sheet) {
        // A property sheet creates a page when it is first shown and applies only the pages it has
        // created, so the tab must be opened for its apply to run.
        showPage(sheet, 1);
        shown = rows(page(sheet)).size();
    });
    EXPECT_EQ(shown, 0u);
    EXPECT_EQ(settings.TFilter, u"");
}

TEST_F(FilterSheetTest, AnOpenDaywardenDialogComesForwardInsteadOfTheSheet) {
    // A dialog that handles no message itself; it only has to be open when the sheet is asked to
    // show.
    struct Other : winlib::DialogBase {
        bool processMessage(winlib::Message&) override { return false; }
    } other;
    HWND open = other.createModeless(IDD_ABOUT, nullptr);
    ASSERT_NE(open, nullptr);
    settings.TaskOptions = 7;
    // No driver thread is needed, as the call is expected to return -1 at once without entering a
    // modal loop.
    EXPECT_EQ(TaskFilterSheet(settings).show(nullptr), -1);
    EXPECT_EQ(settings.TaskOptions, 7u);
    // The window must go before `other`, the object behind it, leaves scope.
    DestroyWindow(open);
}

} // namespace
