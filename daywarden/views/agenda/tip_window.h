// The small pop-up ("DWTIPWIN") that shows a task's start and due dates by its priority icon. Its
// text is its window text; it hides itself when it loses the focus or is tapped.
#pragma once

#include <string>

#include <windows.h>
#include <winlib/window.h>

#include "winlib/gdi.h"

class TipWindow : public winlib::WindowImpl<TipWindow> {
public:
    static winlib::WindowClass& windowClass();

    TipWindow() = default;
    ~TipWindow() override;

    // Sets the text, sizes the tip to it (4 pixels around) and shows it with its left edge at
    // `anchor.x` and its bottom edge at `anchor.y` (the parent's client coordinates), with the focus.
    void showAt(const std::u16string& text, POINT anchor);

    bool processMessage(winlib::Message& message) override;

protected:
    // Draws the window text into the rectangle, several lines, no prefix processing.
    virtual void drawContent(HDC dc, RECT& rect);

private:
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onHide(UINT, WPARAM, LPARAM);

    winlib::OwnedFont tipFont_;
};

// The tip's text for a task: "Start Date: ...\r\nDue Date: ..." with each date in the short date
// format, or "(None)" for a task without it.
std::u16string taskDatesText(DATE startDate, DATE dueDate);
