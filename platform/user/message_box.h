// The device's message box: a small window over its owner with a caption band, an icon, the
// word-wrapped text and a row of buttons. It runs as a modal dialog; a tap on a button, Return (the
// focused button) or Escape (Cancel, or OK when OK is alone) answers it.
#pragma once

#include <string>
#include <vector>

#include "winuser_shell.h"

namespace user {

struct MessageBoxButton {
    int id;
    std::u16string label;
};

// The buttons MB_OK ... MB_RETRYCANCEL ask for, in order.
std::vector<MessageBoxButton> messageBoxButtons(UINT type);
// The button focused at first: MB_DEFBUTTON2 and 3 when there are that many, else the first.
std::size_t messageBoxDefault(UINT type, std::size_t buttons);

struct MessageBoxLayout {
    RECT window{}; // on the screen
    RECT caption{};
    RECT icon{}; // empty without an icon
    RECT text{};
    std::vector<RECT> buttons;
};

inline constexpr int kMessageBoxWidth = 228;
inline constexpr int kMessageBoxCaption = 18;
inline constexpr int kMessageBoxMargin = 8;
inline constexpr int kMessageBoxIcon = 32;
inline constexpr int kMessageBoxButtonHeight = 21;
inline constexpr int kMessageBoxButtonGap = 6;

// The text's width for word wrapping, given whether there is an icon.
int messageBoxTextWidth(bool icon);
// textHeight is the wrapped text's height at messageBoxTextWidth; buttonWidths each button's.
// The box is centred on the work area.
MessageBoxLayout layoutMessageBox(int textHeight, bool icon, const std::vector<int>& buttonWidths,
                                  const RECT& workArea);

int messageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);

} // namespace user
