// Desktop notifications on a private session bus: the test program, started again under
// dbus-run-session, owns org.freedesktop.Notifications there with a listener of its own and runs
// the reminder service on a device with a frozen clock. The listener sees each reminder once with
// its text and actions; its Snooze brings the reminder back five minutes later, its Dismiss ends
// it; a reminder answered in the bubble is withdrawn from the desktop.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "controls/common_controls.h"
#include "kernel/clock.h"
#include "notify/reminder_bubble.h"
#include "notify/reminder_service.h"
#include "objstore/window_poster.h"
#include "poom/server.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/window.h"
#include "windows.h"

namespace {

// One recorded request. The text fields are filled for Notify alone; id is then the number handed
// out, for CloseNotification the number to be closed, and for GetCapabilities it stays 0.
struct Call {
    std::string method, summary, body, actions, sound;
    unsigned id = 0;
};

// org.freedesktop.Notifications as a desktop's server offers it, recording what it is asked.
class Listener {
public:
    // Puts the object on the bus, then asks for the name, so that whoever finds the name owned
    // finds the object there too. Returns true only if both worked.
    bool start() {
        // A connection of its own, as a desktop's server is another process than the one notifying.
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (address == nullptr)
            return false;
        // A connection made from a bus address needs both flags: the first makes this end the
        // client in authentication, the second sends the greeting a message bus expects before
        // anything else.
        bus_ = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        if (bus_ == nullptr)
            return false;
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
            "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
            "</interface></node>";
        info_ = g_dbus_node_info_new_for_xml(xml, nullptr);
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        // GDBus delivers an object's calls in the context that is the thread's default when the
        // object is registered. Pushing context_ around the registration is what makes method()
        // run on thread_ instead of in the program's main context.
        g_main_context_push_thread_default(context_);
        static const GDBusInterfaceVTable vtable{&Listener::method, nullptr, nullptr, {}};
        object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/Notifications",
                                                    info_->interfaces[0], &vtable, this, nullptr, nullptr);
        g_main_context_pop_thread_default(context_);
        GVariant* owned = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
        // A failed call leaves 0 here, which the test for 1 at the end counts as not owning the
        // name.
        guint32 answer = 0;
        if (owned != nullptr) {
            g_variant_get(owned, "(u)", &answer);
            g_variant_unref(owned);
        }
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
        });
        return object_ != 0 && answer == 1;
    }
    // Ends the listener in the reverse of its building. The quit is queued in the loop's own
    // context, so it is not lost even if the thread has yet to enter the loop: it then runs as
    // soon as the loop does.
    void stop() {
        g_main_context_invoke(
            context_,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        // After the join no method() can be running, so the object, the loop and the connection
        // can be released without a lock.
        thread_.join();
        g_dbus_connection_unregister_object(bus_, object_);
        g_dbus_node_info_unref(info_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
    // Returns a copy, as method() may append on the listener's thread while the test looks at the
    // result.
    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Plays the user's click on an action. The flush returns once the signal has been sent, not
    // once the service has acted on it, so callers wait for the effect with bubbleGoes().
    void invoke(unsigned id, const char* action) {
        g_dbus_connection_emit_signal(bus_, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", "ActionInvoked",
                                      g_variant_new("(us)", id, action), nullptr);
        g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
    }

private:
    // Runs on thread_ for each call to the object. GDBus checks the arguments against the XML
    // given at registration, so the fixed formats below fit. Each call is recorded before it is
    // answered: a notifier that has its reply is already in calls_.
    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* l = static_cast<Listener*>(self);
        Call call;
        call.method = name;
        if (g_strcmp0(name, "Notify") == 0) {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariantIter *actions, *hints;
            gint32 timeout;
            // The &s strings point into parameters and are copied into call before the reply gives
            // up the invocation. The two iterators are allocated here and must be freed.
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body,
                          &actions, &hints, &timeout);
            call.summary = summary;
            call.body = body;
            const gchar* action;
            // Keys and labels alternate in one flat array, so two buttons give four strings:
            // "snooze,Snooze,dismiss,Dismiss". The comma is left out before the first.
            while (g_variant_iter_next(actions, "&s", &action))
                call.actions += std::string(call.actions.empty() ? "" : ",") + action;
            const gchar* key;
            GVariant* value;
            // Each round hands over a new reference to the value, which is why it is released
            // whether or not the hint is the sound.
            while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
                if (g_strcmp0(key, "sound-name") == 0)
                    call.sound = g_variant_get_string(value, nullptr);
                g_variant_unref(value);
            }
            g_variant_iter_free(actions);
            g_variant_iter_free(hints);
            std::lock_guard lock(l->mutex_);
            // Numbers start at 1, so the 0 of a default Call is never one that was handed out. The
            // lock covers number and entry together.
            call.id = ++l->lastId_;
            l->calls_.push_back(call);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", call.id));
            return;
        }
        // Every other method is recorded as well, GetCapabilities included, so the exact totals in
        // desktopSession() count any extra request of the service.
        if (g_strcmp0(name, "CloseNotification") == 0)
            g_variant_get(parameters, "(u)", &call.id);
        {
            std::lock_guard lock(l->mutex_);
            l->calls_.push_back(call);
        }
        if (g_strcmp0(name, "GetCapabilities") == 0) {
            const gchar* caps[] = {"actions", "body", "sound", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            // A null value is an empty reply, which is what CloseNotification, having no out
            // argument, returns.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    GDBusConnection* bus_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    guint object_ = 0;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Call> calls_;
    unsigned lastId_ = 0;
};

// The roles below run in a child process, where gtest's own expectations would not reach the
// parent test. Failures are counted here and turned into the exit code, with their text on stderr.
int failures = 0;
// Reports and goes on, so one run shows every failed check. The message arguments are evaluated
// only on failure, after the condition: a count fetched again there may be newer than the one that
// was compared.
#define CHECK(condition, ...)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ++failures;                                                                                      \
            std::fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #condition);                             \
            std::fprintf(stderr, __VA_ARGS__);                                                               \
            std::fputc('\n', stderr);                                                                        \
        }                                                                                                    \
    } while (false)

// A bubble that exists but is hidden counts as not shown. The name starts out zeroed, so a window
// whose class name can't be read compares as empty and is passed over.
bool bubbleShown() {
    for (HWND w : user::topLevelWindows()) {
        WCHAR name[32] = {};
        GetClassNameW(w, name, 32);
        if (std::u16string_view(name) == notify::ReminderBubble::kClassName && IsWindowVisible(w))
            return true;
    }
    return false;
}

// A signal from the bus reaches the service a moment later: watched until the bubble is gone.
bool bubbleGoes() {
    // Measured on the steady clock, since the device's own clock is frozen and would never reach a
    // deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        user::waitUntilAllIdle(1000);
        if (!bubbleShown())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Moves the device to a time on the one day the test plays, then waits for the windows to settle,
// so that the checks that follow see what the jump set off.
void clock(WORD hour, WORD minute) {
    kernel::clock::freeze(support::makeTime(2026, 12, 22, hour, minute));
    user::waitUntilAllIdle(10000);
}

// Plays both sides in one process: the reminder service with its bubble, and the listener on a
// second connection. The exit code tells where it ended: 3 no listener, 4 an appointment not
// added, 5 the service not started, 1 a failed check.
int desktopSession() {
    support::TempDevice device(support::makeTime(2026, 12, 22, 9, 0));
    Listener listener;
    if (!listener.start()) {
        std::fprintf(stderr, "the listener could not own org.freedesktop.Notifications\n");
        return 3;
    }
    controls::registerControlClasses();
    poom::registerServer();
    objstore::setWindowPoster(PostMessageW);
    const std::string cedev = std::string(DW_BINARY_DIR) + "/tools/cedev";
    // With reminders 15 minutes ahead these fall due at 9:45 and 10:45. The device starts at 9:00,
    // so neither is due when the service starts.
    for (auto args :
         {std::vector<std::string>{"Dentist", "--start", "2026-12-22T10:00", "--location", "Room 4"},
          std::vector<std::string>{"Call back", "--start", "2026-12-22T11:00"}}) {
        std::vector<std::string> argv{cedev, "--device", device.path().string(), "add", "appointment"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--minutes", "30", "--reminder", "15"});
        if (support::run(argv).exitCode != 0)
            return 4;
    }
    if (!notify::start())
        return 5;

    clock(9, 45);
    auto calls = listener.calls();
    CHECK(calls.size() == 1, "one notification, not %zu (bubble %d)", calls.size(), bubbleShown() ? 1 : 0);
    // What follows reads calls[0], so another count ends the role here, after stopping the service
    // and the listener.
    if (calls.size() != 1) {
        notify::stop();
        listener.stop();
        return 1;
    }
    CHECK(calls[0].method == "Notify", "%s", calls[0].method.c_str());
    CHECK(calls[0].summary == "Dentist", "'%s'", calls[0].summary.c_str());
    // The end is the start plus the 30 minutes given to cedev, and the location follows on a line
    // of its own.
    CHECK(calls[0].body == "10:00 AM - 10:30 AM\nRoom 4", "'%s'", calls[0].body.c_str());
    CHECK(calls[0].actions == "snooze,Snooze,dismiss,Dismiss", "'%s'", calls[0].actions.c_str());
    CHECK(calls[0].sound == "alarm-clock-elapsed", "'%s'", calls[0].sound.c_str());
    CHECK(bubbleShown(), "the bubble is on the device's screen as well");

    listener.invoke(calls[0].id, "snooze");
    CHECK(bubbleGoes(), "snoozed on the desktop, the bubble goes too");
    // Snoozed at 9:45 for five minutes, the reminder is due again at 9:50; this is one minute
    // short. A total still at one also shows that the snooze led to no CloseNotification.
    clock(9, 49);
    CHECK(listener.calls().size() == 1, "not yet: %zu", listener.calls().size());
    clock(9, 50);
    calls = listener.calls();
    CHECK(calls.size() == 2 && calls.back().summary == "Dentist", "back after five minutes: %zu",
          calls.size());
    CHECK(bubbleShown(), "in the bubble too");

    // Dismissed in the bubble: the desktop's notification is withdrawn.
    user::input::stylusDown(POINT{199, 113});
    user::input::stylusUp(POINT{199, 113});
    user::waitUntilAllIdle(10000);
    calls = listener.calls();
    CHECK(!bubbleShown(), "dismissed in the bubble");
    // The size is compared first, so calls[1] is read only when it exists. It is the Notify of
    // 9:50, whose number the withdrawal must carry, not that of 9:45.
    CHECK(calls.size() == 3 && calls.back().method == "CloseNotification" && calls.back().id == calls[1].id,
          "the second notification closed: %zu calls", calls.size());

    clock(10, 45);
    calls = listener.calls();
    CHECK(calls.size() == 4 && calls.back().summary == "Call back", "the next reminder: %zu", calls.size());
    if (calls.size() == 4) {
        listener.invoke(calls.back().id, "dismiss");
        CHECK(bubbleGoes(), "dismissed on the desktop, the bubble goes too");
    }
    // Past both appointments the total stays at four: Notify at 9:45 and 9:50, CloseNotification,
    // Notify at 10:45. Dismissing on the desktop therefore sent no close request of its own.
    clock(12, 0);
    CHECK(listener.calls().size() == 4, "nothing comes back: %zu", listener.calls().size());

    // The service stops first, while the poster and the listener it works with are still in place.
    notify::stop();
    objstore::setWindowPoster(nullptr);
    listener.stop();
    return failures == 0 ? 0 : 1;
}

// The window's process and `daywarden --reminders` on one device: while the window runs the
// service leaves the firing to it, after it the service fires what is left, and nothing fires twice.
int bothRun() {
    // Here the reminders come from separate daywarden processes that share only the device
    // directory and the bus. The exit codes mean the same as in desktopSession().
    support::TempDevice device;
    Listener listener;
    if (!listener.start())
        return 3;
    const std::string dir = device.path().string();
    const std::string cedev = std::string(DW_BINARY_DIR) + "/tools/cedev";
    const std::string daywarden = std::string(DW_BINARY_DIR) + "/daywarden/daywarden";
    for (auto [subject, start] :
         {std::pair{"Dentist", "2026-12-22T10:00"}, std::pair{"Call back", "2026-12-22T10:30"}})
        if (support::run({cedev, "--device", dir, "add", "appointment", subject, "--start", start,
                          "--minutes", "30", "--reminder", "15"})
                .exitCode != 0)
            return 4;
    // A run given this one-line script ends by itself, so support::run can wait for it. The window
    // that has to stay open is started without a script.
    const std::string idle = (device.path() / "idle.txt").string();
    std::FILE* script = std::fopen(idle.c_str(), "w");
    std::fputs("idle\n", script);
    std::fclose(script);
    // Keeps the Notify calls alone, in order of arrival, so that withdrawals and capability
    // queries don't disturb the counts.
    auto notified = [&] {
        std::vector<std::string> summaries;
        for (const Call& c : listener.calls())
            if (c.method == "Notify")
                summaries.push_back(c.summary);
        return summaries;
    };

    // The device last looked at 9:00.
    CHECK(support::run(
              {daywarden, "--device", dir, "--headless", "--clock", "2026-12-22T09:00", "--script", idle})
                  .exitCode == 0,
          "the first run");
    // The window at 9:50 fires the dentist's reminder of 9:45 as missed.
    support::ChildProcess window({daywarden, "--device", dir, "--headless", "--clock", "2026-12-22T09:50"});
    // The window is another process and does not end by itself, so its first notification is
    // polled for, up to ten seconds of real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (notified().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    CHECK(notified() == std::vector<std::string>{"Dentist"}, "the window fired: %zu", notified().size());
    // The service at 11:00 while the window runs: the call-back reminder of 10:15 is the window's.
    auto service = support::run(
        {daywarden, "--device", dir, "--reminders", "--clock", "2026-12-22T11:00", "--script", idle});
    CHECK(service.exitCode == 0, "%s", service.err.c_str());
    // At the service's 11:00 the reminder of 10:15 is overdue, while the window stands at 9:50. A
    // count still at one therefore means the service held back, not that nothing was due.
    CHECK(notified().size() == 1, "the service left it to the window: %zu", notified().size());
    ::kill(window.pid(), SIGTERM);
    // The exit code 0 shows an orderly close on SIGTERM. Waiting for it also makes sure the window
    // is gone before the next service run starts.
    CHECK(window.wait().exitCode == 0, "the window closed");
    // Without the window the service fires what is left, once.
    service = support::run(
        {daywarden, "--device", dir, "--reminders", "--clock", "2026-12-22T11:00", "--script", idle});
    CHECK(service.exitCode == 0, "%s", service.err.c_str());
    // The extra parentheses are needed: the comma between the braces would otherwise split the
    // condition into two macro arguments.
    CHECK((notified() == std::vector<std::string>{"Dentist", "Call back"}), "the service fired: %zu",
          notified().size());
    service = support::run(
        {daywarden, "--device", dir, "--reminders", "--clock", "2026-12-22T11:00", "--script", idle});
    CHECK(support::run(
              {daywarden, "--device", dir, "--headless", "--clock", "2026-12-22T11:00", "--script", idle})
                  .exitCode == 0,
          "the window again");
    // Neither a second service run nor a new window at the same 11:00 adds to the two, so what has
    // fired is remembered across processes.
    CHECK(notified().size() == 2, "nothing fired twice: %zu", notified().size());
    listener.stop();
    return failures == 0 ? 0 : 1;
}

// The names must match those the tests pass to underPrivateBus(), which hands them to the child in
// DW_TEST_CHILD_ROLE.
support::ChildRole session("desktop-session", desktopSession);
support::ChildRole both("both-run", bothRun);

// The role's result, played under a private session bus.
support::RunResult underPrivateBus(const char* role) {
    // Starts this same test binary again. The timeout wraps the bus as well, so a role that hangs
    // is killed after 60 seconds and shows up as a nonzero exit code.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return support::run({"/usr/bin/timeout", "-s", "KILL", "60", "/usr/bin/dbus-run-session", "--", self},
                        {{"DW_TEST_CHILD_ROLE", role}});
}

class DesktopNotification : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so a machine without the tool reports a
    // skip instead of a failure.
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/dbus-run-session"))
            GTEST_SKIP() << "dbus-run-session is not installed (scripts/deps installs dbus)";
    }
};

TEST_F(DesktopNotification, AListenerOnAPrivateSessionBusGetsTheRemindersAndItsActionsWork) {
    auto result = underPrivateBus("desktop-session");
    EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
}

TEST_F(DesktopNotification, TheWindowAndTheReminderServiceTogetherFireEachReminderOnce) {
    // Checked before the role starts, so a program that wasn't built is named as such rather than
    // showing up as a failed check inside the child.
    ASSERT_TRUE(std::filesystem::exists(std::string(DW_BINARY_DIR) + "/daywarden/daywarden"));
    auto result = underPrivateBus("both-run");
    EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
}

} // namespace
