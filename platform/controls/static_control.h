// Statics ("STATIC"): left, centred or right text, an icon, a bitmap (the option pages' separator
// line), and the plain rectangles and frames.
#pragma once

#include "controls/text_control.h"

namespace controls {

class StaticControl : public TextControl {
public:
    StaticControl(HWND window, const CREATESTRUCTW& create);
    bool processMessage(winlib::Message& m) override;

private:
    void paint(HDC dc, const RECT& area) override;
    // SS_ICON at the upper left, SS_BITMAP stretched across the width.
    void paintImage(HDC dc, const RECT& client, DWORD type);
    // DrawText's format for the text styles.
    UINT textFormat(DWORD type) const;
    LRESULT onSetImage(UINT message, WPARAM wParam, LPARAM lParam); // STM_SETICON and STM_SETIMAGE

    HANDLE image_ = nullptr; // an icon or a bitmap, not owned
};

void registerStatic();

} // namespace controls
