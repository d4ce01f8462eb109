#include "controls/button.h"

#include "controls/paint_tools.h"

namespace controls {

namespace {
// The halves are signed: while the mouse is captured it can be left of or above the window, and -5
// would otherwise read as 65531.
POINT pointOf(LPARAM lParam) {
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}
} // namespace

Button::Button(HWND window, const CREATESTRUCTW&) : TextControl(window) {}

bool Button::isCheckable() const {
    switch (type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

// The buffer holds 255 characters and a terminator, so a longer text is cut for display.
std::u16string Button::label() const {
    WCHAR text[256] = {};
    const int length = GetWindowTextW(window(), text, 256);
    std::u16string result(text, static_cast<size_t>(length > 0 ? length : 0));
    // "~~" marks a label meant as the button's tooltip rather than its face.
    if (result.rfind(u"~~", 0) == 0) {
        return {};
    }
    return result;
}

void Button::setPushed(bool pushed) {
    if (pushed != pushed_) {
        pushed_ = pushed;
        redraw(false);
    }
}

void Button::setCheck(UINT check) {
    if (!isCheckable()) {
        return;
    }
    if (check > BST_INDETERMINATE ||
        (check == BST_INDETERMINATE && type() != BS_3STATE && type() != BS_AUTO3STATE)) {
        check = check == BST_INDETERMINATE ? BST_UNCHECKED : BST_CHECKED;
    }
    if (check != check_) {
        check_ = check;
        redraw(false);
    }
}

void Button::uncheckGroupSiblings() {
    // The group runs from the nearest sibling at or before this one with WS_GROUP to the next one.
    const HWND parent = GetParent(window());
    HWND first = window();
    // first follows the walk backwards, so without a WS_GROUP sibling the group starts at the very
    // first one.
    for (HWND w = window(); w != nullptr; w = GetWindow(w, GW_HWNDPREV)) {
        first = w;
        if ((GetWindowLongW(w, GWL_STYLE) & WS_GROUP) != 0) {
            break;
        }
    }
    for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        // The first window may carry WS_GROUP itself, as it opens the group; only a later one ends
        // it.
        if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP) != 0) {
            break;
        }
        if (w != window() && GetParent(w) == parent &&
            (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && Control::of(w) != nullptr) {
            // The sibling clears itself through its own setCheck, which sends no BN_CLICKED, so
            // the parent hears only of the button that was clicked.
            SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Only the automatic styles change their own state; for the others the parent decides after the
// notification. The state is set first, so a parent that asks for it while handling BN_CLICKED
// gets the new value.
void Button::click() {
    switch (type()) {
    case BS_AUTOCHECKBOX:
        setCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate: 0, 1, 2 and back to 0.
        setCheck((check_ + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        setCheck(BST_CHECKED);
        uncheckGroupSiblings();
        break;
    default:
        break;
    }
    command(BN_CLICKED);
}

void Button::paintPush(HDC dc, const RECT& client, const std::u16string& text) {
    // The device's flat look: a black frame, inverted while pressed; a default button's frame is two pixels.
    const COLORREF face = pushed_ ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_WINDOW);
    const COLORREF ink = pushed_ ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_WINDOWTEXT);
    fillSolid(dc, client, face);
    frameSolid(dc, client, GetSysColor(COLOR_WINDOWTEXT));
    if (type() == BS_DEFPUSHBUTTON) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        frameSolid(dc, inner, GetSysColor(COLOR_WINDOWTEXT));
    }
    SetTextColor(dc, IsWindowEnabled(window()) ? ink : GetSysColor(COLOR_GRAYTEXT));
    drawText(dc, text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused_) {
        RECT focus = client;
        // Three pixels in keeps the focus rectangle clear of the two-pixel frame of a default
        // button.
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void Button::paintCheck(HDC dc, const RECT& client, const std::u16string& text) {
    fillSolid(dc, client, GetSysColor(COLOR_WINDOW));
    const int size = 13;
    const int top = (client.bottom - size) / 2;
    const bool leftText = (style() & BS_LEFTTEXT) != 0;
    const int boxLeft = leftText ? client.right - size : 0;
    RECT box{boxLeft, top, boxLeft + size, top + size};
    // A disabled box and its mark are grey like its label.
    const COLORREF ink = inkColour();
    if (isRadio()) {
        const winlib::OwnedBrush white(
            CreateSolidBrush(pushed_ ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW)));
        const winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, ink));
        const winlib::OwnedBrush dot(check_ == BST_CHECKED ? CreateSolidBrush(ink) : nullptr);
        winlib::SelectedObject brush(dc, white.get());
        const winlib::SelectedObject selectedPen(dc, pen.get());
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        if (dot) {
            brush.select(dot.get());
            Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
        }
    } else {
        fillSolid(dc, box, pushed_ ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
        frameSolid(dc, box, ink);
        if (check_ != BST_UNCHECKED) {
            const COLORREF mark = check_ == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : ink;
            for (int i = 0; i < 2; ++i) {
                drawLine(dc, box.left + 3, box.top + 6 + i, box.left + 5, box.top + 8 + i, mark);
                drawLine(dc, box.left + 5, box.top + 8 + i, box.left + 10, box.top + 3 + i, mark);
            }
        }
    }
    RECT label = client;
    if (leftText) {
        label.right = box.left - 4;
    } else {
        label.left = box.right + 4;
    }
    SetTextColor(dc, ink);
    RECT measured = label;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    drawText(dc, text, label, DT_SINGLELINE | DT_VCENTER | (leftText ? DT_RIGHT : DT_LEFT));
    if (focused_) {
        RECT focus{label.left - 1, (client.bottom - measured.bottom + measured.top) / 2 - 1,
                   label.left + (measured.right - measured.left) + 1,
                   (client.bottom + measured.bottom - measured.top) / 2 + 1};
        DrawFocusRect(dc, &focus);
    }
}

void Button::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    if (type() == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(id());
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(window()) ? 0 : ODS_DISABLED);
        item.hwndItem = window();
        item.hDC = dc;
        item.rcItem = client;
        SendMessageW(GetParent(window()), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    SelectObject(dc, fontOr(font()));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string text = label();
    if (type() == BS_GROUPBOX) {
        fillSolid(dc, client, GetSysColor(COLOR_WINDOW));
        const int half = textHeight(dc) / 2;
        RECT frame{client.left, client.top + half, client.right, client.bottom};
        frameSolid(dc, frame, GetSysColor(COLOR_GRAYTEXT));
        RECT caption{8, 0, 8 + textWidth(dc, text) + 4, 2 * half};
        fillSolid(dc, caption, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        caption.left += 2;
        drawText(dc, text, caption, DT_SINGLELINE | DT_VCENTER);
    } else if (isCheckable()) {
        paintCheck(dc, client, text);
    } else {
        paintPush(dc, client, text);
    }
}

bool Button::processMessage(winlib::Message& m) {
    using B = Button;
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_SETTEXT, &B::onDefaultThenRedraw),
        winlib::on(WM_GETDLGCODE, &B::onGetDlgCode),
        winlib::on(WM_LBUTTONDOWN, &B::onLButtonDown),
        winlib::on(WM_LBUTTONDBLCLK, &B::onLButtonDown),
        winlib::on(WM_MOUSEMOVE, &B::onMouseMove),
        winlib::on(WM_LBUTTONUP, &B::onLButtonUp),
        winlib::on(WM_CAPTURECHANGED,
                   [](B& b, UINT, WPARAM, LPARAM) {
                       b.tracking_ = false;
                       b.setPushed(false);
                   }),
        winlib::on(WM_KEYDOWN, &B::onKeyDown),
        winlib::on(WM_KEYUP, &B::onKeyUp),
        winlib::on(WM_SETFOCUS, &B::onSetFocus),
        winlib::on(WM_KILLFOCUS, &B::onKillFocus),
        winlib::on(BM_GETCHECK, [](B& b, UINT, WPARAM, LPARAM) -> LRESULT { return b.check_; }),
        winlib::on(BM_SETCHECK,
                   [](B& b, UINT, WPARAM wParam, LPARAM) { b.setCheck(static_cast<UINT>(wParam)); }),
        winlib::on(BM_GETSTATE,
                   [](B& b, UINT, WPARAM, LPARAM) -> LRESULT {
                       return b.check_ | (b.pushed_ ? BST_PUSHED : 0) | (b.focused_ ? BST_FOCUS : 0);
                   }),
        winlib::on(BM_SETSTATE, [](B& b, UINT, WPARAM wParam, LPARAM) { b.setPushed(wParam != 0); }),
        winlib::on(BM_SETSTYLE, &B::onSetStyle),
        winlib::on(BM_CLICK, [](B& b, UINT, WPARAM, LPARAM) { b.click(); }),
    };
    return map.dispatch(*this, m);
}

LRESULT Button::onGetDlgCode(UINT, WPARAM, LPARAM) {
    switch (type()) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT Button::onLButtonDown(UINT, WPARAM, LPARAM) {
    if (type() == BS_GROUPBOX) {
        return 0;
    }
    SetCapture(window());
    tracking_ = true;
    setPushed(true);
    return 0;
}

LRESULT Button::onMouseMove(UINT, WPARAM, LPARAM lParam) {
    if (tracking_) {
        RECT client{};
        GetClientRect(window(), &client);
        setPushed(PtInRect(&client, pointOf(lParam)) != 0);
    }
    return 0;
}

LRESULT Button::onLButtonUp(UINT, WPARAM, LPARAM) {
    if (!tracking_) {
        return 0;
    }
    tracking_ = false;
    const bool inside = pushed_;
    setPushed(false);
    ReleaseCapture();
    if (inside) {
        click();
    }
    return 0;
}

LRESULT Button::onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (wParam == VK_SPACE) {
        setPushed(true);
    } else {
        handled = false;
    }
    return 0;
}

LRESULT Button::onKeyUp(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (wParam == VK_SPACE && pushed_) {
        setPushed(false);
        click();
    } else {
        handled = false;
    }
    return 0;
}

LRESULT Button::onSetFocus(UINT, WPARAM, LPARAM) {
    focused_ = true;
    redraw(false);
    if ((style() & BS_NOTIFY) != 0) {
        command(BN_SETFOCUS);
    }
    return 0;
}

LRESULT Button::onKillFocus(UINT, WPARAM, LPARAM) {
    focused_ = false;
    if (tracking_) {
        tracking_ = false;
        ReleaseCapture();
    }
    pushed_ = false;
    redraw(false);
    if ((style() & BS_NOTIFY) != 0) {
        command(BN_KILLFOCUS);
    }
    return 0;
}

LRESULT Button::onSetStyle(UINT, WPARAM wParam, LPARAM lParam) {
    const LONG_PTR kept = GetWindowLongW(window(), GWL_STYLE) & ~static_cast<LONG_PTR>(0xFFFF);
    SetWindowLongW(window(), GWL_STYLE, kept | static_cast<LONG_PTR>(LOWORD(wParam)));
    if (LOWORD(lParam) != 0) {
        redraw();
    }
    return 0;
}

// Joins the parts with a semicolon, as in "checked; pushed"; a push button at rest gives an empty
// text.
std::u16string Button::describe() const {
    std::u16string text;
    if (isCheckable()) {
        text = check_ == BST_CHECKED         ? u"checked"
               : check_ == BST_INDETERMINATE ? u"indeterminate"
                                             : u"unchecked";
    }
    if (pushed_) {
        text += text.empty() ? u"pushed" : u"; pushed";
    }
    return text;
}

void registerButtons() {
    for (const WCHAR* name : {u"BUTTON", u"TTBUTTON"}) {
        // Both names get the same behaviour. A size change redraws the whole window, since labels
        // and boxes are placed relative to its edges and centre.
        registerControlClass<Button>(name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    }
}

} // namespace controls

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) {
        return FALSE;
    }
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing button gives 0, the same answer as an unchecked one.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    return button == nullptr ? 0 : static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}

// Both ends of the range count, and ids without a window are skipped. With 10 to 12 and check 11,
// buttons 10 and 12 are cleared; a check outside the range clears them all. The result tells only
// whether some button was found.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    BOOL found = FALSE;
    for (int id = first; id <= last; ++id) {
        const HWND button = GetDlgItem(dialog, id);
        if (button != nullptr) {
            SendMessageW(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
            found = TRUE;
        }
    }
    return found;
}
