// Tools > "About...": the program's icon, name and version, full screen with the Done button.
#pragma once

#include <windows.h>
#include <winlib/dialog.h>

#include "dialogs/dialog_font.h"

class AboutBox : public winlib::DialogBase {
public:
    // Runs dialog 102 modally over `owner` and returns the button that ended it.
    INT_PTR run(HWND owner);

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM);
    void onClose(WORD, WORD id, HWND) { end(id); }

    HWND menuBar_ = nullptr;
    DialogFont font_;
};
