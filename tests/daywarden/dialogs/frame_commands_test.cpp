// The Tools commands as the main frame runs them with the product's dialogs and views: what the
// user sees after the dialog has closed.
#include <memory>

#include <commctrl.h>

#include "app/main_frame.h"
#include "core/reg_key.h"
#include "dialog_test_fixture.h"
#include "dialogs/fast_task_entry.h"
#include "dialogs/options_sheet.h"
#include "host/automation.h"
#include "objstore/window_poster.h"
#include "res/resource.h"
#include "views/agenda/agenda_view.h"
#include "views/month/month_view.h"
#include "views/week/week_view.h"

namespace {

class FrameCommandsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The store posts its change notifications through the window system, as the host sets up.
        objstore::setWindowPoster(PostMessageW);
        // A device has its task database from the start; the frame's watcher needs it.
        ComPtr<IUnknown> item;
        ASSERT_TRUE(SUCCEEDED(app->CreateItem(olTaskItem, item.put())));
        ComPtr<ITask> seed = queryInterface<ITask>(item.get(), IID_ITask);
        ASSERT_TRUE(seed && SUCCEEDED(seed->Save()));
        ProgramParts parts;
        parts.makeView = [this](int view) -> std::unique_ptr<CalendarView> {
            switch (view) {
            case 1:
                return std::make_unique<AgendaView>(frameSettings, frameSession);
            case 2:
                return std::make_unique<WeekView>(frameSettings, frameSession);
            case 3:
                return std::make_unique<MonthView>(frameSettings, frameSession);
            default:
                return nullptr;
            }
        };
        parts.options = [this](HWND owner) -> INT_PTR {
            return OptionsSheet(frameSettings, [] { return std::u16string(); }).show(owner);
        };
        parts.fastTaskEntry = [this](HWND owner) -> INT_PTR {
            return FastTaskEntry(frameSession).run(owner);
        };
        frame = std::make_unique<MainFrame>(frameSettings, frameSession, std::move(parts));
        ASSERT_NE(frame->create(u"Daywarden"), nullptr);
        settle();
    }
    void TearDown() override {
        if (frame && frame->window() != nullptr) {
            DestroyWindow(frame->window());
        }
        // The frame's end posts WM_QUIT, which would stop the fixture's pump: take it here.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) {
                DispatchMessageW(&message);
            }
        }
        settle();
        frame.reset();
        objstore::setWindowPoster(nullptr);
        DialogTest::TearDown();
    }

    // Sends the command to the frame while the driver works the dialog it opens, then Done.
    void command(UINT id, const std::function<void(HWND dialog)>& script) {
        runModal(
            [&] {
                SendMessageW(frame->window(), WM_COMMAND, id, 0);
                return INT_PTR{0};
            },
            script);
        settle();
    }
    static DWORD stored(const char16_t* name) {
        RegKey key;
        if (key.open(HKEY_CURRENT_USER, u"Software\\Daywarden") != ERROR_SUCCESS) {
            return 0xDEADBEEF;
        }
        return key.readDword(name, 0xDEADBEEF);
    }
    void showView(int n) {
        frameSettings.View = static_cast<DWORD>(n);
        frame->switchView(n);
        settle();
    }

    AppSettings frameSettings;
    PimSession frameSession{frameSettings};
    std::unique_ptr<MainFrame> frame;
};

TEST_F(FrameCommandsTest, MondayRebuildsTheWeekViewStartingOnMonday) {
    showView(2);
    SYSTEMTIME first{};
    auto* sunday = dynamic_cast<WeekView*>(frame->currentView());
    ASSERT_NE(sunday, nullptr);
    sunday->currentDate(&first);
    ASSERT_EQ(first.wDay, 29) << "the frozen clock's week begins on Sunday 29 February";
    command(ID_OPTIONS, [](HWND sheet) {
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        host::automation::idle();
        SendDlgItemMessageW(page(sheet), IDC_WEEK_START, CB_SETCURSEL, 1, 0);
    });
    auto* week = dynamic_cast<WeekView*>(frame->currentView());
    ASSERT_NE(week, nullptr);
    week->currentDate(&first);
    EXPECT_EQ(first.wMonth, 3);
    EXPECT_EQ(first.wDay, 1);
    EXPECT_NE(stored(u"Flags") & AppSettings::WeekStartsMonday, 0u);
}

TEST_F(FrameCommandsTest, SizeNineBoldShowsInTheAgendaAfterDone) {
    showView(1);
    command(ID_OPTIONS, [](HWND sheet) {
        HWND general = page(sheet);
        SendDlgItemMessageW(general, IDC_FONT_SIZE, CB_SETCURSEL, 2, 0);
        if (IsDlgButtonChecked(general, IDC_BOLD) != BST_CHECKED) {
            tapControl(general, IDC_BOLD);
        }
    });
    auto* agenda = dynamic_cast<AgendaView*>(frame->currentView());
    ASSERT_NE(agenda, nullptr);
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(agenda->appointmentWindow(), WM_GETFONT, 0, 0));
    ASSERT_NE(handle, nullptr);
    GetObjectW(handle, sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(stored(u"FontSize"), 2u);
}

TEST_F(FrameCommandsTest, ClosingTheOptionsWithoutAChangeStillSavesAndRebuildsTheView) {
    showView(1);
    auto* before = dynamic_cast<AgendaView*>(frame->currentView());
    ASSERT_NE(before, nullptr);
    HWND oldList = before->appointmentWindow();
    frameSettings.TSort = 3; // in memory only, until something saves
    command(ID_OPTIONS, [](HWND) {});
    EXPECT_EQ(stored(u"TSort"), 3u);
    EXPECT_FALSE(IsWindow(oldList)) << "the old view's windows are gone";
    auto* after = dynamic_cast<AgendaView*>(frame->currentView());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(IsWindow(after->appointmentWindow()));
}

TEST_F(FrameCommandsTest, FastTaskEntryTasksReachTheAgendasTaskPane) {
    showView(1);
    ASSERT_NE(dynamic_cast<AgendaView*>(frame->currentView()), nullptr);
    command(ID_FAST_TASK_ENTRY, [](HWND dialog) {
        for (const char16_t* subject : {u"Zebra feed", u"Apples"}) {
            tapControl(dialog, IDC_TASK_SUBJECT);
            host::automation::type(subject);
            tapControl(dialog, IDC_ADD_TASK);
        }
    });
    // The pane's rows draw their subjects themselves; the dump counts them: the seed task and the
    // two new ones, without the view having been asked to refresh.
    std::string dump;
    act([&] {
        host::automation::idle();
        dump = host::automation::dump();
    });
    auto pane = dump.find("DWTASKPANE");
    ASSERT_NE(pane, std::string::npos) << dump;
    EXPECT_NE(dump.find("rows 3", pane), std::string::npos) << dump.substr(pane, 200);
}

} // namespace
