/*
 * Shows due reminders through the desktop's notification server and queues what the user answers.
 * show() and withdraw() make blocking D-Bus calls on the caller's thread, while a private GLib
 * loop on its own thread receives the server's signals. onSignal() unpacks a signal and passes it
 * to signalled(), which finds the notification's reminders by its id, queues an answer and runs
 * the callback; takeAnswers() then hands the queue over. Both threads share shown_ and answers_
 * under mutex_, which is not held during a D-Bus call or the callback.
 */
#include "notify/desktop_notifier.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <gio/gio.h>

#include "crt/utf.h"
#include "notify/reminder_time_text.h"

namespace notify {
namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A server that does not answer within this is taken to have none.
constexpr int kCallTimeoutMs = 3000;
// NotificationClosed's reason when the user closed it.
constexpr unsigned kDismissedByUser = 2;

// An address in the environment is enough; otherwise the socket "bus" in the user's runtime
// directory must exist. An empty variable counts as unset.
bool sessionBusNamed() {
    // GIO would otherwise try to start a bus of its own through X11.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != 0)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The error_code overload makes an unreadable directory count as no bus instead of throwing.
    std::error_code error;
    return runtime != nullptr && *runtime != 0 &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::string utf8(const std::u16string& text) {
    return crt::toUtf8(text);
}

// Runs on the notifier's thread. The types are checked first because g_variant_get needs a format
// that matches the value; a signal of another name or shape is ignored.
void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
              GVariant* values, gpointer self) {
    auto* notifier = static_cast<DesktopNotifier*>(self);
    if (g_strcmp0(signal, "ActionInvoked") == 0 && g_variant_is_of_type(values, G_VARIANT_TYPE("(us)"))) {
        guint32 id = 0;
        const gchar* action = nullptr;
        // "&s" borrows the string from `values`, so it is not freed here and must not outlive this
        // call.
        g_variant_get(values, "(u&s)", &id, &action);
        notifier->signalled(signal, id, action != nullptr ? action : "", 0);
    } else if (g_strcmp0(signal, "NotificationClosed") == 0 &&
               g_variant_is_of_type(values, G_VARIANT_TYPE("(uu)"))) {
        guint32 id = 0, reason = 0;
        g_variant_get(values, "(uu)", &id, &reason);
        notifier->signalled(signal, id, "", reason);
    }
}

} // namespace

// Blocks until the bus answers. The reference g_bus_get_sync returns passes to the notifier, whose
// destructor releases it.
std::unique_ptr<DesktopNotifier> DesktopNotifier::connect(std::function<void()> answered) {
    if (!sessionBusNamed())
        return nullptr;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return nullptr;
    }
    return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(bus, std::move(answered)));
}

// The order matters: context and loop first, then the subscription, then the thread that runs
// them. Starting the thread in the body also means that all members exist before a signal can
// reach them.
DesktopNotifier::DesktopNotifier(GDBusConnection* bus, std::function<void()> answered)
    : bus_(bus), answered_(std::move(answered)) {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    // The signals come to the context that was the thread's default when subscribing.
    g_main_context_push_thread_default(context_);
    // No sender and no signal name are given, so every signal of this interface at this path
    // arrives; signalled() drops the ids it does not know.
    subscription_ =
        g_dbus_connection_signal_subscribe(bus_, nullptr, "org.freedesktop.Notifications", nullptr, kPath,
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &onSignal, this, nullptr);
    g_main_context_pop_thread_default(context_);
    thread_ = std::thread([this] {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        g_main_context_pop_thread_default(context_);
    });
}

// The loop and context are released only after the join, as the thread uses them to its end. The
// join also means that the notifier must not be destroyed from its own thread, and so not from
// within `answered`.
DesktopNotifier::~DesktopNotifier() {
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    // Quit from inside the loop, so that a loop not yet running does not miss it.
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
    g_object_unref(bus_);
}

// A single reminder gives its subject as the title, with time and location below. Three give "3
// reminders" and a line "subject, time" for each, without locations.
bool DesktopNotifier::show(const std::vector<Reminder>& reminders, poom::LocalSeconds now) {
    if (reminders.empty())
        return false;
    std::string summary, body;
    if (reminders.size() == 1) {
        const Reminder& r = reminders.front();
        summary = utf8(r.subject.empty() ? u"(No subject)" : r.subject);
        body = utf8(reminderTimeText(r, now));
        if (!r.location.empty())
            body += "\n" + utf8(r.location);
    } else {
        summary = std::to_string(reminders.size()) + " reminders";
        for (const Reminder& r : reminders) {
            if (!body.empty())
                body += "\n";
            body += utf8(r.subject) + ", " + utf8(reminderTimeText(r, now));
        }
    }
    // The text is shown, not read as markup.
    gchar* escaped = g_markup_escape_text(body.c_str(), -1);
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // Pairs of key and label: the server sends the key back in ActionInvoked, and signalled()
    // compares it with "snooze" and "dismiss".
    for (const char* a : {"snooze", "Snooze", "dismiss", "Dismiss"})
        g_variant_builder_add(&actions, "s", a);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("daywarden"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));
    // One sound serves the whole notification, so a single reminder that wants it is enough.
    if (std::any_of(reminders.begin(), reminders.end(), [](const Reminder& r) { return r.sound; }))
        g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string("alarm-clock-elapsed"));
    // g_variant_new consumes both builders and the call consumes the resulting floating value, so
    // only `escaped` and the reply need freeing.
    GError* error = nullptr;
    // A reminder stays until it is answered: no expiry.
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kName, kPath, kName, "Notify",
        g_variant_new("(susssasa{sv}i)", "Daywarden", 0u, "appointment-soon", summary.c_str(), escaped,
                      &actions, &hints, 0),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    g_free(escaped);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    // Locked only now, so that a slow server does not hold up signalled() or takeAnswers() for the
    // length of the call.
    std::lock_guard lock(mutex_);
    shown_[id] = reminders;
    return true;
}

// Entries are forgotten before their notifications are closed, so the NotificationClosed that
// follows finds no id and is not taken for an answer.
void DesktopNotifier::withdraw(const std::vector<Reminder>& reminders) {
    std::vector<unsigned> ids;
    {
        std::lock_guard lock(mutex_);
        for (auto it = shown_.begin(); it != shown_.end();) {
            bool listed = std::any_of(it->second.begin(), it->second.end(), [&](const Reminder& shown) {
                return std::any_of(reminders.begin(), reminders.end(), [&](const Reminder& r) {
                    return r.key() == shown.key() && r.due == shown.due;
                });
            });
            if (listed) {
                ids.push_back(it->first);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Done without the lock, as each call may wait for the full timeout. A failed close is
    // ignored.
    for (unsigned id : ids) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, kName, kPath, kName, "CloseNotification", g_variant_new("(u)", id), nullptr,
            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
        if (reply != nullptr)
            g_variant_unref(reply);
    }
}

std::vector<DesktopNotifier::Answer> DesktopNotifier::takeAnswers() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

// The first answer wins: after "snooze" for id 7 the entry is gone, so the NotificationClosed that
// follows for 7 adds no second answer.
void DesktopNotifier::signalled(const char* signal, unsigned id, const std::string& action, unsigned reason) {
    bool closed = g_strcmp0(signal, "NotificationClosed") == 0;
    {
        std::lock_guard lock(mutex_);
        auto it = shown_.find(id);
        if (it == shown_.end())
            return; // another program's, or one answered already
        bool snooze = !closed && action == "snooze";
        bool dismiss = (!closed && action == "dismiss") || (closed && reason == kDismissedByUser);
        if (!snooze && !dismiss) {
            // Expired or closed by the server: the reminder stays answered as it was shown.
            if (closed)
                shown_.erase(it);
            // An action with another key leaves the entry in place, still open to an answer.
            return;
        }
        answers_.push_back({it->second, snooze});
        shown_.erase(it);
    }
    // Called after the lock is released, so the callback may itself call takeAnswers() without
    // deadlock.
    if (answered_)
        answered_();
}

} // namespace notify
