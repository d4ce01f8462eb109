/*
 * Shows a message box as a modal dialog without child controls: caption, icon, text and buttons
 * are painted on the dialog itself, and taps and keys are matched against stored rectangles.
 * messageBox fills a state on its stack and passes it to the dialog procedure, which measures and
 * places everything at WM_INITDIALOG, before painting or hit testing can use the layout. A button
 * is known by its index, shared by the button list, the layout's rectangles, the focus and the
 * pressed mark. EndDialog with a button's id ends the modal loop and becomes the caller's answer.
 */
#include "user/message_box.h"
#include "user/automation_dump.h"

#include <algorithm>

#include "user/dialog_font.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"
#include "wingdi.h"
#include "winlib/gdi.h"

namespace user {

// The low four bits choose the set. MB_OK and unknown values share the default, so the list has at
// least one button, which the arrow keys and DM_GETDEFID rely on. The order here is the order
// across the box.
std::vector<MessageBoxButton> messageBoxButtons(UINT type) {
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
        return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default:
        return {{IDOK, u"OK"}};
    }
}

// Returns an index, not an id. A default beyond the last button falls back to the first: MB_YESNO
// with MB_DEFBUTTON3 wants 2, which is not below 2, so Yes gets the focus.
std::size_t messageBoxDefault(UINT type, std::size_t buttons) {
    std::size_t wanted = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    return wanted < buttons ? wanted : 0;
}

// layOut wraps the text at this width and layoutMessageBox places it at the same width; if the two
// differed, lines would break elsewhere than measured and the height would be wrong.
int messageBoxTextWidth(bool icon) {
    return kMessageBoxWidth - 2 * kMessageBoxMargin - (icon ? kMessageBoxIcon + kMessageBoxMargin : 0);
}

// Works downwards from the caption: the body, then the row of buttons, then the total height. The
// icon, text, caption and button rectangles are in client coordinates, while the window rectangle
// is in screen coordinates, centred in the work area.
MessageBoxLayout layoutMessageBox(int textHeight, bool icon, const std::vector<int>& buttonWidths,
                                  const RECT& work) {
    MessageBoxLayout l;
    int top = kMessageBoxCaption + kMessageBoxMargin;
    int left = kMessageBoxMargin;
    if (icon) {
        l.icon = RECT{left, top, left + kMessageBoxIcon, top + kMessageBoxIcon};
        left += kMessageBoxIcon + kMessageBoxMargin;
    }
    int body = std::max(textHeight, icon ? kMessageBoxIcon : 0);
    // A short text sits level with the middle of the icon.
    int textTop = top + (body - textHeight) / 2;
    l.text = RECT{left, textTop, left + messageBoxTextWidth(icon), textTop + textHeight};
    int buttonsTop = top + body + kMessageBoxMargin + 2;
    int total = 0;
    for (int w : buttonWidths) {
        total += w;
    }
    // There is one gap fewer than there are buttons. The empty case is tested first because size()
    // is unsigned and 0 - 1 would wrap to a huge number.
    total += kMessageBoxButtonGap * static_cast<int>(buttonWidths.empty() ? 0 : buttonWidths.size() - 1);
    int x = (kMessageBoxWidth - total) / 2;
    for (int w : buttonWidths) {
        l.buttons.push_back(RECT{x, buttonsTop, x + w, buttonsTop + kMessageBoxButtonHeight});
        x += w + kMessageBoxButtonGap;
    }
    int height = buttonsTop + kMessageBoxButtonHeight + kMessageBoxMargin;
    l.caption = RECT{0, 0, kMessageBoxWidth, kMessageBoxCaption};
    int wx = work.left + (work.right - work.left - kMessageBoxWidth) / 2;
    // The clamp keeps the top of an oversized box in view: for a work area 294 high, a box of 200
    // starts 47 below its top, and one of 400 starts at its top instead of 53 above.
    int wy = work.top + std::max(0, static_cast<int>(work.bottom - work.top) - height) / 2;
    l.window = RECT{wx, wy, wx + kMessageBoxWidth, wy + height};
    return l;
}

namespace {

// Lives on messageBox's stack while the modal loop runs; the window holds just a pointer to it.
// focused must stay a valid index into buttons, and pressed is -1 while no button is held down.
struct MessageBoxState {
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
    std::vector<MessageBoxButton> buttons;
    std::size_t focused = 0;
    int pressed = -1;
    MessageBoxLayout layout;
};

// The names go into the automation dump, and null doubles as the test for a box without an icon,
// so layout, painting and dump agree on whether there is one.
const char16_t* iconName(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND:
        return u"error";
    case MB_ICONQUESTION:
        return u"question";
    case MB_ICONEXCLAMATION:
        return u"warning";
    case MB_ICONASTERISK:
        return u"information";
    default:
        return nullptr;
    }
}

void drawIcon(HDC dc, const RECT& r, UINT type) {
    int cx = (r.left + r.right) / 2;
    const winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    COLORREF fill = (type & 0xF0) == MB_ICONEXCLAMATION ? RGB(0xFF, 0xE0, 0x00)
                    : (type & 0xF0) == MB_ICONHAND      ? RGB(0xE0, 0x20, 0x20)
                                                        : RGB(0x20, 0x60, 0xE0);
    const winlib::OwnedBrush brush(CreateSolidBrush(fill));
    const char16_t* mark = u"i";
    {
        const winlib::SelectedObject selectedPen(dc, pen.get());
        const winlib::SelectedObject selectedBrush(dc, brush.get());
        if ((type & 0xF0) == MB_ICONEXCLAMATION) {
            POINT triangle[] = {{cx, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
            Polygon(dc, triangle, 3);
            mark = u"!";
        } else {
            Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
            mark = (type & 0xF0) == MB_ICONHAND ? u"X" : (type & 0xF0) == MB_ICONQUESTION ? u"?" : u"i";
        }
    }
    const winlib::SelectedObject font(dc, shellFont(true));
    SetTextColor(dc, (type & 0xF0) == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF));
    RECT t = r;
    // The triangle is narrow at the top, so its mark has to sit lower. Centring in a rectangle
    // that starts 8 pixels further down moves the mark down by 4.
    t.top += (type & 0xF0) == MB_ICONEXCLAMATION ? 8 : 0;
    DrawTextW(dc, mark, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void paint(HWND window, HDC dc, const MessageBoxState& s) {
    RECT whole;
    GetClientRect(window, &whole);
    FillRect(dc, &whole, GetSysColorBrush(COLOR_STATIC));
    FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(dc, TRANSPARENT);
    RECT band = s.layout.caption;
    FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
    winlib::SelectedObject font(dc, shellFont(true));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title = band;
    title.left += 4;
    DrawTextW(dc, s.caption.c_str(), static_cast<int>(s.caption.size()), &title,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (iconName(s.type) != nullptr) {
        drawIcon(dc, s.layout.icon, s.type);
    }
    font.select(shellFont());
    // drawIcon leaves its own text colour in the context, so the colour must be set again before
    // the text is drawn.
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    RECT text = s.layout.text;
    // The font, width and word breaking match the measuring call in layOut; change them together,
    // or the text may be cut off or leave a gap.
    DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        RECT b = s.layout.buttons[i];
        // Compared as signed numbers, so that -1 matches no button.
        bool down = static_cast<int>(i) == s.pressed;
        FillRect(dc, &b, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FrameRect(dc, &b, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The focus shows as a second frame one pixel inside the first.
        if (i == s.focused) {
            RECT inner = b;
            InflateRect(&inner, -1, -1);
            FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
        }
        SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        const std::u16string& label = s.buttons[i].label;
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &b,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// Appends to the string without clearing it. Button rectangles are moved from client to screen
// coordinates, so a reader can tap at the positions given.
void dump(const MessageBoxState& s, HWND window, std::u16string& out) {
    out += u"message box \"" + s.caption + u"\"";
    if (const char16_t* icon = iconName(s.type)) {
        out += u" icon=" + std::u16string(icon);
    }
    out += u"\ntext \"" + s.text + u"\"\n";
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        RECT r = s.layout.buttons[i];
        OffsetRect(&r, origin.x, origin.y);
        out += u"button " + user::dumpNumber(s.buttons[i].id) + u" \"" + s.buttons[i].label + u"\"" +
               (i == s.focused ? u" focused" : u"") + u" at " + user::dumpNumber(r.left) + u"," +
               user::dumpNumber(r.top) + u"," + user::dumpNumber(r.right) + u"," +
               user::dumpNumber(r.bottom) + u"\n";
    }
}

// The casts to short keep the sign: with the capture held, the stylus can be left of or above the
// window, and -5 arrives as 0xFFFB, which would otherwise read as 65531.
int buttonAt(const MessageBoxState& s, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (std::size_t i = 0; i < s.layout.buttons.size(); ++i) {
        if (PtInRect(&s.layout.buttons[i], p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool hasButton(const MessageBoxState& s, int id) {
    return std::any_of(s.buttons.begin(), s.buttons.end(), [&](auto& b) { return b.id == id; });
}

// Measures with the window's own context, then moves and sizes the window to fit, replacing the
// size given in the template.
void layOut(HWND window, MessageBoxState& s) {
    bool icon = iconName(s.type) != nullptr;
    RECT measure{0, 0, messageBoxTextWidth(icon), 0};
    std::vector<int> widths;
    {
        const winlib::ClientDC client(window);
        const HDC dc = client.get();
        const winlib::SelectedObject font(dc, shellFont());
        // DT_CALCRECT draws nothing; it extends the rectangle's bottom to the height of the
        // wrapped text.
        DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &measure,
                  DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        for (auto& b : s.buttons) {
            SIZE size{};
            GetTextExtentPoint32W(dc, b.label.c_str(), static_cast<int>(b.label.size()), &size);
            // Short labels still get a button wide enough to tap: a label 12 pixels wide gives 50,
            // one of 40 gives 56.
            widths.push_back(std::max(50, static_cast<int>(size.cx) + 16));
        }
    }
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    s.layout = layoutMessageBox(measure.bottom - measure.top, icon, widths, work);
    const RECT& w = s.layout.window;
    SetWindowPos(window, HWND_TOP, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_NOACTIVATE);
}

BOOL CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<MessageBoxState*>(GetWindowLongW(window, GWL_USERDATA));
    if (message == WM_INITDIALOG) {
        s = reinterpret_cast<MessageBoxState*>(lParam);
        SetWindowLongW(window, GWL_USERDATA, lParam);
        layOut(window, *s);
        // With no controls to take the focus, the dialog takes it itself so that key messages
        // reach this procedure. Returning FALSE tells the dialog manager to leave the focus there.
        SetFocus(window);
        return FALSE;
    }
    // Messages sent during creation can come before WM_INITDIALOG has stored the state; they go to
    // the default handling.
    if (s == nullptr) {
        return FALSE;
    }
    // A dialog procedure's return value says just that the message was handled; the value for the
    // sender goes through DWL_MSGRESULT.
    auto answer = [&](LRESULT value) {
        SetWindowLongW(window, DWL_MSGRESULT, value);
        return TRUE;
    };
    if (message == user::automationDumpMessage() && lParam != 0) {
        dump(*s, window, *reinterpret_cast<std::u16string*>(lParam));
        return TRUE;
    }
    switch (message) {
    case WM_PAINT: {
        const winlib::PaintDC dc(window);
        paint(window, dc.get(), *s);
        return TRUE;
    }
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys to WM_KEYDOWN below, since there are no
        // controls for it to move between.
        return answer(DLGC_WANTARROWS);
    case DM_GETDEFID:
        // Reporting the focused button as the default makes Return send its id as WM_COMMAND.
        return answer(MAKELONG(s->buttons[s->focused].id, DC_HASDEFID));
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN) {
            std::size_t n = s->buttons.size();
            bool back = wParam == VK_LEFT || wParam == VK_UP;
            // Adding n - 1 steps back without an unsigned value going below zero: with three
            // buttons, left from 0 gives (0 + 2) % 3 = 2.
            s->focused = (s->focused + (back ? n - 1 : 1)) % n;
            InvalidateRect(window, nullptr, FALSE);
        }
        return TRUE;
    case WM_LBUTTONDOWN:
        s->pressed = buttonAt(*s, lParam);
        if (s->pressed >= 0) {
            s->focused = static_cast<std::size_t>(s->pressed);
            // The capture brings the lift here even when the stylus has left the window, so the
            // pressed mark is cleared.
            SetCapture(window);
        }
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    case WM_LBUTTONUP: {
        int was = s->pressed;
        s->pressed = -1;
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        InvalidateRect(window, nullptr, FALSE);
        // The lift must fall on the button that took the down; sliding off cancels the tap, though
        // the focus stays on that button.
        if (was >= 0 && buttonAt(*s, lParam) == was) {
            EndDialog(window, s->buttons[static_cast<std::size_t>(was)].id);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDCANCEL && !hasButton(*s, IDCANCEL)) {
            // Escape answers a lone OK; other boxes without Cancel ignore it.
            if (s->buttons.size() == 1 && s->buttons[0].id == IDOK) {
                EndDialog(window, IDOK);
            }
            return TRUE;
        }
        // Ids without a button are swallowed, so a caller does not get an answer the box did not
        // offer.
        if (hasButton(*s, id)) {
            EndDialog(window, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int messageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
    MessageBoxState s;
    s.text = text != nullptr ? text : u"";
    s.caption = caption != nullptr ? caption : u"Error";
    s.type = type;
    s.buttons = messageBoxButtons(type);
    s.focused = messageBoxDefault(type, s.buttons.size());
    DWORD exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    DialogTemplateBuilder frame(WS_POPUP | DS_MODALFRAME, 0, 0, 152, 60, s.caption, 0, u"", exStyle);
    // A box with an icon sounds that icon's beep as it opens.
    if ((type & 0xF0) != 0)
        MessageBeep(type & 0xF0);
    // The state's address can be passed because the call returns after the dialog has ended, while
    // s is still alive.
    INT_PTR result = runModalDialog(nullptr, frame.get(), owner, procedure, reinterpret_cast<LPARAM>(&s));
    // A dialog that could not be created gives -1, which becomes 0, the failure value of
    // MessageBoxW.
    return result < 0 ? 0 : static_cast<int>(result);
}

} // namespace user

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    return user::messageBox(owner, text, caption, type);
}
