// What every date bar window does alike: it keeps the font the view gives it, the navigator it
// moves and its three buttons; a button tap steps the navigator; a paint draws the line and the
// title (remembering where the title went, the tap target of the bar's date choice) and then what
// the bar adds. The bars are winlib::WindowImpl<Bar, DateBarWindow> (or a class derived from it)
// and chain their maps to this one first.
#pragma once

#include <windows.h>
#include <winlib/window.h>

#include "views/date_bar.h"

class DateNavigator;

class DateBarWindow : public winlib::WindowBase {
public:
    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }

    const RECT& titleRect() const { return titleRect_; }
    const DateBarButtons& buttons() const { return buttons_; }

    bool processMessage(winlib::Message& message) override;

protected:
    // Draws what the bar shows beside the title, in the same saved state of the paint DC; called
    // only while the bar has a navigator.
    virtual void paintAfterTitle(HDC) {}

    DateNavigator* navigator() const { return navigator_; }
    DateBarButtons& buttonWindows() { return buttons_; }

private:
    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM);
    LRESULT onStep(WORD, WORD id, HWND);
    LRESULT onPaint(UINT, WPARAM, LPARAM);

    HFONT font_ = nullptr; // given by WM_SETFONT, not owned
    DateNavigator* navigator_ = nullptr;
    DateBarButtons buttons_;
    RECT titleRect_{};
};
