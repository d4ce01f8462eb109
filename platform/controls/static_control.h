// Statics ("STATIC"): left, centred or right text, an icon, a bitmap (the option pages' separator
// line), and the plain rectangles and frames.
#pragma once

#include "controls/text_control.h"

namespace controls {

class StaticControl : public TextControl {
public:
    StaticControl(HWND window, const CREATESTRUCTW& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC dc, const RECT& area) override;
    HANDLE image_ = nullptr; // an icon or a bitmap, not owned
};

void registerStatic();

} // namespace controls
