// Daywarden's only top-level window ("DAYWARDEN"): the shell frame with the calendar. It owns the
// one current view, dispatches the program's commands, paints the background in the user's
// colour and turns the store's change notifications into reloads of the view.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <windbase.h>
#include <windows.h>

#include "app/calendar_view.h"
#include "app/program_parts.h"
#include "app/shell_frame.h"
#include "app/show_day_request.h"
#include "pim/database_watcher.h"
#include "winlib/gdi.h"

struct AppSettings;
class PimSession;

// Posted to the frame by the first change notification of a burst: reload what changed.
inline constexpr UINT UM_RELOADCHANGED = WM_USER + 101;

class MainFrame : public ShellFrame {
public:
    MainFrame(AppSettings& settings, PimSession& session, ProgramParts parts);
    // Deletes the frame's font and closes the two watchers; the view is gone with the window.
    ~MainFrame() override = default;

    static winlib::WindowClass& windowClass();
    // The frame over the work area less the menu bar, titled `title`. Null on failure.
    HWND create(LPCWSTR title);

    bool processMessage(winlib::Message& message) override;

    // Replaces the current view by view n (1 agenda, 2 week, 3 month), carrying the selected date
    // over. Any other n, or a view that cannot be built, shows the out-of-memory box and closes.
    void switchView(int n);

    CalendarView* currentView() const { return currentView_.get(); }
    HFONT frameFont() const { return frameFont_.get(); }

protected:
    LRESULT onCreate(CREATESTRUCTW* creation) override;
    LRESULT onAbout() override;
    LRESULT onDestroy() override;

private:
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onDatabaseNotification(UINT, WPARAM, LPARAM lParam);
    LRESULT onReloadChanged(UINT, WPARAM, LPARAM);
    LRESULT onHelp(UINT, WPARAM, LPARAM);
    LRESULT onInitMenuPopup(UINT, WPARAM wParam, LPARAM);
    LRESULT onHibernate(UINT, WPARAM, LPARAM);
    LRESULT onCopyData(UINT, WPARAM, LPARAM lParam, bool& handled);
    // Shows the oldest request that onCopyData kept: the frame to the front, the day in the
    // current view, then the report in a message box.
    void showRequestedDay();
    LRESULT onViewCommand(WORD, WORD id, HWND);
    LRESULT onSortCommand(WORD, WORD id, HWND);
    LRESULT onOptions(WORD, WORD, HWND);
    LRESULT onNewAppointment(WORD, WORD, HWND);
    LRESULT onNewTask(WORD, WORD, HWND);
    LRESULT onNewContact(WORD, WORD, HWND);
    LRESULT onTaskFilter(WORD, WORD, HWND);
    LRESULT onAppointmentFilter(WORD, WORD, HWND);
    LRESULT onViewContacts(WORD, WORD, HWND);
    LRESULT onFastTaskEntry(WORD, WORD, HWND);
    // Runs a part that may change the settings (Options, a filter sheet) over the active window,
    // if the program has it, then stores the settings.
    void runSettingsPart(const std::function<INT_PTR(HWND owner)>& part);

    AppSettings& settings_;
    PimSession& session_;
    ProgramParts parts_;
    std::array<LPCWSTR, 6> buttonTips_{};
    DatabaseWatcher taskWatcher_{WatchedDatabase::Tasks};
    DatabaseWatcher appointmentWatcher_{WatchedDatabase::Appointments};
    std::unique_ptr<CalendarView> currentView_;
    winlib::OwnedFont frameFont_;
    // Changes noted since the last reload, and whether a reload is on its way.
    bool appointmentsChanged_ = false;
    bool tasksChanged_ = false;
    bool reloadPosted_ = false;
    // Show-day requests taken, each to be shown when its posted message arrives.
    std::deque<ShowDayRequest> showDayRequests_;
};
