/*
 * Answers the messages that controls treat alike and maps each control window to its object. A
 * message enters through answer(), which tries the virtual processMessage() and falls back to the
 * default window procedure. The table is filled by attachControl(), emptied by detachControl() and
 * read by Control::of(), all under one lock; a handle that is not in it yields null. The base
 * handlers leave a message unhandled so that a derived control's lines still see it.
 */
#include "controls/control.h"

#include <mutex>
#include <unordered_map>

namespace controls {

namespace {
// The objects alive, so that a foreign window's extra slot is never taken for one of ours.
std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<HWND, Control*>& table() {
    static std::unordered_map<HWND, Control*> controls;
    return controls;
}
} // namespace

// The lock covers the lookup only, not the object's life: controlProcedure() deletes the object at
// WM_NCDESTROY, so the pointer must not be kept beyond that.
Control* Control::of(HWND window) {
    std::lock_guard lock(tableLock());
    const auto found = table().find(window);
    return found == table().end() ? nullptr : found->second;
}

void attachControl(HWND window, Control* control) {
    {
        std::lock_guard lock(tableLock());
        table()[window] = control;
    }
    SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(control));
}

void detachControl(HWND window) {
    SetWindowLongW(window, 0, 0);
    std::lock_guard lock(tableLock());
    table().erase(window);
}

bool Control::processMessage(winlib::Message& m) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_LBUTTONDOWN, &Control::onTap),
        winlib::on(WM_ENABLE, &Control::onEnable),
    };
    return map.dispatch(*this, m);
}

LRESULT Control::answer(UINT message, WPARAM wParam, LPARAM lParam) {
    winlib::Message m{window_, message, wParam, lParam};
    return processMessage(m) ? m.result : byDefault(message, wParam, lParam);
}

LRESULT Control::onTap(UINT, WPARAM, LPARAM, bool& handled) {
    if (takesFocusOnTap()) {
        SetFocus(window_);
    }
    handled = false;
    return 0;
}

LRESULT Control::onEnable(UINT, WPARAM, LPARAM, bool& handled) {
    // Controls grey their ink, fields their face, while disabled: the old look must not stay on
    // the screen until something else happens to repaint the control.
    redraw();
    handled = false;
    return 0;
}

LRESULT Control::onDefaultThenRedraw(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = byDefault(message, wParam, lParam);
    redraw();
    return result;
}

COLORREF Control::inkColour() const {
    return GetSysColor(IsWindowEnabled(window_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

// The low word carries the id and the high word the code: id 5 with EN_CHANGE (0x0300) gives
// 0x03000005. The parent handles the message before SendMessageW returns, so the control's state
// must be complete before this call.
void Control::command(WORD code) const {
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(id(), code), reinterpret_cast<LPARAM>(window_));
}

// The parent gets the address of the caller's own header, so a header that begins a larger
// structure gives it access to the rest.
LRESULT Control::notify(UINT code, NMHDR& header) const {
    header.hwndFrom = window_;
    header.idFrom = static_cast<UINT_PTR>(id());
    header.code = code;
    return SendMessageW(GetParent(window_), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT Control::notify(UINT code) const {
    NMHDR header{};
    return notify(code, header);
}

void Control::dump(std::u16string& out) const {
    const std::u16string line = describe();
    if (!line.empty()) {
        out += line + u"\n";
    }
}

std::u16string describeControl(HWND window) {
    const Control* control = Control::of(window);
    return control == nullptr ? std::u16string() : control->describe();
}

} // namespace controls
