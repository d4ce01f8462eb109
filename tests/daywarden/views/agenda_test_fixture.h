// The agenda view on a temporary device with the en_US locale, a frozen clock (Wednesday 3 March
// 2004, 10:00) and a store filled through its own interfaces, hosted in a small frame window of the
// suite that reflects its children's notifications. The test's thread is the user-interface
// thread; taps and keys come from a driver thread through the automation interface while this
// thread pumps messages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pimstore.h>
#include <windows.h>

#include "core/app_settings.h"
#include "pim/com_ptr.h"
#include "pim/pim_session.h"
#include "support/temp_device.h"
#include "views/agenda/agenda_view.h"

struct AgendaItem {
    const char16_t* subject = u"Meeting";
    SYSTEMTIME start{};
    LONG minutes = 60;
    bool allDay = false;
    bool reminder = false;
    bool isPrivate = false;
    bool note = false;
};

// One item the store's editor was asked to show.
struct AgendaEdit {
    bool appointment = false;
    LONG oid = 0; // 0 for a new item
    SYSTEMTIME start{};
};

class AgendaViewTest : public ::testing::Test {
protected:
    AgendaViewTest();
    void SetUp() override;
    void TearDown() override;

    // The frozen day, 3 March 2004, moved by whole days, at the given time.
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);

    LONG addAppointment(const AgendaItem& item);
    void makeDaily(LONG oid, LONG count);
    LONG addTask(const char16_t* subject, bool complete = false,
                 std::optional<SYSTEMTIME> due = std::nullopt);
    ComPtr<ITask> task(LONG oid);
    std::vector<std::u16string> dayTexts(const SYSTEMTIME& date);

    // Builds the view as the frame does: construct, setDate, create, refresh.
    void showView(const SYSTEMTIME& date);

    // Runs `action` on a driver thread while this thread pumps messages.
    void act(const std::function<void()>& action);
    void settle();
    void tap(POINT screen);
    // Holds at the point, reads the screen while the modal menu is open (after opening the named
    // sub-menu, if any), then taps the entry with the command (0: closes the menu with Escape).
    // Returns the dump.
    std::string holdAndChoose(POINT screen, UINT command, const char* subMenu = nullptr);
    // Holds at the point, chooses Delete and answers the question with the button `answer`
    // (IDYES, IDNO, IDCANCEL). Returns the dump with the question open, empty when none came.
    std::string deleteAnswering(POINT screen, UINT answer);
    // Taps the middle of the dump's line "<kind> <label> ... at l,t,r,b"; false when there is none.
    // Call it from the driver thread.
    static bool tapIn(const std::string& screen, const std::string& kind, const std::string& label);

    // A list's client point on the screen, the centre of a row of a list.
    static POINT onScreen(HWND window, POINT client);
    static POINT rowCentre(HWND list, int row);
    static RECT windowRectInFrame(HWND window);
    static int rowCount(HWND list);
    // What the store's editor was asked to show, in order (the editor closes at once).
    static const std::vector<AgendaEdit>& edited();
    // How many store notifications the frame has handled.
    static int changesSeenByFrame();

    support::TempDevice device;
    AppSettings settings;
    PimSession session{settings};
    ComPtr<IPOutlookApp> app;
    HWND frame = nullptr;
    HFONT frameFont = nullptr;
    std::unique_ptr<AgendaView> view;
};
