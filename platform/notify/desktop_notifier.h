// Desktop notifications of the reminders: org.freedesktop.Notifications on the user's session bus
// (GIO), so that a reminder is seen when the device's window is covered, minimised or not open at
// all. One notification per bubble's worth of reminders, with the actions "Snooze" and "Dismiss";
// the notification server's answers are collected here for the service to take on its own thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "notify/reminder.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace notify {

class DesktopNotifier {
public:
    struct Answer {
        std::vector<Reminder> reminders;
        bool snooze = false;
    };

    // Nothing when the user has no session bus (none named in the environment, none at the usual
    // place): the reminders then stay on the device's screen. `answered` runs on the notifier's own
    // thread whenever an answer waits to be taken.
    static std::unique_ptr<DesktopNotifier> connect(std::function<void()> answered);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows one notification listing `reminders`; false when the server did not take it.
    bool show(const std::vector<Reminder>& reminders, poom::LocalSeconds now);
    // Closes the notifications that list any of these reminders: they were answered elsewhere.
    void withdraw(const std::vector<Reminder>& reminders);
    // The answers given on the desktop since the last call.
    std::vector<Answer> takeAnswers();

    // A signal of the notification server, on the notifier's thread: an action chosen or a
    // notification closed (by its reason).
    void signalled(const char* signal, unsigned id, const std::string& action, unsigned reason);

private:
    DesktopNotifier(GDBusConnection* bus, std::function<void()> answered);

    GDBusConnection* bus_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    unsigned subscription_ = 0;
    std::thread thread_;
    std::function<void()> answered_;
    std::mutex mutex_;
    std::unordered_map<unsigned, std::vector<Reminder>> shown_;
    std::vector<Answer> answers_;
};

} // namespace notify
