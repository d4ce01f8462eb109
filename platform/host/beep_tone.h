// The tone the host plays for a beep: a short sine, its pitch telling the beep types apart, as
// the device's sounds do (the plain beeps high and short, an error low).
#pragma once

#include <cstdint>
#include <vector>

#include "windef.h"

namespace host {

struct BeepTone {
    int hertz = 0;
    int milliseconds = 0;
};

// The tone of a MessageBeep type; a type MessageBeep does not know sounds as MB_OK.
BeepTone beepTone(UINT type);

// The tone as signed 16-bit mono samples at `rate` per second, faded in and out over a few
// milliseconds so that it starts and stops without a click.
std::vector<std::int16_t> beepSamples(BeepTone tone, int rate);

} // namespace host
