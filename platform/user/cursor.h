// Whether the wait cursor is up, for the shell's busy indicator.
#pragma once

#include <functional>

#include "winuser.h"

namespace user::cursor {

bool waitShown();
// Called when the cursor changes, so the screen can show or hide the busy indicator.
void changed();
void setChangeHandler(std::function<void()> handler);

} // namespace user::cursor
