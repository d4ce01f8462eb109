// The device's reminder service: a thread of its own that looks for the reminders coming due and
// fires each once, on the device's screen (the reminder bubble and its sound) and to the listeners
// it is given. It looks again whenever the device clock is set or frozen elsewhere (so a frozen
// clock moved by a script fires what it passed), whenever the store's appointment or task database
// changes in any process of the device, and by a timer while the clock runs. What has fired is kept
// on the device (ReminderLog), so a reminder fires once however many processes look; reminders due
// while nothing of the device ran are shown at the next start, those older than a day dropped.
#pragma once

#include <functional>
#include <vector>

#include "notify/reminder.h"

namespace notify {

struct ServiceOptions {
    // Shows the bubble on this process's screen; without it the service fires to the listeners only.
    bool bubble = true;
    // Shows each firing as a desktop notification too, when the user has a session bus.
    bool desktop = true;
};

// Starts the service for the open device and returns when it runs; false (with the reason on
// stderr) when the device's record of reminders cannot be opened. The store's server must be
// registered and a window poster installed for its notifications.
bool start(const ServiceOptions& options = {});
// Stops it and waits for its thread; the bubble goes.
void stop();

// The class of the service's own hidden window, which is never on the screen.
constexpr const char16_t* kServiceWindowClass = u"DWReminderService";

} // namespace notify
