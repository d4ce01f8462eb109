// The one column of the program's report list views, which show no header.
#pragma once

#include <windows.h>

// Inserts the list's column, `width` pixels wide.
void addListColumn(HWND list, int width);

// The list's client width less a vertical scroll bar's: a column that fits whether or not the
// list scrolls.
int widthBesideScrollBar(HWND list);
