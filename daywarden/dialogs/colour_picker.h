// A drop-down colour chooser made of an owner-drawn button of a dialog page: the closed picker
// shows the chosen colour as a swatch with a small down arrow; a tap drops a list of colours right
// under it. The value is the index of the selected row.
//
// The page reflects its controls' notifications back to them, so the button receives its clicks,
// focus changes and drawing requests, and the list its custom drawing, clicks and loss of focus.
#pragma once

#include <commctrl.h>
#include <windows.h>
#include <winlib/window.h>

class ColourPicker {
public:
    ColourPicker();
    // Removes the page hook if the page still exists; the list goes with the page.
    ~ColourPicker();
    ColourPicker(const ColourPicker&) = delete;
    ColourPicker& operator=(const ColourPicker&) = delete;

    // Builds the picker on an existing button of a page. False when the list cannot be made.
    bool attach(HWND button);
    // Appends a row for the colour (a COLORREF, or the automatic marker 0xFF000000).
    void add(COLORREF colour);
    // Makes the list `rows` rows high, keeping its width and position.
    void setVisibleRows(int rows);
    // Selects, focuses and scrolls to the row.
    void select(int index);
    // The selected row, -1 when none is.
    int value() const;
    void repaintButton() const;

    HWND button() const { return button_.window(); }
    HWND list() const { return list_.window(); }
    bool isOpen() const;

private:
    // Each hook hands its window's messages to the picker; what the picker leaves goes on to the
    // window's own procedure.
    class Hook : public winlib::WindowBase {
    public:
        using Handler = bool (ColourPicker::*)(winlib::Message&);
        Hook(ColourPicker& picker, Handler handler) : picker_(picker), handler_(handler) {}
        bool processMessage(winlib::Message& message) override { return (picker_.*handler_)(message); }

    private:
        ColourPicker& picker_;
        Handler handler_;
    };

    bool onButtonMessage(winlib::Message& message);
    bool onListMessage(winlib::Message& message);
    bool onPageMessage(winlib::Message& message);

    void onClick();
    void close();
    LRESULT onCustomDraw(NMLVCUSTOMDRAW* draw) const;
    LRESULT onDialogCode(winlib::Message& message);
    void drawButton(const DRAWITEMSTRUCT& item) const;
    COLORREF rowColour(int row) const;
    int rowCount() const;

    Hook button_;
    Hook list_;
    Hook page_;
    bool focused_ = false;
    bool reopenGuard_ = false;
};
