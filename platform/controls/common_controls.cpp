/*
 * Registers the module's window classes once per process, whichever entry point asks first, and
 * decides whether a held stylus means a context menu, through an installed recogniser or the input
 * state.
 */
#include "controls/common_controls.h"

#include <atomic>
#include <mutex>

#include "commctrl.h"
#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/list_view.h"
#include "controls/month_calendar.h"
#include "controls/static_control.h"
#include "user/input.h"

namespace controls {

namespace {
std::atomic<GestureRecognizer> gRecognizer{nullptr};
}

void registerControlClasses() {
    static std::once_flag once;
    // call_once makes concurrent first callers wait until all classes are registered.
    std::call_once(once, [] {
        registerButtons();
        registerStatic();
        registerEdit();
        registerComboBox();
        registerListView();
        registerMonthCalendar();
    });
}

void setGestureRecognizer(GestureRecognizer recognizer) {
    gRecognizer = recognizer;
}

DWORD recognizeHold(HWND window, POINT point) {
    SHRGINFO info{};
    info.cbSize = sizeof(info);
    info.hwndClient = window;
    info.ptDown = point;
    info.dwFlags = SHRG_RETURNCMD;
    // The pointer is loaded once, so the test and the call use the same value even if another
    // thread replaces it.
    if (const GestureRecognizer recognizer = gRecognizer.load()) {
        return recognizer(&info);
    }
    return user::input::holdRequested() ? GN_CONTEXTMENU : 0;
}

} // namespace controls

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // The size must match exactly; the requested class set is not consulted.
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    controls::registerControlClasses();
    return TRUE;
}

void InitCommonControls() {
    controls::registerControlClasses();
}
