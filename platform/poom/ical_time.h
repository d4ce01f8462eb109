// A local wall-clock time as libical's floating time (no zone, not a date), the form the store's
// rules are run in.
#pragma once

#include <libical/ical.h>

#include "poom/local_time.h"

namespace poom {

icaltimetype floatingIcalTime(LocalSeconds seconds);

} // namespace poom
