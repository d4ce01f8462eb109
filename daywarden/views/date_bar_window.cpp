/*
 * Handles the messages the date bars have in common: button commands become navigator steps, and a
 * paint draws the title before the derived bar's additions. Without a navigator a tap does nothing
 * and a paint draws nothing.
 */
#include "views/date_bar_window.h"

#include "app/date_navigator.h"
#include "core/saved_dc.h"
#include "views/date_bar_commands.h"

bool DateBarWindow::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_SETFONT, &DateBarWindow::onSetFont),
        winlib::onCommandRange(ID_DATEBAR_NEXT, ID_DATEBAR_TODAY, &DateBarWindow::onStep),
        winlib::on(WM_PAINT, &DateBarWindow::onPaint),
    };
    return map.dispatch(*this, message);
}

LRESULT DateBarWindow::onSetFont(UINT, WPARAM wParam, LPARAM) {
    font_ = reinterpret_cast<HFONT>(wParam);
    return 0;
}

LRESULT DateBarWindow::onStep(WORD, WORD id, HWND) {
    if (navigator_ == nullptr)
        return 0;
    switch (id) {
    case ID_DATEBAR_NEXT:
        navigator_->next();
        break;
    case ID_DATEBAR_PREVIOUS:
        navigator_->previous();
        break;
    default:
        navigator_->today();
        break;
    }
    return 0;
}

LRESULT DateBarWindow::onPaint(UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps{};
    // BeginPaint and EndPaint run even without a navigator, since an update region left
    // unvalidated would keep bringing WM_PAINT back.
    HDC dc = BeginPaint(window(), &ps);
    if (dc != nullptr && navigator_ != nullptr) {
        SavedDC saved(dc);
        // Stored before the hook runs, so paintAfterTitle can already rely on titleRect().
        titleRect_ = paintDateBarTitle(dc, window(), font_, *navigator_);
        paintAfterTitle(dc);
    }
    EndPaint(window(), &ps);
    return 0;
}
