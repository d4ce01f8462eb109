// What a window or dialog procedure of the library leads to.
#pragma once

#include "winuser.h"

namespace winlib::detail {

class Router {
public:
    virtual LRESULT route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~Router() = default;
};

} // namespace winlib::detail
