// The behaviour the program's three property sheets share: caption "Daywarden", no Apply button,
// full screen with the tabs along the bottom and the shell's Done button, an empty menu bar. When
// a "Daywarden" dialog is already open (the program is showing one, perhaps for another window)
// that dialog comes to the front instead and no sheet is shown.
#pragma once

#include <windows.h>
#include <winlib/property_sheet.h>

class DaywardenSheet : public winlib::PropertySheetWindow {
public:
    DaywardenSheet();

    // Shows the sheet modally over `owner`; -1 when it was not shown.
    INT_PTR show(HWND owner);

    int onSheetCallback(HWND sheet, UINT message, LPARAM lParam) override;
    void onInitialized() override;

private:
    HWND menuBar_ = nullptr;
};
