// The Options sheet run as the frame runs it: its two pages driven by taps, the settings read back
// after Done, and the search for the contacts program counted.
#include <commctrl.h>

#include "dialog_test_fixture.h"
#include "dialogs/options_sheet.h"
#include "host/automation.h"
#include "res/resource.h"

namespace {

class OptionsSheetTest : public DialogTest {
protected:
    void runSheet(const std::function<void(HWND sheet)>& script) {
        runModal(
            [this] {
                return OptionsSheet(settings,
                                    [this] {
                                        ++searches;
                                        return found;
                                    })
                    .show(nullptr);
            },
            script);
    }
    static HWND appointmentPage(HWND sheet) { return showPage(sheet, 1); }

    int searches = 0;
    std::u16string found = u"\\Program Files\\Peopledex.exe";
};

TEST_F(OptionsSheetTest, SizeNineWithBoldAndAColourAreStored) {
    settings.FontSize = 1;
    settings.Flags = AppSettings::RecurIcon;
    settings.BkColour = 0;
    runSheet([&](HWND sheet) {
        HWND general = page(sheet);
        SendDlgItemMessageW(general, IDC_FONT_SIZE, CB_SETCURSEL, 2, 0);
        tapControl(general, IDC_BOLD);
        // The colour list: open it with the button, then choose a row by the keys.
        tapControl(general, IDC_BACKGROUND_COLOUR);
        tapControl(general, IDC_BACKGROUND_COLOUR);
        host::automation::key("Down");
        host::automation::key("Down");
    });
    EXPECT_EQ(settings.FontSize, 2);
    EXPECT_EQ(settings.Flags, static_cast<DWORD>(AppSettings::RecurIcon | AppSettings::BoldFont));
    EXPECT_EQ(settings.BkColour, 2);
}

TEST_F(OptionsSheetTest, ClosingWithoutAChangeKeepsEverySetting) {
    settings.Flags = 0xFFFFF0FF & ~static_cast<DWORD>(AppSettings::WeekStartsMonday);
    settings.FontSize = 0;
    settings.BkColour = 7;
    settings.Peopledex = u"\\Apps\\Peopledex.exe";
    const AppSettings before = settings;
    runSheet([&](HWND sheet) { appointmentPage(sheet); });
    EXPECT_EQ(settings.Flags, before.Flags);
    EXPECT_EQ(settings.FontSize, before.FontSize);
    EXPECT_EQ(settings.BkColour, before.BkColour);
    EXPECT_EQ(settings.Peopledex, before.Peopledex);
    EXPECT_EQ(searches, 0);
}

TEST_F(OptionsSheetTest, TheAppointmentPageChangesOnlyItsOwnBits) {
    const struct {
        const char* name;
        std::function<void(HWND page)> change;
        DWORD flipped;
    } cases[] = {
        {"Recurs unchecked", [](HWND p) { tapControl(p, IDC_RECUR_ICON); }, AppSettings::RecurIcon},
        {"Note unchecked", [](HWND p) { tapControl(p, IDC_NOTE_ICON); }, AppSettings::NoteIcon},
        {"Private checked", [](HWND p) { tapControl(p, IDC_PRIVATE_ICON); }, AppSettings::PrivateIcon},
        {"Monday", [](HWND p) { SendDlgItemMessageW(p, IDC_WEEK_START, CB_SETCURSEL, 1, 0); },
         AppSettings::WeekStartsMonday},
        {"week numbers", [](HWND p) { tapControl(p, IDC_WEEK_NUMBERS); }, AppSettings::WeekNumbers},
        {"free time hidden", [](HWND p) { tapControl(p, IDC_HIDE_FREE_TIME); }, AppSettings::HideFreeTime},
    };
    // Every bit the sheet does not own is set, so that a change to one of them shows.
    const DWORD start =
        0xFFFFFFFF & ~static_cast<DWORD>(AppSettings::PrivateIcon | AppSettings::WeekStartsMonday |
                                         AppSettings::WeekNumbers | AppSettings::HideFreeTime);
    for (const auto& c : cases) {
        settings.Flags = start;
        runSheet([&](HWND sheet) { c.change(appointmentPage(sheet)); });
        EXPECT_EQ(settings.Flags, start ^ c.flipped) << c.name;
    }
}

TEST_F(OptionsSheetTest, PeopledexIsSearchedForOnceAndResetPathForgetsIt) {
    settings.Peopledex.clear();
    runSheet([&](HWND sheet) { tapControl(page(sheet), IDC_PEOPLEDEX); });
    EXPECT_EQ(settings.Peopledex, found);
    EXPECT_EQ(searches, 1);

    // Opened again with the path stored, "Peopledex" is chosen and the stored path is kept.
    bool peopledexChosen = false;
    runSheet(
        [&](HWND sheet) { peopledexChosen = IsDlgButtonChecked(page(sheet), IDC_PEOPLEDEX) == BST_CHECKED; });
    EXPECT_TRUE(peopledexChosen);
    EXPECT_EQ(searches, 1);

    // Reset Path with "Peopledex" still chosen searches again.
    found = u"\\Storage Card\\Peopledex.exe";
    runSheet([&](HWND sheet) { tapControl(page(sheet), IDC_RESET_PATH); });
    EXPECT_EQ(settings.Peopledex, found);
    EXPECT_EQ(searches, 2);

    // Pocket Outlook Contacts stores the empty path; a failed search leaves it empty too.
    runSheet([&](HWND sheet) { tapControl(page(sheet), IDC_OUTLOOK_CONTACTS); });
    EXPECT_EQ(settings.Peopledex, u"");
    found.clear();
    runSheet([&](HWND sheet) { tapControl(page(sheet), IDC_PEOPLEDEX); });
    EXPECT_EQ(settings.Peopledex, u"");
    EXPECT_EQ(searches, 3);
}

TEST_F(OptionsSheetTest, ResetPathEmptiesThePathAtOnce) {
    settings.Peopledex = u"\\Apps\\Peopledex.exe";
    std::u16string during;
    runSheet([&](HWND sheet) {
        tapControl(page(sheet), IDC_RESET_PATH);
        during = settings.Peopledex;
        tapControl(page(sheet), IDC_OUTLOOK_CONTACTS);
    });
    EXPECT_EQ(during, u"");
    EXPECT_EQ(settings.Peopledex, u"");
}

} // namespace
