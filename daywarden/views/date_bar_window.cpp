#include "views/date_bar_window.h"

#include "app/date_navigator.h"
#include "views/date_bar_commands.h"
#include "winlib/gdi.h"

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
    const winlib::PaintDC dc(window());
    if (dc.get() != nullptr && navigator_ != nullptr) {
        const winlib::SavedDC saved(dc.get());
        titleRect_ = paintDateBarTitle(dc.get(), window(), font_, *navigator_);
        paintAfterTitle(dc.get());
    }
    return 0;
}
