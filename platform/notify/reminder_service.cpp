/*
 * Runs reminders on a thread of its own around a hidden window. start() launches the thread and
 * waits for Service::run() to report; clock changes, desktop answers, store changes and the timer
 * then reach the service as window messages. All but the desktop answers lead to look(), which
 * finds what came due since lookedUntil_, claims it in the log, shows it and has schedule() set
 * the next timer. Answers from bubble or desktop end in snooze(), dismiss() or openItem(). stop()
 * closes the window, which ends the message loop, and waits for the teardown.
 */
#include "notify/reminder_service.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "device/bus.h"
#include "device/device.h"
#include "kernel/clock.h"
#include "notify/desktop_notifier.h"
#include "notify/reminder_bubble.h"
#include "notify/reminder_log.h"
#include "notify/reminder_query.h"
#include "poom/com_object.h"
#include "windows.h"

namespace notify {
namespace {

// Posted to the service's window: look for reminders now.
constexpr UINT kLookMessage = WM_APP + 1;
// Posted by the desktop notifier's thread: answers given on the desktop wait to be taken.
constexpr UINT kDesktopAnswerMessage = WM_APP + 2;
constexpr UINT_PTR kTimerId = 1;
// The longest a running clock is left alone: the host's clock may jump (a suspend, a change).
constexpr UINT kLongestWait = 60 * 1000;

class Service {
public:
    explicit Service(ServiceOptions options) : options_(options) {}

    bool run(std::atomic<int>& ready);
    void look(bool storeChanged);
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void openWatchers();
    void schedule(poom::LocalSeconds now);
    void snooze(const std::vector<Reminder>& reminders, int minutes);
    void dismiss(const std::vector<Reminder>& reminders);
    void openItem(const Reminder& reminder);
    void takeDesktopAnswers();

    ServiceOptions options_;
    HWND window_ = nullptr;
    poom::ComPtr<IPOutlookApp> app_;
    std::unique_ptr<ReminderLog> log_;
    std::unique_ptr<ReminderBubble> bubble_;
    std::unique_ptr<DesktopNotifier> desktop_;
    // End of the stretch already looked through and the open lower bound of the next. run() sets
    // it before the message loop, as look() reads it without a check.
    std::optional<poom::LocalSeconds> lookedUntil_;
    bool looked_ = false; // lookedUntil_ has been written to the log
    std::vector<HANDLE> watchers_;
    // Handed over when the databases are opened and again when a notice is freed, so it must stay
    // in place as long as the watchers are open.
    CENOTIFYREQUEST request_{};
};

// The processes of the device that show reminders on their screen answer here; a service without
// a screen leaves the firing to them while one runs, so that the reminder comes with its bubble.
constexpr const char* kScreenChannel = "notify.screen";

bool screenProcessRuns() {
    for (DWORD pid : device::bus::peers())
        if (device::bus::request(pid, kScreenChannel, {}, 1000))
            return true;
    return false;
}

// Null while no window takes messages. It is atomic because threads other than the service's read
// it, among them the notifier's and the one that calls stop().
std::atomic<HWND> serviceWindow{nullptr};
// start() and stop() use this without a lock, so their calls must not overlap.
std::thread serviceThread;

void onClockChanged() {
    if (HWND w = serviceWindow.load())
        PostMessageW(w, kLookMessage, 0, 0);
}

std::u16string databaseName(const WCHAR* value, const WCHAR* fallback) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Explorer\\Database", 0, 0, &key) != ERROR_SUCCESS)
        return fallback;
    // The buffer is zeroed and one character longer than the size passed on, so a value stored
    // without its end mark is still terminated. A longer value makes the query fail, and the
    // fallback is used.
    WCHAR name[MAX_PATH + 1] = {};
    DWORD type = REG_SZ;
    DWORD bytes = MAX_PATH * sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::u16string(name) : std::u16string(fallback);
}

} // namespace

void Service::openWatchers() {
    request_.dwSize = sizeof(CENOTIFYREQUEST);
    request_.hwnd = window_;
    request_.dwFlags = CEDB_EXNOTIFICATION;
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    struct Watched {
        const WCHAR* value;
        const WCHAR* fallback;
    };
    for (Watched w : {Watched{u"AppointmentsDatabase", u"Appointments Database"},
                      Watched{u"TasksDatabase", u"Tasks Database"}}) {
        std::u16string name = databaseName(w.value, w.fallback);
        // An oid of 0 has the database looked up by name. One that does not open is left out, and
        // its changes wait for a look started by something else.
        CEOID oid = 0;
        HANDLE h = CeOpenDatabaseEx(&volume, &oid, name.data(), 0, 0, &request_);
        if (h != INVALID_HANDLE_VALUE)
            watchers_.push_back(h);
    }
}

// Sets `ready` once, to -1 on failure or to 1 when the service can take messages, and then stays
// in the message loop until it is told to quit. A missing device, log or store ends in the same
// failure branch, because the window is made only with both log_ and app_ in hand.
bool Service::run(std::atomic<int>& ready) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    auto layout = device::current();
    std::string error = "no device is open";
    if (layout)
        log_ = ReminderLog::open(layout->reminders().string(), error);
    IPOutlookApp* app = nullptr;
    if (log_ &&
        SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                   reinterpret_cast<void**>(&app))) &&
        app != nullptr) {
        app_ = poom::ComPtr<IPOutlookApp>(app);
        if (FAILED(app_->Logon(0))) {
            error = "the store cannot be opened";
            app_.reset();
        }
    } else if (log_) {
        error = "the store's server is not registered";
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Service::procedure;
    wc.lpszClassName = kServiceWindowClass;
    RegisterClassW(&wc);
    if (log_ && app_)
        window_ = CreateWindowExW(0, kServiceWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, this);
    if (window_ == nullptr) {
        std::fprintf(stderr, "daywarden: reminders are off: %s\n", error.c_str());
        log_.reset();
        app_.reset();
        ready = -1;
        return false;
    }
    if (options_.bubble) {
        BubbleActions actions;
        actions.dismiss = [this](const std::vector<Reminder>& r) { dismiss(r); };
        actions.snooze = [this](const std::vector<Reminder>& r, int minutes) { snooze(r, minutes); };
        actions.open = [this](const Reminder& r) { openItem(r); };
        bubble_ = std::make_unique<ReminderBubble>(std::move(actions));
    }
    openWatchers();
    if (options_.bubble)
        device::bus::listen(kScreenChannel,
                            [](DWORD, std::span<const std::uint8_t>) { return device::bus::Bytes{1}; });
    serviceWindow = window_;
    if (options_.desktop)
        desktop_ = DesktopNotifier::connect([] {
            if (HWND w = serviceWindow.load())
                PostMessageW(w, kDesktopAnswerMessage, 0, 0);
        });
    kernel::clock::setChangeListener(&onClockChanged);
    // What came due since the device last looked is missed; a first start has missed nothing. Taken
    // now, at the start, whenever the first look runs.
    poom::LocalSeconds now = poom::nowSeconds();
    std::optional<poom::LocalSeconds> saved = log_->lookedUntil();
    // A mark three days old is raised to one day ago, and one ahead of the clock is lowered to
    // now, so a long pause brings back at most the last day.
    lookedUntil_ = saved ? std::clamp(*saved, now - poom::secondsPerDay, now) : now;
    PostMessageW(window_, kLookMessage, 0, 0);
    // `ready` lives on the stack of start(), which may return from here on, so nothing below may
    // touch it.
    ready = 1;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        // While the bubble is at the front the screen's input comes to this thread; what is meant
        // for the program's windows is not this thread's to dispatch.
        if (m.hwnd != nullptr && GetWindowThreadProcessId(m.hwnd, nullptr) != GetCurrentThreadId())
            continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // The clock listener and the screen channel are cut off first. The bubble and the notifier go
    // next, while the log and the store that their answers use still exist.
    kernel::clock::setChangeListener(nullptr);
    if (options_.bubble)
        device::bus::listen(kScreenChannel, {});
    serviceWindow = nullptr;
    for (HANDLE h : watchers_)
        CloseHandle(h);
    watchers_.clear();
    bubble_.reset();
    desktop_.reset();
    if (log_ && lookedUntil_)
        log_->setLookedUntil(*lookedUntil_);
    if (app_)
        app_->Logoff();
    app_.reset();
    log_.reset();
    return true;
}

void Service::look(bool storeChanged) {
    poom::LocalSeconds now = poom::nowSeconds();
    // What comes due meanwhile is the screen's to fire; looked at again once it has gone.
    if (!options_.bubble && screenProcessRuns()) {
        // lookedUntil_ stays where it is, so a later look covers this stretch too; claim() then
        // sorts out what the screen process has fired.
        schedule(now);
        return;
    }
    // A clock set back has nothing due until it passes its reminders again.
    poom::LocalSeconds after = std::min(*lookedUntil_, now);
    std::vector<Reminder> firing;
    for (Reminder& r : remindersDue(app_.get(), after, now))
        if (log_->claim(r.key(), r.due))
            firing.push_back(std::move(r));
    for (const ReminderLog::Snooze& s : log_->snoozes()) {
        if (s.until > now)
            continue;
        // Dropped before the item is looked up, so a snooze whose item is gone, or that is a day
        // late or more, does not come back at the next look.
        log_->dropSnooze(s.key);
        if (s.until <= now - poom::secondsPerDay)
            continue;
        if (std::optional<Reminder> r = reminderOf(app_.get(), s.key)) {
            // The snooze time takes the place of the due time, which gives the log a new pair to
            // claim: a reminder fired for 09:45 and snoozed until 09:51 can fire once more, for
            // 09:51.
            r->due = s.until;
            if (log_->claim(r->key(), r->due))
                firing.push_back(std::move(*r));
        }
    }
    // Looks within the same second share one write; looked_ forces the first one even when the
    // time has not moved.
    if (*lookedUntil_ != now || !looked_) {
        log_->setLookedUntil(now);
        looked_ = true;
    }
    lookedUntil_ = now;
    if (bubble_ && storeChanged && bubble_->isOpen()) {
        // An item deleted or moved meanwhile is no longer due: its entry goes.
        IPOutlookApp* app = app_.get();
        bubble_->keepOnly([app](const Reminder& r) { return reminderOf(app, r.key()).has_value(); });
    }
    if (!firing.empty()) {
        if (bubble_)
            bubble_->show(firing);
        if (desktop_)
            desktop_->show(firing, now);
        if (std::any_of(firing.begin(), firing.end(), [](const Reminder& r) { return r.sound; }))
            MessageBeep(MB_ICONASTERISK);
    }
    schedule(now);
}

void Service::schedule(poom::LocalSeconds now) {
    // A frozen clock moves only when set, and then it tells the service.
    if (kernel::clock::frozen()) {
        KillTimer(window_, kTimerId);
        return;
    }
    std::optional<poom::LocalSeconds> next = nextDue(app_.get(), now, now + poom::secondsPerDay);
    for (const ReminderLog::Snooze& s : log_->snoozes())
        if (s.until > now && (!next || s.until < *next))
            next = s.until;
    // Due in 5 seconds gives a wait of 5000 ms; due in two hours is cut to 60000, and the look
    // that follows schedules anew.
    UINT wait = kLongestWait;
    if (next)
        wait = static_cast<UINT>(std::clamp<poom::LocalSeconds>((*next - now) * 1000, 200, kLongestWait));
    SetTimer(window_, kTimerId, wait, nullptr);
}

void Service::snooze(const std::vector<Reminder>& reminders, int minutes) {
    // Counted from now and not from the due time: five minutes chosen at 09:50 for a 09:45
    // reminder means 09:55.
    poom::LocalSeconds until = poom::nowSeconds() + 60 * static_cast<poom::LocalSeconds>(minutes);
    for (const Reminder& r : reminders)
        log_->snooze(r.key(), until);
    if (desktop_)
        desktop_->withdraw(reminders);
    schedule(poom::nowSeconds());
}

void Service::dismiss(const std::vector<Reminder>& reminders) {
    // The claim stays in the log and keeps a dismissed reminder from firing again; what has to go
    // is a pending snooze.
    for (const Reminder& r : reminders)
        log_->dropSnooze(r.key());
    if (desktop_)
        desktop_->withdraw(reminders);
}

void Service::takeDesktopAnswers() {
    if (!desktop_)
        return;
    for (DesktopNotifier::Answer& answer : desktop_->takeAnswers()) {
        // Answered on the desktop: the same reminders leave the bubble.
        if (bubble_) {
            // Key and due time must both match, so an entry fired again after a snooze is not
            // removed by an answer to its earlier showing.
            const auto& answered = answer.reminders;
            bubble_->keepOnly([&](const Reminder& r) {
                return std::none_of(answered.begin(), answered.end(),
                                    [&](const Reminder& a) { return a.key() == r.key() && a.due == r.due; });
            });
        }
        if (answer.snooze)
            snooze(answer.reminders, snoozeChoices().front());
        else
            dismiss(answer.reminders);
    }
}

void Service::openItem(const Reminder& reminder) {
    log_->dropSnooze(reminder.key());
    if (desktop_)
        desktop_->withdraw({reminder});
    IUnknown* item = nullptr;
    if (FAILED(app_->GetItemFromOid(reminder.oid, &item)) || item == nullptr)
        return;
    poom::ComPtr<IUnknown> held(item);
    if (reminder.kind == ReminderKind::Task) {
        static_cast<ITask*>(item)->Display();
        return;
    }
    auto* appointment = static_cast<IAppointment*>(item);
    VARIANT_BOOL recurring = VARIANT_FALSE;
    appointment->get_IsRecurring(&recurring);
    if (!recurring) {
        appointment->Display();
        return;
    }
    // The item found by oid stands for the whole series; its pattern leads to the one occurrence
    // the reminder was for. If that is not found, nothing opens.
    IRecurrencePattern* pattern = nullptr;
    if (FAILED(appointment->GetRecurrencePattern(&pattern)) || pattern == nullptr)
        return;
    poom::ComPtr<IRecurrencePattern> heldPattern(pattern);
    IAppointment* occurrence = nullptr;
    if (SUCCEEDED(pattern->GetOccurrence(poom::dateFromSeconds(reminder.occurrence), &occurrence)) &&
        occurrence) {
        poom::ComPtr<IAppointment> heldOccurrence(occurrence);
        occurrence->Display();
    }
}

LRESULT CALLBACK Service::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Messages sent before this find no service, which is why self is checked below.
        // WM_NCCREATE itself goes on to the default handling, which has to accept it for the
        // window to be created.
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Service*>(GetWindowLongW(window, GWL_USERDATA));
    switch (message) {
    case kLookMessage:
        if (self != nullptr)
            self->look(false);
        return 0;
    case kDesktopAnswerMessage:
        if (self != nullptr)
            self->takeDesktopAnswers();
        return 0;
    case WM_TIMER:
        if (self != nullptr && wParam == kTimerId)
            self->look(false);
        return 0;
    case WM_DBNOTIFICATION: {
        CeFreeNotification(self != nullptr ? &self->request_ : nullptr,
                           reinterpret_cast<CENOTIFICATION*>(lParam));
        // One look for a burst of changes: the rest of the burst is already queued behind this one.
        MSG more;
        while (PeekMessageW(&more, window, WM_DBNOTIFICATION, WM_DBNOTIFICATION, PM_REMOVE))
            CeFreeNotification(self != nullptr ? &self->request_ : nullptr,
                               reinterpret_cast<CENOTIFICATION*>(more.lParam));
        if (self != nullptr)
            self->look(true);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Ends the loop in run(), which then does the teardown on this same thread.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool start(const ServiceOptions& options) {
    if (serviceThread.joinable())
        return true;
    std::atomic<int> ready{0};
    serviceThread = std::thread([options, &ready] {
        Service service(options);
        service.run(ready);
    });
    while (ready == 0)
        std::this_thread::yield();
    if (ready < 0) {
        serviceThread.join();
        return false;
    }
    return true;
}

// Returns after the teardown is complete. It must be called from a thread other than the
// service's, which cannot join itself.
void stop() {
    if (!serviceThread.joinable())
        return;
    if (HWND w = serviceWindow.load())
        PostMessageW(w, WM_CLOSE, 0, 0);
    serviceThread.join();
}

} // namespace notify
