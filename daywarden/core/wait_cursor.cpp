/*
 * SetCursor returns the cursor it replaces, which is kept for the destructor.
 */
#include "wait_cursor.h"

#include "winuser.h"

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    SetCursor(previous_);
}
