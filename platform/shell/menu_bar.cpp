/*
 * Implements a menu bar as a popup window of its own, whose buttons open submenus, toggle, or post
 * WM_COMMAND to the owner. createMenuBar() builds the buttons, has MenuBar::create() make the
 * window and then leaves the object to that window, which deletes it at WM_NCDESTROY. The owner's
 * procedure is wrapped so that the bar is destroyed with it. Messages pass through procedure(),
 * handle() and the map in processMessage(). buttons_ and rects_ run in parallel, one index for
 * both; a press and its release are joined by pressed_, tipShown_ and the mouse capture.
 */
#include "shell/menu_bar.h"
#include "user/automation_dump.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "aygshell.h"
#include "user/dialog_font.h"
#include "user/window_class.h"
#include "wingdi.h"
#include "winlib/gdi.h"

namespace shell {

namespace {

constexpr const WCHAR* kClassName = u"menu_worker";
constexpr const WCHAR* kTipClassName = u"tooltips_class32";

// Owners and their bars; the owner's procedure is wrapped so that the bar goes with it.
struct Served {
    HWND bar;
    // The procedure the owner had before it was wrapped; messages are passed on to it.
    WNDPROC previous;
};
std::mutex& servedLock() {
    static std::mutex m;
    return m;
}
std::map<HWND, Served>& served() {
    static std::map<HWND, Served> s;
    return s;
}

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Served s{};
    {
        std::lock_guard lock(servedLock());
        auto it = served().find(window);
        if (it == served().end()) {
            return DefWindowProcW(window, message, wParam, lParam);
        }
        // Copied so that DestroyWindow and the previous procedure run after the lock is released:
        // both can lead back here or to menuBarOf(), and std::mutex is not recursive.
        s = it->second;
        // The entry has to last until WM_NCDESTROY, the window's last message, because the
        // messages before it still need the previous procedure. Erasing it then keeps a reused
        // handle from finding it.
        if (message == WM_NCDESTROY) {
            served().erase(it);
        }
    }
    if (message == WM_DESTROY && IsWindow(s.bar)) {
        DestroyWindow(s.bar);
    }
    return CallWindowProcW(s.previous, window, message, wParam, lParam);
}

void serve(HWND owner, HWND bar) {
    std::lock_guard lock(servedLock());
    auto it = served().find(owner);
    if (it != served().end()) {
        // An owner already wrapped only gets its bar replaced. Wrapping it again would record
        // ownerProcedure as its own previous procedure, and each message would recurse without
        // end.
        it->second.bar = bar;
        return;
    }
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongW(owner, GWL_WNDPROC));
    // The entry comes before the swap: without one, ownerProcedure goes to DefWindowProcW and
    // bypasses the owner's own handling.
    served()[owner] = Served{bar, previous};
    SetWindowLongW(owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ownerProcedure));
}

LRESULT CALLBACK tipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        const winlib::PaintDC paint(window);
        const HDC dc = paint.get();
        RECT r;
        GetClientRect(window, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The tip's text is its window text, of which at most 127 characters are drawn.
        WCHAR text[128];
        int n = GetWindowTextW(window, text, 128);
        const winlib::SelectedObject font(dc, user::shellFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        DrawTextW(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return 0;
    }
    // lParam points to the std::u16string that collects the dump; the tip appends its line to it.
    if (message == user::automationDumpMessage() && lParam != 0) {
        WCHAR text[128];
        GetWindowTextW(window, text, 128);
        *reinterpret_cast<std::u16string*>(lParam) += u"tooltip \"" + std::u16string(text) + u"\"\n";
        return 0;
    }
    if (message == WM_MOUSEACTIVATE) {
        // A tap on the tip must not take the activation from the program's window.
        return MA_NOACTIVATE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClasses() {
    // Runs once, on the first call; a failure is remembered too and not tried again.
    static const bool done = [] {
        WNDCLASSW wc{};
        wc.style = CS_GLOBALCLASS;
        // The bar's class starts with default handling. create() puts MenuBar::procedure in its
        // place once the window has its object.
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            return DefWindowProcW(w, m, wp, lp);
        };
        wc.lpszClassName = kClassName;
        bool ok = user::registerClass(wc) != 0;
        wc.lpfnWndProc = tipProcedure;
        wc.lpszClassName = kTipClassName;
        return ok && user::registerClass(wc) != 0;
    }();
    return done;
}

bool inGroup(const MenuBarButton& b) {
    // TBSTYLE_CHECKGROUP is made of the check and the group bit, so both must be set; testing for
    // a nonzero result would also accept a plain check button.
    return (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
}

} // namespace

MenuBar::MenuBar(HWND owner, std::vector<MenuBarButton> buttons, HMENU menu)
    : owner_(owner), buttons_(std::move(buttons)), menu_(menu) {}

// The menu belongs to the bar from construction on, so it is also destroyed when create() fails
// and the object is dropped.
MenuBar::~MenuBar() {
    hideTip();
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
    }
}

MenuBar* MenuBar::of(HWND window) {
    // Holds 15 characters and the terminator. A longer class name is cut to 15 and so cannot equal
    // the bar's, which has 11.
    WCHAR name[16];
    if (GetClassNameW(window, name, 16) == 0 || std::u16string(name) != kClassName) {
        return nullptr;
    }
    return reinterpret_cast<MenuBar*>(GetWindowLongW(window, GWL_USERDATA));
}

HWND MenuBar::create(bool hidden) {
    if (!registerClasses()) {
        return nullptr;
    }
    int width = GetSystemMetrics(SM_CXSCREEN);
    int bottom = GetSystemMetrics(SM_CYSCREEN);
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, bottom - kMenuBarHeight, width,
                              kMenuBarHeight, owner_, nullptr, nullptr, nullptr);
    if (window_ == nullptr) {
        return nullptr;
    }
    // The object is stored before the procedure that looks it up is installed. Before this point
    // no window refers to the object, so a failed creation leaves it with the caller.
    SetWindowLongW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuBar::procedure));
    // Measuring text needs the window's DC, so the layout has to wait until the window exists.
    layOut();
    if (!hidden) {
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    return window_;
}

int MenuBar::addImages(HIMAGELIST images) {
    // Replaces the list instead of adding to it: the buttons' image numbers count from the start
    // of the list given last.
    images_.reset(images);
    layOut();
    InvalidateRect(window_, nullptr, TRUE);
    return 0;
}

// Measures each button, separators and hidden ones included, because rects_ is indexed by button
// number everywhere else. The font must be the one paint() selects, or labels would not fit their
// rectangles.
void MenuBar::layOut() {
    std::vector<BarButtonMetrics> metrics;
    {
        const winlib::ClientDC dc(window_);
        const winlib::SelectedObject font(dc.get(), user::shellFont());
        for (const auto& b : buttons_) {
            BarButtonMetrics m;
            m.separator = (b.style & TBSTYLE_SEP) != 0;
            m.image = b.image >= 0;
            if (!b.label.empty()) {
                SIZE s{};
                GetTextExtentPoint32W(dc.get(), b.label.c_str(), static_cast<int>(b.label.size()), &s);
                m.textWidth = s.cx;
            }
            metrics.push_back(m);
        }
    }
    rects_ = layoutMenuBar(metrics);
}

// Gives the first button with this command, or -1. Separators are passed over, so a command number
// they carry is not found.
int MenuBar::indexOf(UINT command) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].command == command && !(buttons_[i].style & TBSTYLE_SEP)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Finds disabled buttons as well; press() is what refuses them. The index it returns is valid for
// both buttons_ and rects_.
int MenuBar::buttonAt(POINT p) const {
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const MenuBarButton& b = buttons_[i];
        if (!(b.style & TBSTYLE_SEP) && !(b.state & TBSTATE_HIDDEN) && PtInRect(&rects_[i], p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Changes the state only and posts no command. The index must be valid. Switching a group button
// off leaves its neighbours alone, so a group can end up with none checked.
void MenuBar::check(int index, bool on) {
    MenuBarButton& b = buttons_[static_cast<std::size_t>(index)];
    if (on && inGroup(b)) {
        // The group is the run of check-group buttons around this one.
        int first = index;
        while (first > 0 && inGroup(buttons_[static_cast<std::size_t>(first - 1)])) {
            --first;
        }
        // Clears the whole run, this button included, which is why its own bit is set afterwards.
        // With A and B in a group, then a separator without the group style, then C, checking B
        // clears A and B and does not reach C.
        for (int i = first;
             i < static_cast<int>(buttons_.size()) && inGroup(buttons_[static_cast<std::size_t>(i)]); ++i) {
            buttons_[static_cast<std::size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
        }
    }
    if (on) {
        b.state |= TBSTATE_CHECKED;
    } else {
        b.state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void MenuBar::showTip(int index) {
    hideTip();
    const MenuBarButton& b = buttons_[static_cast<std::size_t>(index)];
    SIZE s{};
    {
        const winlib::ClientDC dc(window_);
        const winlib::SelectedObject font(dc.get(), user::shellFont());
        GetTextExtentPoint32W(dc.get(), b.tip.c_str(), static_cast<int>(b.tip.size()), &s);
    }
    RECT r = rects_[static_cast<std::size_t>(index)];
    POINT origin{r.left, 0};
    ClientToScreen(window_, &origin);
    int width = s.cx + 8;
    // Keeps the tip on the screen: at a screen width of 240, a tip 80 wide for a button at 200
    // moves to 160. The inner max keeps clamp's upper bound from falling below 0 when the tip is
    // wider than the screen.
    int left = std::clamp(static_cast<int>(origin.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    // The tip is s.cy + 4 high and starts s.cy + 6 above the bar, which leaves a gap of 2 pixels.
    tipWindow_ =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTipClassName, b.tip.c_str(), WS_POPUP, left,
                        origin.y - s.cy - 6, width, s.cy + 4, window_, nullptr, nullptr, nullptr);
    if (tipWindow_ != nullptr) {
        SetWindowPos(tipWindow_, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        tipShown_ = index;
    }
}

void MenuBar::hideTip() {
    // The tip is owned by the bar's window and may have been destroyed with it by the time the
    // destructor gets here.
    if (tipWindow_ != nullptr && IsWindow(tipWindow_)) {
        DestroyWindow(tipWindow_);
    }
    tipWindow_ = nullptr;
    tipShown_ = -1;
}

// Handles the stylus going down on a button found by buttonAt(). It ends in one of three ways: a
// held stylus shows the tip, a drop-down button runs its menu to the end, and any other button
// waits for release().
void MenuBar::press(int index, POINT client) {
    MenuBarButton& b = buttons_[static_cast<std::size_t>(index)];
    if (!(b.state & TBSTATE_ENABLED)) {
        return;
    }
    if (!b.tip.empty()) {
        SHRGINFO gesture{sizeof(gesture), window_, client, SHRG_RETURNCMD};
        // The gesture call returns once it is known whether the stylus is being held. pressed_ is
        // not set on this path, so lifting the stylus closes the tip and runs no command; the
        // capture brings that lift here even from outside the bar.
        if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
            showTip(index);
            SetCapture(window_);
            return;
        }
    }
    pressed_ = index;
    InvalidateRect(window_, nullptr, TRUE);
    // Paints the pressed look at once, as the popup menu below does not return until it is closed.
    UpdateWindow(window_);
    // A drop-down button on a bar without a menu falls through and acts as an ordinary button.
    if ((b.style & TBSTYLE_DROPDOWN) && menu_ != nullptr) {
        HMENU popup = GetSubMenu(menu_, b.popup);
        if (popup != nullptr) {
            RECT r = rects_[static_cast<std::size_t>(index)];
            POINT at{r.left, 0};
            ClientToScreen(window_, &at);
            // The menu opens upwards from the bar's top edge, and its commands go to the owner,
            // not to the bar.
            TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, at.x, at.y, owner_, nullptr);
        }
        // The menu is closed by now and no capture was taken, so no release will come to clear
        // this.
        pressed_ = -1;
        InvalidateRect(window_, nullptr, TRUE);
        return;
    }
    SetCapture(window_);
}

void MenuBar::release(POINT client) {
    // Releasing the capture sends WM_CAPTURECHANGED, which forgets the pressed button.
    int index = pressed_;
    pressed_ = -1;
    if (GetCapture() == window_) {
        ReleaseCapture();
    }
    if (tipShown_ >= 0) {
        hideTip();
        return;
    }
    InvalidateRect(window_, nullptr, TRUE);
    // Nothing happens if the stylus slid off the button, or if index is -1 because no button was
    // pressed or the capture was lost in between.
    if (index < 0 || buttonAt(client) != index) {
        return;
    }
    if (!IsWindowEnabled(owner_)) {
        return; // a modal box came up while the button was held
    }
    MenuBarButton& b = buttons_[static_cast<std::size_t>(index)];
    // A tapped group button ends up checked even if it was so before, while a plain check button
    // toggles. The state changes before the command is posted, so an owner that asks for it sees
    // the new one.
    if (inGroup(b)) {
        check(index, true);
    } else if (b.style & TBSTYLE_CHECK) {
        check(index, !(b.state & TBSTATE_CHECKED));
    }
    PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(b.command, 0), 0);
}

void MenuBar::paint(HDC dc) {
    RECT whole;
    GetClientRect(window_, &whole);
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    RECT line{whole.left, 0, whole.right, 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    const winlib::SelectedObject font(dc, user::shellFont());
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const MenuBarButton& b = buttons_[i];
        RECT r = rects_[i];
        if ((b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN)) {
            continue;
        }
        // Highlighted either while the stylus holds it or because its state says checked or
        // pressed.
        bool down = static_cast<int>(i) == pressed_ || (b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED));
        if (down) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        bool enabled = (b.state & TBSTATE_ENABLED) != 0;
        int x = r.left;
        // As long as there is no image list, a button with an image number is drawn as text only.
        if (b.image >= 0 && images_.get() != nullptr) {
            ImageList_Draw(images_.get(), b.image, dc, x + kBarImagePadding,
                           r.top + (r.bottom - r.top - kBarImageSize) / 2, ILD_TRANSPARENT);
            x += kBarImagePadding + kBarImageSize;
        } else if (!b.label.empty()) {
            x += kBarTextPadding;
        }
        if (!b.label.empty()) {
            SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                                      : GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
            RECT t{x, r.top, r.right, r.bottom};
            DrawTextW(dc, b.label.c_str(), static_cast<int>(b.label.size()), &t,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

// Writes one line for each button, with attributes only where they apply and the rectangle in
// screen coordinates. Hidden buttons are listed and marked, although they are not drawn.
void MenuBar::dump(std::u16string& out) const {
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const MenuBarButton& b = buttons_[i];
        if (b.style & TBSTYLE_SEP) {
            out += u"separator\n";
            continue;
        }
        std::u16string line = u"button " + user::dumpNumber(b.command);
        if (!b.label.empty()) {
            line += u" \"" + b.label + u"\"";
        }
        if (b.image >= 0) {
            line += u" image=" + user::dumpNumber(b.image);
        }
        if (b.style & TBSTYLE_DROPDOWN) {
            line += u" dropdown";
        }
        if (b.state & TBSTATE_CHECKED) {
            line += u" checked";
        }
        if (!(b.state & TBSTATE_ENABLED)) {
            line += u" disabled";
        }
        if (b.state & TBSTATE_HIDDEN) {
            line += u" hidden";
        }
        RECT r = rects_[i];
        OffsetRect(&r, origin.x, origin.y);
        line += u" at " + user::dumpNumber(r.left) + u"," + user::dumpNumber(r.top) + u"," +
                user::dumpNumber(r.right) + u"," + user::dumpNumber(r.bottom);
        out += line + u"\n";
    }
}

LRESULT CALLBACK MenuBar::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MenuBar*>(GetWindowLongW(window, GWL_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // Cleared before the delete, so that a message arriving during the default handling below
        // finds no object and gets default handling as well.
        SetWindowLongW(window, GWL_USERDATA, 0);
        delete self;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT MenuBar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == user::automationDumpMessage() && lParam != 0) {
        dump(*reinterpret_cast<std::u16string*>(lParam));
        return 0;
    }
    winlib::Message m{window_, message, wParam, lParam};
    // Messages the map does not take get default handling.
    return processMessage(m) ? m.result : DefWindowProcW(window_, message, wParam, lParam);
}

bool MenuBar::processMessage(winlib::Message& m) {
    using B = MenuBar;
    // WM_ERASEBKGND answers 1 because paint() fills the whole client area itself. Where several
    // messages share a handler, it tells them apart by the message number.
    static constexpr winlib::MessageMap map{
        winlib::on(WM_PAINT, &B::onPaint),
        winlib::on(WM_ERASEBKGND, [](B&, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }),
        winlib::on(WM_MOUSEACTIVATE, [](B&, UINT, WPARAM, LPARAM) -> LRESULT { return MA_NOACTIVATE; }),
        // The bar is part of its window: closing it closes the window.
        winlib::on(WM_CLOSE, [](B& b, UINT, WPARAM, LPARAM) { PostMessageW(b.owner_, WM_CLOSE, 0, 0); }),
        winlib::on(WM_LBUTTONDOWN, &B::onLButtonDown),
        winlib::on(WM_LBUTTONUP,
                   [](B& b, UINT, WPARAM, LPARAM lParam) {
                       // Read as signed: under capture the stylus can be left of or above the bar,
                       // and 0xFFFB has to mean -5, not 65531.
                       b.release({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
                   }),
        winlib::on(WM_CAPTURECHANGED, &B::onCaptureChanged),
        winlib::on(TB_ENABLEBUTTON, &B::onSetStateBit),
        winlib::on(TB_PRESSBUTTON, &B::onSetStateBit),
        winlib::on(TB_HIDEBUTTON, &B::onSetStateBit),
        winlib::on(TB_CHECKBUTTON, &B::onCheckButton),
        winlib::on(TB_ISBUTTONENABLED, &B::onIsButton),
        winlib::on(TB_ISBUTTONCHECKED, &B::onIsButton),
        winlib::on(TB_ISBUTTONPRESSED, &B::onIsButton),
        winlib::on(TB_GETSTATE,
                   [](B& b, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       const MenuBarButton* button = b.byCommand(wParam);
                       // -1 marks an unknown command, since 0 is a possible state.
                       return button != nullptr ? button->state : -1;
                   }),
        winlib::on(TB_SETSTATE, &B::onSetState),
        winlib::on(TB_BUTTONCOUNT,
                   [](B& b, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(b.buttons_.size()); }),
        winlib::on(TB_COMMANDTOINDEX,
                   [](B& b, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       return b.indexOf(static_cast<UINT>(wParam));
                   }),
        winlib::on(TB_GETITEMRECT, &B::onGetItemRect),
        winlib::on(TB_SETTOOLTIPS, &B::onSetToolTips),
        winlib::on(SHCMBM_GETMENU,
                   [](B& b, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(b.menu_); }),
        winlib::on(SHCMBM_GETSUBMENU, &B::onGetSubMenu),
    };
    return map.dispatch(*this, m);
}

// The pointer leads into buttons_ and holds as long as that vector is not resized. Whoever changes
// the state through it must also invalidate the window.
MenuBarButton* MenuBar::byCommand(WPARAM command) {
    const int i = indexOf(static_cast<UINT>(command));
    return i >= 0 ? &buttons_[static_cast<std::size_t>(i)] : nullptr;
}

LRESULT MenuBar::onPaint(UINT, WPARAM, LPARAM) {
    const winlib::PaintDC dc(window_);
    paint(dc.get());
    return 0;
}

LRESULT MenuBar::onLButtonDown(UINT, WPARAM, LPARAM lParam) {
    // The bar is a window of its own, so a modal box that disables its frame does not disable it;
    // it is still part of that frame and does nothing while the frame is disabled.
    if (!IsWindowEnabled(owner_)) {
        return 0;
    }
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    int i = buttonAt(p);
    if (i >= 0) {
        press(i, p);
    }
    return 0;
}

LRESULT MenuBar::onCaptureChanged(UINT, WPARAM, LPARAM) {
    // Another window taking the capture cancels the press. When release() gives the capture up
    // itself, pressed_ is already -1 and nothing is done here.
    if (pressed_ >= 0) {
        pressed_ = -1;
        InvalidateRect(window_, nullptr, TRUE);
    }
    return 0;
}

LRESULT MenuBar::onSetStateBit(UINT message, WPARAM wParam, LPARAM lParam) {
    const BYTE bit = message == TB_ENABLEBUTTON  ? TBSTATE_ENABLED
                     : message == TB_PRESSBUTTON ? TBSTATE_PRESSED
                                                 : TBSTATE_HIDDEN;
    const bool on = LOWORD(lParam) != 0;
    MenuBarButton* b = byCommand(wParam);
    if (b == nullptr) {
        return FALSE;
    }
    // The rectangles are not laid out again, so a hidden button leaves its room empty and the
    // others stay where they are.
    b->state = on ? (b->state | bit) : (b->state & static_cast<BYTE>(~bit));
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT MenuBar::onCheckButton(UINT, WPARAM wParam, LPARAM lParam) {
    int i = indexOf(static_cast<UINT>(wParam));
    if (i < 0) {
        return FALSE;
    }
    // Follows the group rule of check(), so checking one button here unchecks the rest of its
    // group.
    check(i, LOWORD(lParam) != 0);
    return TRUE;
}

LRESULT MenuBar::onIsButton(UINT message, WPARAM wParam, LPARAM) {
    const MenuBarButton* b = byCommand(wParam);
    BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
               : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                                               : TBSTATE_PRESSED;
    // An unknown command gives 0, the same answer as a bit that is not set.
    return b != nullptr ? ((b->state & bit) != 0) : 0;
}

LRESULT MenuBar::onSetState(UINT, WPARAM wParam, LPARAM lParam) {
    MenuBarButton* b = byCommand(wParam);
    if (b == nullptr) {
        return FALSE;
    }
    // Replaces the whole state: bits left out are cleared, so TBSTATE_CHECKED alone also disables
    // the button. Group neighbours are not touched.
    b->state = static_cast<BYTE>(LOWORD(lParam));
    InvalidateRect(window_, nullptr, TRUE);
    return TRUE;
}

LRESULT MenuBar::onGetItemRect(UINT, WPARAM wParam, LPARAM lParam) {
    auto* out = reinterpret_cast<RECT*>(lParam);
    // wParam is a position here, not a command, and separators count.
    if (out == nullptr || wParam >= rects_.size()) {
        return FALSE;
    }
    *out = rects_[wParam];
    return TRUE;
}

LRESULT MenuBar::onSetToolTips(UINT, WPARAM wParam, LPARAM lParam) {
    // One text a button, separators not counted; a null entry is a button without a tip.
    auto* tips = reinterpret_cast<const WCHAR* const*>(lParam);
    std::size_t n = tips != nullptr ? wParam : 0;
    std::size_t next = 0;
    for (auto& b : buttons_) {
        if (b.style & TBSTYLE_SEP) {
            continue;
        }
        // With buttons A, separator, B and two texts, A gets the first and B the second. Buttons
        // beyond the count lose the tip they had, and a null array clears them all.
        b.tip = next < n && tips[next] != nullptr ? std::u16string(tips[next]) : std::u16string();
        ++next;
    }
    return TRUE;
}

LRESULT MenuBar::onGetSubMenu(UINT, WPARAM, LPARAM lParam) {
    // The command comes in lParam here, unlike in the other button messages.
    int i = indexOf(static_cast<UINT>(lParam));
    if (i < 0 || menu_ == nullptr) {
        return 0;
    }
    return reinterpret_cast<LRESULT>(GetSubMenu(menu_, buttons_[static_cast<std::size_t>(i)].popup));
}

HWND menuBarOf(HWND owner) {
    std::lock_guard lock(servedLock());
    auto it = served().find(owner);
    // The entry outlives a bar destroyed on its own, so the handle is checked before it is given
    // out.
    return it != served().end() && IsWindow(it->second.bar) ? it->second.bar : nullptr;
}

HWND createMenuBar(HWND owner, const MenuBarSpec& spec, HMENU menu, HINSTANCE strings, bool hidden) {
    std::vector<MenuBarButton> buttons;
    for (const auto& s : spec.buttons) {
        MenuBarButton b;
        b.image = s.image;
        b.command = s.command;
        b.state = s.state;
        b.style = s.style;
        b.popup = s.popup;
        if (s.labelString != 0) {
            const WCHAR* text = nullptr;
            // With a buffer length of 0, LoadStringW stores a pointer to the resource text itself.
            // That text need not end in a null, so the label is copied by the returned length.
            int n = LoadStringW(strings, s.labelString, reinterpret_cast<LPWSTR>(&text), 0);
            if (n > 0 && text != nullptr) {
                b.label.assign(text, static_cast<std::size_t>(n));
            }
        }
        buttons.push_back(std::move(b));
    }
    // The bar takes over the menu here; the caller must not destroy it, even when null is
    // returned.
    auto bar = std::make_unique<MenuBar>(owner, std::move(buttons), menu);
    HWND window = bar->create(hidden);
    if (window == nullptr) {
        return nullptr;
    }
    bar.release(); // the window owns it now and frees it at WM_NCDESTROY
    // The old bar goes only once the new one exists, so a failure leaves it in place. It must be
    // looked up before serve() overwrites the entry.
    if (HWND old = menuBarOf(owner)) {
        DestroyWindow(old);
    }
    serve(owner, window);
    return window;
}

} // namespace shell
