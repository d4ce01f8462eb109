// The base of every control of this module: the object behind a control window, kept in the
// window's first extra slot from WM_NCCREATE to WM_NCDESTROY, the dispatch of its messages to
// named handlers, and what all controls do alike (focus on a tap, redraw, ink, parent
// notifications).
#pragma once

#include <string>

#include "commctrl.h"
#include "user/automation_dump.h"
#include "user/window_class.h"
#include "winlib/message_map.h"
#include "winuser.h"

namespace controls {

// A control answers its messages through a message map, as the program's windows do (the
// header-only part of winlib/message_map.h: on, onRange, chain). Its map chains to its base's
// first; what no line handles gets DefWindowProcW.
class Control : public winlib::MessageTarget {
public:
    explicit Control(HWND window) : window_(window) {}
    ~Control() override = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND window() const { return window_; }
    // The base's lines: a tap focuses a control that takes the focus, before the control's own
    // handler sees the tap; a control enabled or disabled is drawn again, and the message goes on
    // to the control's own lines.
    bool processMessage(winlib::Message& m) override;
    // The answer to a message: the map's, else the default window procedure's.
    LRESULT answer(UINT message, WPARAM wParam, LPARAM lParam);
    // One line for the automation dump: what the control shows beyond its class and text.
    virtual std::u16string describe() const { return {}; }
    // The control's lines of the automation dump, each ending in '\n'; by default describe().
    virtual void dump(std::u16string& out) const;

    // The object of a control window of this module, or null.
    static Control* of(HWND window);

protected:
    LRESULT byDefault(UINT message, WPARAM wParam, LPARAM lParam) const {
        return DefWindowProcW(window_, message, wParam, lParam);
    }
    // Whether a tap (WM_LBUTTONDOWN) sets the focus to the control. A double tap comes after the
    // tap that did.
    virtual bool takesFocusOnTap() const { return false; }
    // Invalidates the whole client area.
    void redraw(bool erase = true) const { InvalidateRect(window_, nullptr, erase ? TRUE : FALSE); }
    // A handler for a message that changes what the control shows (WM_SETTEXT): the default
    // window procedure's answer, then a redraw.
    LRESULT onDefaultThenRedraw(UINT message, WPARAM wParam, LPARAM lParam);
    // The colour of the control's text: grey while the control is disabled.
    COLORREF inkColour() const;
    DWORD style() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)); }
    int id() const { return GetDlgCtrlID(window_); }
    // WM_COMMAND with a notification code, to the parent.
    void command(WORD code) const;
    // WM_NOTIFY to the parent; the header's source fields are filled in.
    LRESULT notify(UINT code, NMHDR& header) const;
    LRESULT notify(UINT code) const;

private:
    LRESULT onTap(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onEnable(UINT, WPARAM, LPARAM, bool& handled);

    HWND window_;
};

// Every control class reserves this many bytes of window extra for its object.
inline constexpr int kControlExtraBytes = static_cast<int>(sizeof(LONG_PTR));

void attachControl(HWND window, Control* control);
void detachControl(HWND window);

// The window procedure of a control class: creates T on WM_NCCREATE, deletes it after WM_NCDESTROY;
// answers the automation dump for every control alike.
template <class T> LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachControl(window, new T(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam)));
    }
    Control* control = Control::of(window);
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        const LRESULT result = control->answer(message, wParam, lParam);
        detachControl(window);
        delete control;
        return result;
    }
    if (message == user::automationDumpMessage() && lParam != 0) {
        control->dump(*reinterpret_cast<std::u16string*>(lParam));
        return TRUE;
    }
    return control->answer(message, wParam, lParam);
}

// Registers a global class of this module's controls whose windows are T's, with the class
// styles beyond CS_GLOBALCLASS.
template <class T> void registerControlClass(LPCWSTR name, UINT style) {
    WNDCLASSW info{};
    info.style = CS_GLOBALCLASS | style;
    info.lpfnWndProc = controlProcedure<T>;
    info.cbWndExtra = kControlExtraBytes;
    info.lpszClassName = name;
    user::registerClass(info);
}

// The text of the automation dump's line for a control window; empty for other windows.
std::u16string describeControl(HWND window);

} // namespace controls
