// What the date bars share: their three buttons, the title painting and the arithmetic of where
// things go. The bars themselves (agenda, week, month) are window classes of their own over
// DateBarWindow.
#pragma once

#include <array>
#include <string>

#include <windows.h>

#include "views/date_bar_button.h"

class DateNavigator;

// Goto Today, Previous, Next, in this order.
using DateBarButtons = std::array<DateBarButton, 3>;

// The bar's client rectangle less 2 pixels at the left and right.
RECT dateBarInnerRect(HWND bar);

// The three buttons at R.right - 60, - 40 and - 20 and at height y, with the string table's labels
// "Goto Today" (5), "Previous" (4) and "Next" (3).
void createDateBarButtons(HWND bar, DateBarButtons& buttons, int y);

// The line along the bottom edge and the navigator's title at the left in the bar's font; returns
// where the title went (the tap target that opens the bar's date choice).
RECT paintDateBarTitle(HDC dc, HWND bar, HFONT font, DateNavigator& navigator);
