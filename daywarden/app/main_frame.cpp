/*
 * Runs the main window: it owns the one calendar view on show, routes messages and menu commands
 * to it, and keeps the settings in step with the user's choices. onCreate loads the settings and
 * opens the session before switchView makes the first view, because that view depends on both.
 * Later view changes go through switchView too, which carries the date from the old view to the
 * new. Database notifications and requests to show a day are only recorded when they arrive, and a
 * message the frame posts to itself does the work later. onDestroy drops the view, saves the
 * settings and ends the message loop.
 */
#include "app/main_frame.h"

#include <utility>

#include <commctrl.h>
#include <winlib/module.h>

#include "app/date_navigator.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "core/fill_solid.h"
#include "core/fonts.h"
#include "core/wait_cursor.h"
#include "pim/pim_session.h"
#include "res/resource.h"

namespace {

// The shell's menu bar takes the bottom of the work area.
constexpr int MenuBarHeight = 26;
constexpr int MenuBarImages = 4;
constexpr int MenuBarImageSize = 16;
// Zero-based position in the Tools menu, as GetSubMenu counts it with separators included; adding
// or moving an entry above it means changing this number.
constexpr int ToolsArrangeTaskBy = 5;

// The view buttons' commands follow the views' numbers: 1 agenda, 2 week, 3 month.
constexpr int viewCommand(int view) {
    // View 3 gives ID_VIEW_AGENDA + 2. onViewCommand does the reverse, so the three identifiers
    // must stay consecutive and in view order.
    return ID_VIEW_AGENDA + view - 1;
}

} // namespace

MainFrame::MainFrame(AppSettings& settings, PimSession& session, ProgramParts parts)
    : settings_(settings), session_(session), parts_(std::move(parts)) {}

winlib::WindowClass& MainFrame::windowClass() {
    static winlib::WindowClass c{{.name = u"DAYWARDEN",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

HWND MainFrame::create(LPCWSTR title) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // With a work area from 26 to 320, the frame ends at 294 and is 268 high.
    area.bottom -= MenuBarHeight;
    // WS_CLIPCHILDREN keeps the frame's own erasing and painting off the view's child windows.
    return WindowBase::create(windowClass(), nullptr, area, title, WS_VISIBLE | WS_CLIPCHILDREN);
}

bool MainFrame::processMessage(winlib::Message& message) {
    // A registered message has no fixed number for the map.
    if (message.message == showDayMessage()) {
        showRequestedDay();
        message.result = 0;
        return true;
    }
    static constexpr winlib::MessageMap map{
        winlib::chain<ShellFrame>(),
        winlib::on(WM_PAINT, &MainFrame::onPaint),
        winlib::on(WM_ERASEBKGND, &MainFrame::onEraseBackground),
        winlib::on(WM_DBNOTIFICATION, &MainFrame::onDatabaseNotification),
        winlib::on(UM_RELOADCHANGED, &MainFrame::onReloadChanged),
        winlib::on(WM_HELP, &MainFrame::onHelp),
        winlib::onCommandRange(ID_VIEW_AGENDA, ID_VIEW_MONTH, &MainFrame::onViewCommand),
        winlib::onCommandRange(ID_SORT_PRIORITY, ID_SORT_DUE_DATE, &MainFrame::onSortCommand),
        winlib::onCommand(ID_OPTIONS, &MainFrame::onOptions),
        winlib::onCommand(ID_NEW_APPOINTMENT, &MainFrame::onNewAppointment),
        winlib::onCommand(ID_NEW_TASK, &MainFrame::onNewTask),
        winlib::onCommand(ID_NEW_CONTACT, &MainFrame::onNewContact),
        winlib::onCommand(ID_TASK_FILTER, &MainFrame::onTaskFilter),
        winlib::onCommand(ID_APPOINTMENT_FILTER, &MainFrame::onAppointmentFilter),
        winlib::onCommand(ID_VIEW_CONTACTS, &MainFrame::onViewContacts),
        winlib::onCommand(ID_FAST_TASK_ENTRY, &MainFrame::onFastTaskEntry),
        winlib::on(WM_INITMENUPOPUP, &MainFrame::onInitMenuPopup),
        winlib::on(WM_HIBERNATE, &MainFrame::onHibernate),
        winlib::on(WM_COPYDATA, &MainFrame::onCopyData),
        winlib::reflectNotifications(),
    };
    return map.dispatch(*this, message);
}

LRESULT MainFrame::onCreate(CREATESTRUCTW*) {
    settings_.load();
    // Opened before switchView runs below, as the first refresh already needs the store's items.
    session_.open(window());

    HINSTANCE resources = winlib::module().resourceInstance();
    CommandBar_AddBitmap(menuBar(), resources, IDB_MENU_BAR, MenuBarImages, MenuBarImageSize,
                         MenuBarImageSize);
    // The tips point at the string resources themselves, which live as long as the program.
    for (int i = 0; i < 4; ++i) {
        LPCWSTR text = nullptr;
        // Given a buffer length of 0, LoadStringW copies nothing and stores a pointer to the
        // resource's text in `text`.
        if (LoadStringW(resources, static_cast<UINT>(IDS_TIP_AGENDA + i), reinterpret_cast<LPWSTR>(&text),
                        0) > 0) {
            // The four view tips land in slots 2 to 5; a string that cannot be loaded leaves its
            // slot as it was.
            buttonTips_[static_cast<std::size_t>(i) + 2] = text;
        }
    }
    SendMessageW(menuBar(), TB_SETTOOLTIPS, buttonTips_.size(), reinterpret_cast<LPARAM>(buttonTips_.data()));

    // Must exist before switchView, which hands it to the view's create.
    frameFont_ = createTahoma(8, FW_BOLD);

    CENOTIFYREQUEST request{};
    request.dwSize = sizeof request;
    request.hwnd = window();
    // This flag makes changes arrive as WM_DBNOTIFICATION with a CENOTIFICATION in lParam, which
    // onDatabaseNotification has to free.
    request.dwFlags = CEDB_EXNOTIFICATION;
    appointmentWatcher_.open(0, &request);
    taskWatcher_.open(0, &request);

    switchView(static_cast<int>(settings_.View));
    return 0;
}

// Replaces the current view with view n, or rebuilds it when n is already shown. The date starts
// as now and is overwritten by the old view's date if there is one.
void MainFrame::switchView(int n) {
    WaitCursor wait;
    SYSTEMTIME date{};
    localNow(date);
    if (currentView_) {
        currentView_->getDate(&date);
        // The old view goes first, so its windows are destroyed before the new view makes its own
        // in the same frame.
        currentView_.reset();
    }
    InvalidateRect(window(), nullptr, TRUE);
    settings_.View = static_cast<DWORD>(n);
    SendMessageW(menuBar(), TB_CHECKBUTTON, static_cast<WPARAM>(viewCommand(n)), TRUE);

    if (parts_.makeView && n >= 1 && n <= 3) {
        currentView_ = parts_.makeView(n);
    }
    // Reached with no view when n is outside 1 to 3, when no factory was supplied or when the
    // factory returned null. The program cannot run without a view, so the frame closes and
    // onDestroy posts the quit message.
    if (!currentView_) {
        SHShowOutOfMemory(window(), 0);
        DestroyWindow(window());
        return;
    }
    currentView_->setDate(date);
    currentView_->create(window(), frameFont_.get());
    currentView_->refresh(RefreshAll);
}

LRESULT MainFrame::onAbout() {
    return parts_.about ? parts_.about(GetActiveWindow()) : 0;
}

LRESULT MainFrame::onDestroy() {
    // WM_DESTROY comes while the child windows still exist, so the view can still destroy its own
    // windows in order.
    currentView_.reset();
    // The program's exit says whether the user's choices were kept.
    PostQuitMessage(settings_.save() ? 0 : 1);
    return 0;
}

LRESULT MainFrame::onPaint(UINT, WPARAM, LPARAM) {
    const winlib::PaintDC dc(window());
    if (currentView_) {
        currentView_->paintSeparator(dc.get());
    }
    return 0;
}

LRESULT MainFrame::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    fillSolid(reinterpret_cast<HDC>(wParam), client, settings_.backgroundColour());
    // Nonzero tells Windows the background is done, so the user's colour stands in place of the
    // class brush.
    return 1;
}

// A burst of changes (an import commits thousands of records at once) must not reload the view
// once per record: each notification only notes what changed, and the first of a burst posts one
// request to reload, which arrives behind the rest of the burst.
LRESULT MainFrame::onDatabaseNotification(UINT, WPARAM, LPARAM lParam) {
    auto* notification = reinterpret_cast<CENOTIFICATION*>(lParam);
    if (notification == nullptr) {
        return 0;
    }
    // The parent has to be compared before the notification is freed below. A change in any other
    // database sets neither flag and is simply released.
    if (appointmentWatcher_.matches(notification->oidParent)) {
        appointmentsChanged_ = true;
    }
    if (taskWatcher_.matches(notification->oidParent)) {
        tasksChanged_ = true;
    }
    // Both requests name the same heap, so either frees it.
    CeFreeNotification(appointmentWatcher_.notifyRequest(), notification);
    // If 1,000 appointment notifications come before the posted message is handled, the first
    // posts it and the other 999 find reloadPosted_ set, so the view reloads once.
    if ((appointmentsChanged_ || tasksChanged_) && !reloadPosted_) {
        reloadPosted_ = PostMessageW(window(), UM_RELOADCHANGED, 0, 0) != FALSE;
        if (!reloadPosted_) {
            // With the message queue refusing the post, no later message would bring the reload,
            // so it is done here at once.
            onReloadChanged(UM_RELOADCHANGED, 0, 0);
        }
    }
    return 0;
}

LRESULT MainFrame::onReloadChanged(UINT, WPARAM, LPARAM) {
    // The flags are cleared before the reload, so that a change notified while the view is loading
    // posts a fresh request and is not lost.
    reloadPosted_ = false;
    const bool appointments = std::exchange(appointmentsChanged_, false);
    const bool tasks = std::exchange(tasksChanged_, false);
    // A view's reload gives its own window the focus. While an editor or dialog of this thread
    // is open over the frame (the change is often its own save), the focus stays with it.
    HWND focus = GetFocus();
    // IsChild covers descendants at any depth but not owned windows, so a dialog over the frame
    // counts as outside while a control inside the view does not.
    bool focusOutside = focus != nullptr && focus != window() && !IsChild(window(), focus);
    if (currentView_ && appointments) {
        currentView_->reload(RefreshAppointments, nullptr);
    }
    if (currentView_ && tasks) {
        currentView_->reload(RefreshTasks, nullptr);
    }
    // The window may have been destroyed during the reload, hence the IsWindow test.
    if (focusOutside && IsWindow(focus) && GetFocus() != focus) {
        SetFocus(focus);
    }
    return 0;
}

LRESULT MainFrame::onHelp(UINT, WPARAM, LPARAM) {
    // A writable array, not a literal pointer, because CreateProcessW may modify the command line
    // it is given.
    WCHAR commandLine[] = u"Daywarden.htm#Main_Contents";
    CreateProcessW(u"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                   nullptr);
    return 0;
}

LRESULT MainFrame::onInitMenuPopup(UINT, WPARAM wParam, LPARAM) {
    auto tools = reinterpret_cast<HMENU>(SendMessageW(menuBar(), SHCMBM_GETSUBMENU, 0, ID_MENU_TOOLS));
    // WM_INITMENUPOPUP comes for other popups too; only the Tools menu holds the sort choices.
    if (tools != nullptr && reinterpret_cast<HMENU>(wParam) == tools) {
        HMENU arrange = GetSubMenu(tools, ToolsArrangeTaskBy);
        // TSort is the offset from ID_SORT_PRIORITY, so 0 marks the priority entry. onSortCommand
        // stores it by the reverse subtraction.
        CheckMenuRadioItem(arrange, ID_SORT_PRIORITY, ID_SORT_DUE_DATE, ID_SORT_PRIORITY + settings_.TSort,
                           MF_BYCOMMAND);
    }
    return 0;
}

LRESULT MainFrame::onHibernate(UINT, WPARAM, LPARAM) {
    // Low memory closes the program; posting lets this handler return before the window is torn
    // down.
    PostMessageW(window(), WM_CLOSE, 0, 0);
    return 0;
}

LRESULT MainFrame::onCopyData(UINT, WPARAM, LPARAM lParam, bool& handled) {
    std::optional<ShowDayRequest> request = readShowDayRequest(reinterpret_cast<COPYDATASTRUCT*>(lParam));
    if (!request) {
        handled = false; // a second start's command line, which the program does not read
        return 0;
    }
    // The sender is blocked in SendMessageW until this returns, so the request is queued and
    // showRequestedDay acts on it later, where a message box may stay open without holding up the
    // sender.
    showDayRequests_.push_back(std::move(*request));
    if (!PostMessageW(window(), showDayMessage(), 0, 0)) {
        // Takes back the request just added, so that none stays queued without a posted message to
        // serve it.
        showDayRequests_.pop_back();
        return FALSE;
    }
    return TRUE;
}

void MainFrame::showRequestedDay() {
    if (showDayRequests_.empty()) {
        return;
    }
    // Taken off the queue before anything is shown: the message box below runs its own message
    // loop, in which the next request can be handled, and that one must not find this request
    // again.
    ShowDayRequest request = std::move(showDayRequests_.front());
    showDayRequests_.pop_front();
    // The low bit brings the windows the frame owns (an open dialog) to the front with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(window()) | 1));
    if (request.day) {
        if (auto* navigator = dynamic_cast<DateNavigator*>(currentView_.get())) {
            // goToDate refreshes the view itself, whereas setDate in the other branch only stores
            // the date and needs the refresh after it.
            navigator->goToDate(*request.day);
        } else if (currentView_) {
            currentView_->setDate(*request.day);
            currentView_->refresh(RefreshAll);
        }
    }
    if (!request.report.empty()) {
        WCHAR title[64] = {};
        GetWindowTextW(window(), title, 64);
        MessageBoxW(window(), request.report.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    }
}

LRESULT MainFrame::onViewCommand(WORD, WORD id, HWND) {
    switchView(id - ID_VIEW_AGENDA + 1);
    return 0;
}

LRESULT MainFrame::onSortCommand(WORD, WORD id, HWND) {
    settings_.TSort = static_cast<WORD>(id - ID_SORT_PRIORITY);
    settings_.save();
    if (currentView_) {
        currentView_->refresh(ResortTasks);
    }
    return 0;
}

// Saves the settings whatever the part returns, even if no part was supplied. Callers then bring
// the view up to date themselves.
void MainFrame::runSettingsPart(const std::function<INT_PTR(HWND owner)>& part) {
    if (part) {
        part(GetActiveWindow());
    }
    settings_.save();
}

LRESULT MainFrame::onOptions(WORD, WORD, HWND) {
    runSettingsPart(parts_.options);
    // Rebuilding the same view, with its date kept, also applies options that a view reads only
    // while it is being made.
    switchView(static_cast<int>(settings_.View));
    return 0;
}

LRESULT MainFrame::onNewAppointment(WORD, WORD, HWND) {
    SYSTEMTIME date{};
    localNow(date);
    // The week view (2) does not supply its date, so a new appointment there starts from the
    // current time.
    if (settings_.View != 2 && currentView_) {
        currentView_->getDate(&date);
    }
    session_.newAppointment(date);
    return 0;
}

LRESULT MainFrame::onNewTask(WORD, WORD, HWND) {
    session_.newTask();
    return 0;
}

LRESULT MainFrame::onNewContact(WORD, WORD, HWND) {
    session_.newContact();
    return 0;
}

LRESULT MainFrame::onTaskFilter(WORD, WORD, HWND) {
    runSettingsPart(parts_.taskFilter);
    if (currentView_) {
        currentView_->refresh(RefreshTasks);
    }
    return 0;
}

LRESULT MainFrame::onAppointmentFilter(WORD, WORD, HWND) {
    runSettingsPart(parts_.appointmentFilter);
    if (currentView_) {
        currentView_->refresh(RefreshAll);
    }
    return 0;
}

LRESULT MainFrame::onViewContacts(WORD, WORD, HWND) {
    std::u16string program =
        settings_.Peopledex.empty() ? std::u16string(u"addrbook.exe") : settings_.Peopledex;
    // Passed as the application name, so the whole setting is taken as one path: spaces need no
    // quotes, and arguments cannot be included.
    CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    return 0;
}

LRESULT MainFrame::onFastTaskEntry(WORD, WORD, HWND) {
    return parts_.fastTaskEntry ? parts_.fastTaskEntry(GetActiveWindow()) : 0;
}
