// A rectangle filled with one colour through a brush made and deleted for it.
#pragma once

#include <windows.h>

void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
