#include "user/dialog_manager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "user/dialog_font.h"
#include "user/dialog_units.h"
#include "user/window_class.h"
#include "winbase.h"
#include "wingdi.h"
#include "winlib/gdi.h"

namespace user {

namespace {

struct DialogState {
    INT_PTR result = 0;
    bool ended = false;
    HFONT font = nullptr;
    winlib::OwnedFont ownedFont; // the font the dialog made for itself, when it made one
    SIZE base{6, 13};
    UINT defaultId = 0;
    bool hasDefaultId = false;
    HWND lastFocus = nullptr;
};

std::mutex& stateLock() {
    static std::mutex m;
    return m;
}

std::map<HWND, DialogState>& states() {
    static std::map<HWND, DialogState> s;
    return s;
}

// Runs f on the dialog's state while holding the lock, so f must not send messages or call
// anything that takes stateLock: the mutex is not recursive. For a window without a state f gets a
// default one that is then thrown away, so reads see the defaults and writes are lost.
template <class F> auto withState(HWND dialog, F&& f) -> decltype(f(std::declval<DialogState&>())) {
    std::lock_guard lock(stateLock());
    auto it = states().find(dialog);
    if (it == states().end()) {
        DialogState none;
        return f(none);
    }
    return f(it->second);
}

// The procedure and parameter of the dialog being created, for its first messages.
thread_local DLGPROC creatingProcedure = nullptr;

DWORD styleOf(HWND w) {
    return static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
}
DWORD exStyleOf(HWND w) {
    return static_cast<DWORD>(GetWindowLongW(w, GWL_EXSTYLE));
}

// The control's own styles count, not whether its dialog shows yet.
bool usable(HWND w) {
    return (styleOf(w) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The dialog's controls in tab order (z-order), with the controls of nested control parents in
// their place.
void collectControls(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        // A control parent is a container and no entry itself: its children take its place in the
        // list, and hiding or disabling it leaves them all out.
        if (exStyleOf(c) & WS_EX_CONTROLPARENT) {
            if (usable(c)) {
                collectControls(c, out);
            }
        } else {
            out.push_back(c);
        }
    }
}

// With a message the control can decide about that one key; without one it only tells what kind of
// control it is.
UINT dialogCode(HWND control, const MSG* message) {
    return static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                                          reinterpret_cast<LPARAM>(message)));
}

void focusControl(HWND control) {
    if (control == nullptr) {
        return;
    }
    if (dialogCode(control, nullptr) & DLGC_HASSETSEL) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
    SetFocus(control);
}

UINT defaultCommand(HWND dialog) {
    LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

// Acts as if button id was pressed. A disabled button only beeps; a missing one still sends
// WM_COMMAND, with a null control handle, so Escape works in a dialog without a cancel button.
void command(HWND dialog, UINT id) {
    HWND control = GetDlgItem(dialog, static_cast<int>(id));
    if (control != nullptr && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

HWND topLevelOf(HWND w) {
    while (w != nullptr && (styleOf(w) & WS_CHILD)) {
        w = GetParent(w);
    }
    return w;
}

// The dialog's background: the brush its procedure answers to WM_CTLCOLORDLG, else the static colour.
LRESULT eraseDialogBackground(HWND dialog, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dialog)));
    RECT r;
    GetClientRect(dialog, &r);
    FillRect(dc, &r, brush != nullptr ? brush : GetSysColorBrush(COLOR_STATIC));
    return 1;
}

// Focuses the control that had the focus when the dialog was last left, else the first tab stop.
void restoreFocus(HWND dialog) {
    HWND last = withState(dialog, [](DialogState& s) { return s.lastFocus; });
    if (last == nullptr || !IsWindow(last) || !IsChild(dialog, last)) {
        last = nextTabItem(dialog, nullptr, false);
    }
    if (last != nullptr) {
        focusControl(last);
    }
}

// The dialog's state goes with its window, and the font it made for itself.
void forgetDialog(HWND dialog) {
    winlib::OwnedFont owned; // deleted once the lock is given back
    {
        std::lock_guard lock(stateLock());
        auto it = states().find(dialog);
        if (it != states().end()) {
            owned = std::move(it->second.ownedFont);
            states().erase(it);
        }
    }
}

LRESULT defaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return eraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        command(dialog, IDCANCEL);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(dialog, focus)) {
                withState(dialog, [&](DialogState& s) { s.lastFocus = focus; });
            }
            return 0;
        }
        restoreFocus(dialog);
        return 0;
    case WM_SETFOCUS:
        restoreFocus(dialog);
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                          : nextTabItem(dialog, GetFocus(), wParam != 0);
        focusControl(target);
        return 0;
    }
    case DM_GETDEFID:
        return withState(dialog, [](DialogState& s) -> LRESULT {
            return s.hasDefaultId ? MAKELONG(s.defaultId, DC_HASDEFID) : 0;
        });
    case DM_SETDEFID:
        withState(dialog, [&](DialogState& s) {
            s.defaultId = static_cast<UINT>(wParam);
            s.hasDefaultId = true;
        });
        return TRUE;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(withState(dialog, [](DialogState& s) { return s.font; }));
    case WM_NCDESTROY:
        forgetDialog(dialog);
        return DefWindowProcW(dialog, message, wParam, lParam);
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

LRESULT CALLBACK dialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcW(dialog, message, wParam, lParam);
}

} // namespace

bool isDialog(HWND window) {
    std::lock_guard lock(stateLock());
    return states().count(window) != 0;
}

bool answersDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Registers the class on the first call only. The global style lets dialogs of other instances
// find it, and the extra bytes hold the DWL_ values.
void registerDialogClass() {
    static const bool done = [] {
        WNDCLASSW wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = dialogClassProcedure;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = WC_DIALOG;
        return registerClass(wc) != 0;
    }();
    (void)done;
}

// The next usable control with WS_TABSTOP, wrapping at both ends. Null when there is none; a from
// that is not in the dialog, null included, gives the first stop, or the last when going back.
HWND nextTabItem(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> controls;
    collectControls(dialog, controls);
    std::vector<HWND> stops;
    for (HWND c : controls) {
        if (usable(c) && (styleOf(c) & WS_TABSTOP)) {
            stops.push_back(c);
        }
    }
    if (stops.empty()) {
        return nullptr;
    }
    auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end()) {
        // From a control that is no tab stop: the next stop after it in z-order.
        auto pos = std::find(controls.begin(), controls.end(), from);
        if (pos == controls.end()) {
            return previous ? stops.back() : stops.front();
        }
        std::size_t n = controls.size();
        std::size_t i = static_cast<std::size_t>(pos - controls.begin());
        for (std::size_t step = 1; step <= n; ++step) {
            // Adding n before subtracting keeps the unsigned index from going below zero: with i =
            // 0, n = 4 and step 1, backwards gives 3.
            HWND c = controls[(previous ? i + n - step : i + step) % n];
            if (std::find(stops.begin(), stops.end(), c) != stops.end()) {
                return c;
            }
        }
        return stops.front();
    }
    std::size_t i = static_cast<std::size_t>(it - stops.begin());
    std::size_t n = stops.size();
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

// Moves within the group around from and wraps inside it, passing over hidden and disabled
// controls. Returns from itself if no other is usable, null if it is not in the dialog.
HWND nextGroupItem(HWND dialog, HWND from, bool previous) {
    std::vector<HWND> controls;
    collectControls(dialog, controls);
    auto pos = std::find(controls.begin(), controls.end(), from);
    if (pos == controls.end()) {
        return nullptr;
    }
    // The group runs from the control with WS_GROUP at or before `from` to before the next one.
    std::size_t at = static_cast<std::size_t>(pos - controls.begin());
    std::size_t first = at;
    while (first > 0 && !(styleOf(controls[first]) & WS_GROUP)) {
        --first;
    }
    std::size_t last = at;
    while (last + 1 < controls.size() && !(styleOf(controls[last + 1]) & WS_GROUP)) {
        ++last;
    }
    std::size_t n = last - first + 1;
    for (std::size_t step = 1; step < n; ++step) {
        std::size_t rel = at - first;
        // With a group at indexes 2 to 4 and from at 4, rel is 2 and n is 3: forward gives 2 + 3 %
        // 3 = 2.
        HWND c = controls[first + (previous ? rel + n - step : rel + step) % n];
        if (usable(c)) {
            return c;
        }
    }
    return from;
}

namespace {

void debugLine(const std::string& text) {
    OutputDebugStringW(std::u16string(text.begin(), text.end()).c_str());
}

// The template's font when it names one that can be made (owned until the dialog's state takes it),
// else the shell's font (not owned).
struct TemplateFont {
    HFONT font = shellFont();
    winlib::OwnedFont owned;
};

TemplateFont templateFont(const DialogTemplate& t) {
    TemplateFont chosen;
    if ((t.style & DS_SETFONT) && !t.face.empty()) {
        if (HFONT made = createPointFont(t.face.c_str(), t.pointSize, FW_NORMAL)) {
            chosen.font = made;
            chosen.owned.reset(made);
        }
    }
    return chosen;
}

// The dialog window's rectangle in screen pixels (for a child, in its parent's client area):
// centred in the work area with DS_CENTER, else relative to the owner's client area unless
// DS_ABSALIGN.
RECT dialogWindowRect(const DialogTemplate& t, DWORD style, DWORD exStyle, SIZE base, HWND owner) {
    RECT r = dialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, base);
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (!(t.style & WS_CHILD)) {
        if (t.style & DS_CENTER) {
            RECT work;
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            r.left = work.left + (work.right - work.left - width) / 2;
            r.top = work.top + (work.bottom - work.top - height) / 2;
        } else if (owner != nullptr && !(t.style & DS_ABSALIGN)) {
            POINT origin{0, 0};
            ClientToScreen(owner, &origin);
            r.left += origin.x;
            r.top += origin.y;
        }
    }
    return {r.left, r.top, r.left + width, r.top + height};
}

// The dialog's window, bound to its procedure from its first message on, with its state.
HWND createDialogWindow(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure,
                        TemplateFont& font, SIZE base) {
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD exStyle = t.exStyle | ((t.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    const RECT r = dialogWindowRect(t, style, exStyle, base, owner);
    std::u16string cls = t.cls.isOrdinal() || t.cls.empty() ? std::u16string(WC_DIALOG) : t.cls.text;
    creatingProcedure = procedure;
    HWND dialog = CreateWindowExW(exStyle, cls.c_str(), t.caption.c_str(), style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, owner, nullptr, instance, nullptr);
    creatingProcedure = nullptr;
    if (dialog == nullptr) {
        return nullptr;
    }
    SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    std::lock_guard lock(stateLock());
    DialogState& s = states()[dialog];
    s.font = font.font;
    s.ownedFont = std::move(font.owned);
    s.base = base;
    return dialog;
}

// One control of the template; null, with a line on the debug output, when it cannot be made.
HWND createDialogItem(HINSTANCE instance, HWND dialog, const DialogItem& item, SIZE base) {
    RECT ir = dialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
    std::u16string itemClass = item.className();
    // An ordinal text (an icon's resource number) reaches the control as the template has it.
    WORD ordinalText[3] = {0xFFFF, item.text.ordinal, 0};
    LPCWSTR text = item.text.isOrdinal() ? reinterpret_cast<LPCWSTR>(ordinalText) : item.text.text.c_str();
    std::vector<BYTE> data;
    if (!item.data.empty()) {
        // The control gets the creation data behind its length word, as on the device.
        WORD n = static_cast<WORD>(item.data.size() + sizeof(WORD));
        data.resize(n);
        std::memcpy(data.data(), &n, sizeof(WORD));
        std::memcpy(data.data() + sizeof(WORD), item.data.data(), item.data.size());
    }
    HWND control = CreateWindowExW(item.exStyle, itemClass.c_str(), text, item.style | WS_CHILD, ir.left,
                                   ir.top, ir.right - ir.left, ir.bottom - ir.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   data.empty() ? nullptr : data.data());
    if (control == nullptr) {
        std::string name(itemClass.begin(), itemClass.end());
        debugLine("dialog: control " + std::to_string(item.id) + " of class \"" + name +
                  "\" could not be created\n");
    }
    return control;
}

// Creates the template's controls in tab order, each with the dialog's font when the template
// sets one; the first default push button gives the default id. False when one failed.
bool createDialogItems(HINSTANCE instance, HWND dialog, const DialogTemplate& t, HFONT font, SIZE base) {
    for (const DialogItem& item : t.items) {
        HWND control = createDialogItem(instance, dialog, item, base);
        if (control == nullptr) {
            return false;
        }
        // Tab order is z-order: each control goes below the ones before it.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (t.style & DS_SETFONT) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        if (dialogCode(control, nullptr) & DLGC_DEFPUSHBUTTON) {
            std::lock_guard lock(stateLock());
            DialogState& s = states()[dialog];
            if (!s.hasDefaultId) {
                s.defaultId = item.id;
                s.hasDefaultId = true;
            }
        }
    }
    return true;
}

// WM_INITDIALOG, then the dialog shown (if visible or modal) and its first control focused when
// the procedure asked for it. False when the procedure destroyed the dialog.
bool initDialog(HWND dialog, const DialogTemplate& t, LPARAM param, bool modal) {
    HWND first = nextTabItem(dialog, nullptr, false);
    bool setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0;
    if (!IsWindow(dialog)) {
        return false;
    }
    bool ended = withState(dialog, [](DialogState& s) { return s.ended; });
    if (!ended && ((t.style & WS_VISIBLE) || modal)) {
        ShowWindow(dialog, SW_SHOW);
    }
    if (setFocus && first != nullptr && !ended) {
        focusControl(first);
        withState(dialog, [&](DialogState& s) { s.lastFocus = first; });
    }
    return true;
}

} // namespace

HWND createDialog(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                  LPARAM param, bool modal, DWORD addStyle, DWORD removeStyle) {
    TemplateError error;
    // A template given by address has no size of its own; resources are far smaller than this.
    auto parsed = parseDialogTemplate(dialogTemplate, 1 << 20, &error);
    if (!parsed) {
        debugLine("dialog template: " + error.what + " at byte " + std::to_string(error.offset) + "\n");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    registerDialogClass();
    DialogTemplate& t = *parsed;
    t.style = (t.style & ~removeStyle) | addStyle;
    TemplateFont font = templateFont(t); // deleted here unless the dialog's window took it
    const SIZE base = dialogBaseUnits(font.font);
    HWND dialog = createDialogWindow(instance, t, owner, procedure, font, base);
    if (dialog == nullptr) {
        return nullptr;
    }
    if (t.style & DS_SETFONT) {
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
    }
    if (!createDialogItems(instance, dialog, t, font.font, base)) {
        DestroyWindow(dialog);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return initDialog(dialog, t, param, modal) ? dialog : nullptr;
}

INT_PTR runModalDialog(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                       LPARAM param) {
    HWND top = topLevelOf(owner);
    // Remembered, so that an owner that was already disabled, for instance by an outer modal
    // dialog, is not enabled here.
    bool disabled = top != nullptr && IsWindowEnabled(top);
    if (disabled) {
        EnableWindow(top, FALSE);
    }
    HWND dialog = createDialog(instance, dialogTemplate, top, procedure, param, true);
    if (dialog == nullptr) {
        if (disabled) {
            EnableWindow(top, TRUE);
        }
        return -1;
    }
    for (;;) {
        // Tested before waiting, so a dialog ended during WM_INITDIALOG never enters GetMessageW.
        bool ended = withState(dialog, [](DialogState& s) { return s.ended; });
        if (ended || !IsWindow(dialog)) {
            break;
        }
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // WM_QUIT also concerns the loop outside, so it is posted again before this one stops.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!isDialogMessage(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Read before DestroyWindow, whose WM_NCDESTROY erases the state. A dialog that destroyed
    // itself has none left and yields 0.
    INT_PTR result = withState(dialog, [](DialogState& s) { return s.result; });
    // The owner comes back before the dialog goes, so that it is activated in its place.
    if (disabled && IsWindow(top)) {
        EnableWindow(top, TRUE);
    }
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    if (top != nullptr && IsWindow(top)) {
        SetActiveWindow(top);
    }
    return result;
}

// Records the result and hides the window but does not destroy it, so a modeless dialog remains
// for its creator to destroy. False if the window is no dialog.
bool endDialog(HWND dialog, INT_PTR result) {
    if (!isDialog(dialog)) {
        return false;
    }
    withState(dialog, [&](DialogState& s) {
        s.ended = true;
        s.result = result;
    });
    ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop blocked in GetMessageW, so that it sees the ended mark.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return true;
}

SIZE baseUnitsOf(HWND dialog) {
    {
        std::lock_guard lock(stateLock());
        auto it = states().find(dialog);
        if (it != states().end()) {
            return it->second.base;
        }
    }
    return dialogBaseUnits(shellFont());
}

// Handles a message for the dialog or its descendants, by acting on a navigation key or
// dispatching it, and returns true; false means that the message belongs elsewhere and the caller
// must dispatch it.
bool isDialogMessage(HWND dialog, MSG& msg) {
    if (msg.hwnd == nullptr || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) {
        return false;
    }
    if (msg.message == WM_KEYDOWN) {
        // The control may claim the key: DLGC_WANTMESSAGE overrides all of the handling below,
        // DLGC_WANTTAB and DLGC_WANTARROWS only their own keys.
        UINT code = dialogCode(msg.hwnd, &msg);
        bool wantsAll = (code & DLGC_WANTMESSAGE) != 0;
        switch (msg.wParam) {
        case VK_TAB:
            if (!wantsAll && !(code & DLGC_WANTTAB)) {
                bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                focusControl(nextTabItem(dialog, GetFocus(), back));
                return true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!wantsAll && !(code & DLGC_WANTARROWS)) {
                bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
                HWND next = nextGroupItem(dialog, GetFocus(), back);
                if (next != nullptr && next != GetFocus()) {
                    focusControl(next);
                    // Moving onto a radio button with the arrows also chooses it.
                    if (dialogCode(next, nullptr) & DLGC_RADIOBUTTON) {
                        SendMessageW(next, BM_CLICK, 0, 0);
                    }
                }
                return true;
            }
            break;
        case VK_RETURN:
            if (!wantsAll) {
                command(dialog, defaultCommand(dialog));
                return true;
            }
            break;
        case VK_ESCAPE:
            if (!wantsAll) {
                command(dialog, IDCANCEL);
                return true;
            }
            break;
        default:
            break;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

} // namespace user

using namespace user;

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The slot is empty until now; filling it here lets the procedure see WM_NCCREATE and
    // everything after it.
    if (message == WM_NCCREATE && creatingProcedure != nullptr) {
        SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(creatingProcedure));
    }
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
    if (procedure != nullptr) {
        // Cleared so that a result left by an earlier message is not returned for this one.
        SetWindowLongW(dialog, DWL_MSGRESULT, 0);
        BOOL handled = procedure(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog, and its window data went with it.
        if (!IsWindow(dialog)) {
            return 0;
        }
        if (handled) {
            LONG_PTR result = GetWindowLongW(dialog, DWL_MSGRESULT);
            // A BOOL cannot carry a brush on this host: a procedure may answer through
            // DWL_MSGRESULT instead.
            if (answersDirectly(message) && result == 0) {
                return handled;
            }
            return result;
        }
    }
    return defaultHandling(dialog, message, wParam, lParam);
}
