// Cursors: the device has no pointer, so the only cursor that shows is the wait cursor, as the
// shell's busy indicator (see user/cursor.h).
#include "user/cursor.h"

#include <atomic>

#include "user/painting.h"
#include "user/screen_frame.h"

namespace user::cursor {
namespace {

// Cursors are small constant handles: the system's cursor identifiers themselves.
std::atomic<HCURSOR> current{nullptr};

} // namespace

bool waitShown() {
    return current.load() == reinterpret_cast<HCURSOR>(IDC_WAIT);
}

} // namespace user::cursor

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = user::cursor::current.exchange(cursor);
    if (old != cursor) {
        user::cursor::changed();
    }
    return old;
}

HCURSOR GetCursor() {
    return user::cursor::current.load();
}

int ShowCursor(BOOL show) {
    return show ? 0 : -1;
}

namespace user::cursor {
namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
} // namespace
void changed() {
    screen::overlayChanged(); // the busy indicator shows or goes
    if (handler()) {
        handler()();
    }
}
void setChangeHandler(std::function<void()> h) {
    handler() = std::move(h);
}
} // namespace user::cursor
