// Shows the platform's wait cursor for as long as the guard lives, then restores whatever cursor
// was there before, on every path out.
#pragma once

#include "windef.h"

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};
