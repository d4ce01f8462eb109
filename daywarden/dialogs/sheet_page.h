// A page of one of the program's property sheets. Every page shares this behaviour: on
// WM_INITDIALOG it puts the 8-point dialog font on its controls, loads them from the settings and
// has the shell size it full screen with the Done button; it answers only the notifications of its
// own sheet (or itself), PSN_APPLY by storing its controls; a notification from one of its controls
// is left to the derived page's map.
#pragma once

#include <windows.h>
#include <winlib/property_sheet.h>

#include "dialogs/dialog_font.h"

class SheetPage : public winlib::PropertyPage {
public:
    explicit SheetPage(UINT dialogId) : winlib::PropertyPage(dialogId) {}

    bool processMessage(winlib::Message& message) override;

protected:
    // Fills the controls; runs after the font has been applied.
    virtual void load() = 0;
    // Stores the controls into the settings; false keeps the sheet open on this page.
    virtual bool apply() = 0;

    HFONT font() const { return font_.get(); }
    // A drop-down list with no valid selection beeps and takes the focus.
    void complainAbout(int comboId) const;

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM);
    LRESULT onNotify(UINT, WPARAM, LPARAM lParam, bool& handled);

    DialogFont font_;
};
