// Each dialog and sheet page against golden PNGs. Set DW_UPDATE_GOLDEN=1 to write them again after
// a deliberate change of a template or of the drawing, and look at the new files before committing.
#include <commctrl.h>

#include "dialog_test_fixture.h"
#include "dialogs/about_box.h"
#include "dialogs/appointment_filter_sheet.h"
#include "dialogs/fast_task_entry.h"
#include "dialogs/options_sheet.h"
#include "dialogs/task_filter_sheet.h"
#include "host/automation.h"
#include "res/resource.h"
#include "support/program/golden_screen.h"

namespace {

// Each case goes through shoot(), which opens a dialog on the test's thread and hands the script
// to the driver thread. The script's failure text is a plain local: the driver writes it and the
// test reads it after whileModal() has joined the driver, so it needs no lock.
class DialogGoldenTest : public DialogTest {
protected:
    // On the driver thread, with the dialog showing.
    static void expectScreen(const char* name, std::string& failure) {
        // The picture is taken once the program is idle, so that the redraw after a tap or a page
        // change is already on the screen.
        host::automation::idle();
        failure = support::screenAgainstGolden(support::goldenDirOf("tests/daywarden/dialogs"), name);
    }

    template <class Run> void shoot(Run run, const std::function<void(HWND, std::string&)>& script) {
        std::string failure;
        whileModal(run, [&] {
            HWND dialog = shownDialog();
            // shownDialog() gives up after a bounded wait; the text set here then fails the
            // comparison with the empty string below.
            if (dialog == nullptr) {
                failure = "no dialog";
                return;
            }
            script(dialog, failure);
            // Ends the modal loop, without which whileModal() would not return. It is posted, so
            // the driver does not wait for the dialog to close.
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(failure, "");
    }
};

TEST_F(DialogGoldenTest, AboutBox) {
    shoot([] { return AboutBox().run(nullptr); },
          [](HWND, std::string& failure) { expectScreen("about.png", failure); });
}

TEST_F(DialogGoldenTest, FastTaskEntryWithPendingTasks) {
    shoot([this] { return FastTaskEntry(session).run(nullptr); },
          [](HWND dialog, std::string& failure) {
              // The number is the row of the priority box, not the stored importance: row 0 is
              // High, row 2 is Low.
              const std::pair<const char16_t*, int> typed[] = {
                  {u"Pay rent", 0}, {u"Call Bob", 2}, {u"Buy milk", 1}};
              for (const auto& [subject, priority] : typed) {
                  SendDlgItemMessageW(dialog, IDC_TASK_PRIORITY, CB_SETCURSEL, priority, 0);
                  tapControl(dialog, IDC_TASK_SUBJECT);
                  host::automation::type(subject);
                  tapControl(dialog, IDC_ADD_TASK);
              }
              expectScreen("fast_task_entry.png", failure);
          });
    // Nothing is to be created from a screenshot run but the three tasks.
    EXPECT_EQ(tasks().size(), 3u);
}

TEST_F(DialogGoldenTest, OptionsPagesWithTheColourListOpen) {
    settings.BkColour = 5;
    shoot([this] { return OptionsSheet(settings, [] { return std::u16string(); }).show(nullptr); },
          [](HWND sheet, std::string& failure) {
              expectScreen("options_general.png", failure);
              // The first tap opens the list for the next picture; the same tap after it closes
              // the list again before the page changes.
              tapControl(showPage(sheet, 0), IDC_BACKGROUND_COLOUR);
              expectScreen("options_colour_list.png", failure);
              tapControl(showPage(sheet, 0), IDC_BACKGROUND_COLOUR);
              showPage(sheet, 1);
              expectScreen("options_appointment.png", failure);
          });
}

TEST_F(DialogGoldenTest, FilterPages) {
    addCategories({u"Business", u"Holiday", u"Personal"});
    settings.TaskOptions = AppSettings::InProgress;
    // The filter names one of the three categories just added, so the categories page has a name
    // that matches and two that do not.
    settings.TFilter = u"Holiday";
    shoot([this] { return TaskFilterSheet(settings).show(nullptr); },
          [](HWND sheet, std::string& failure) {
              expectScreen("task_filter_general.png", failure);
              showPage(sheet, 1);
              expectScreen("task_filter_categories.png", failure);
          });
}

} // namespace
