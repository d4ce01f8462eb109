// The device clock. By default it follows the host's local time; tests and scripts freeze it so
// that "today" is a known day. DAYWARDEN_CLOCK=YYYY-MM-DDTHH:MM[:SS] in the environment when the
// clock is first read starts it frozen there, so that every process of one run shares one day.
#pragma once

#include "windef.h"

namespace kernel::clock {

// The clock stands still at this time until it is set, frozen elsewhere or told to follow the host.
// A time that is not a valid date is refused with a message on stderr; the clock stays as it was.
void freeze(const SYSTEMTIME& time);
// Back to the host's local time, without any offset a SetLocalTime made.
void follow();
bool frozen();

// What GetLocalTime reads, with the day of the week set.
SYSTEMTIME now();
// What SetLocalTime does: a frozen clock moves to the time, a following one runs on from it.
// The time must already be valid.
void set(const SYSTEMTIME& time);

// Called after every freeze, follow and set, on the thread that made the change and without the
// clock's lock, so that a service timed by the device clock (the reminders) looks again at once.
// One listener; null removes it.
using ChangeListener = void (*)();
void setChangeListener(ChangeListener listener);

} // namespace kernel::clock
