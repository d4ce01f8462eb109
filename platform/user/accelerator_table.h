// Accelerator tables: HACCEL handles name a list of ACCEL entries, from CreateAcceleratorTableW or
// LoadAcceleratorsW, until DestroyAcceleratorTable.
#pragma once

#include <optional>
#include <vector>

#include "winuser.h"

namespace user::accelerators {

HACCEL create(std::vector<ACCEL> entries);
bool destroy(HACCEL table);
std::optional<std::vector<ACCEL>> entries(HACCEL table);

// The command of the entry that `message` (a key down or a character) triggers, given the states
// of Shift, Ctrl and Alt when the message was taken.
std::optional<WORD> match(const std::vector<ACCEL>& entries, const MSG& message, bool shift, bool control,
                          bool alt);

} // namespace user::accelerators
