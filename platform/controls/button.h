// Buttons ("BUTTON", and "TTBUTTON", a push button that may be owner-drawn): push and default
// push buttons, check boxes, radio buttons with their groups, group boxes and owner-drawn buttons.
#pragma once

#include "controls/text_control.h"

namespace controls {

class Button : public TextControl {
public:
    Button(HWND window, const CREATESTRUCTW& create);
    bool processMessage(winlib::Message& m) override;
    std::u16string describe() const override;

private:
    DWORD type() const { return style() & BS_TYPEMASK; }
    bool isCheckable() const;
    bool isRadio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    void setPushed(bool pushed);
    void setCheck(UINT check);
    void click();
    void uncheckGroupSiblings();
    void paint(HDC dc, const RECT& area) override;
    void paintPush(HDC dc, const RECT& client, const std::u16string& label);
    void paintCheck(HDC dc, const RECT& client, const std::u16string& label);
    std::u16string label() const;
    // A group box takes no taps.
    bool takesFocusOnTap() const override { return type() != BS_GROUPBOX; }

    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM);
    LRESULT onLButtonDown(UINT, WPARAM, LPARAM);
    LRESULT onMouseMove(UINT, WPARAM, LPARAM lParam);
    LRESULT onLButtonUp(UINT, WPARAM, LPARAM);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled);
    LRESULT onKeyUp(UINT, WPARAM wParam, LPARAM, bool& handled);
    LRESULT onSetFocus(UINT, WPARAM, LPARAM);
    LRESULT onKillFocus(UINT, WPARAM, LPARAM);
    LRESULT onSetStyle(UINT, WPARAM wParam, LPARAM lParam);

    UINT check_ = BST_UNCHECKED;
    bool pushed_ = false;
    bool focused_ = false;
    bool tracking_ = false;
};

void registerButtons();

} // namespace controls
