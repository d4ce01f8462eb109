// One of the date bars' three small buttons: a platform "TTBUTTON" drawn by the program. The bar
// reflects the button's drawing requests back to it; a tap reaches the bar as WM_COMMAND with the
// button's id.
#pragma once

#include <string>

#include <windows.h>
#include <winlib/window.h>

class DateBarButton : public winlib::WindowBase {
public:
    // Stands for the system button-face colour, read when the button is created.
    static constexpr COLORREF ButtonFace = 0xFF000000;

    // A 20 x 20 child of `bar` at (x, y) whose control id and icon resource are both `command`; the
    // window text is "~~" + the label (the button draws no label). Null on failure.
    HWND create(HWND bar, int x, int y, WORD command, LPCWSTR label, COLORREF colour = ButtonFace);

    bool processMessage(winlib::Message& message) override;

    COLORREF colour() const { return colour_; }

private:
    LRESULT onDrawItem(UINT, WPARAM, LPARAM lParam);
    LRESULT onMeasureItem(UINT, WPARAM, LPARAM lParam);

    WORD iconId_ = 0;
    COLORREF colour_ = 0;
};
