/*
 * Shows popup menus and runs the modal loop that picks an item from them. Each PopupMenuWindow
 * measures one menu, creates a topmost window for it and paints it, while Tracker keeps the chain
 * of open levels and turns stylus and key messages into highlighting, sub-menus and a choice.
 * trackPopupMenu pumps messages into the Tracker until it is done, then closes the levels and
 * returns the chosen id, or 0 when nothing was chosen. A window finds its object through
 * GWL_USERDATA, so the object must stay at one address while its window lives.
 */
#include "user/popup_menu_window.h"
#include "user/automation_dump.h"

#include <string>

#include "user/dialog_font.h"
#include "user/menu.h"
#include "user/window_class.h"
#include "wingdi.h"
#include "winlib/gdi.h"

namespace user {

namespace {

constexpr const WCHAR* kClassName = u"#32768";

std::u16string quoted(const std::u16string& text) {
    return u"\"" + text + u"\"";
}

RECT screenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

} // namespace

// Only stores its arguments. create must succeed before the methods that use the window or the
// layout mean anything.
PopupMenuWindow::PopupMenuWindow(HMENU menu, int index) : menu_(menu), index_(index) {}

PopupMenuWindow::~PopupMenuWindow() {
    // The window may already be gone, as destroying an owner also destroys the popups it owns.
    if (window_ != nullptr && IsWindow(window_)) {
        // Cleared first, so that messages sent during the destruction no longer reach this
        // half-destroyed object.
        SetWindowLongW(window_, GWL_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool PopupMenuWindow::create(HWND owner) {
    Menu* menu = findMenu(menu_);
    if (menu == nullptr) {
        return false;
    }
    // The class is registered once, on the first call, and the result is remembered: after a
    // failure every later create returns false as well.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = &PopupMenuWindow::procedure;
        wc.lpszClassName = kClassName;
        return registerClass(wc) != 0;
    }();
    if (!registered) {
        return false;
    }
    TEXTMETRICW tm{};
    std::vector<MenuItemMetrics> metrics;
    {
        // The menu's own window does not exist yet and needs the measurements for its size, so the
        // text is measured on a screen context with the same font that paint selects. The block
        // restores the font before it gives back the context.
        const winlib::ClientDC screen(nullptr);
        const HDC dc = screen.get();
        const winlib::SelectedObject font(dc, shellFont());
        GetTextMetricsW(dc, &tm);
        for (const MenuItem& item : menu->items) {
            MenuItemMetrics m;
            m.separator = item.separator();
            m.startsColumn = item.startsColumn();
            m.barBreak = (item.type & MF_MENUBARBREAK) != 0;
            m.hasSubMenu = item.subMenu != nullptr;
            if (!m.separator && !item.text.empty()) {
                SIZE s{};
                GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &s);
                m.textWidth = s.cx;
            }
            metrics.push_back(m);
        }
    }
    layout_ = layoutMenu(metrics, tm.tmHeight);

    // Created hidden at 0,0 with its final size. The caller reads that size back to work out a
    // position and then calls showAt.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, 0,
                              layout_.size.cx, layout_.size.cy, owner, nullptr, nullptr, nullptr);
    if (window_ == nullptr) {
        return false;
    }
    // Messages that arrive during creation find no object here and get the default handling in
    // procedure.
    SetWindowLongW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void PopupMenuWindow::showAt(const RECT& r) {
    // Shown without activation, so the owner keeps its active state while the menu is open.
    SetWindowPos(window_, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(window_);
}

void PopupMenuWindow::highlight(int item) {
    if (item == highlighted_) {
        return;
    }
    // Only the old and the new row are redrawn. Either may be -1 for no item, which the range
    // check skips.
    for (int i : {highlighted_, item}) {
        if (i >= 0 && i < count()) {
            InvalidateRect(window_, &layout_.items[static_cast<std::size_t>(i)], TRUE);
        }
    }
    highlighted_ = item;
    UpdateWindow(window_);
}

int PopupMenuWindow::itemAt(POINT screen) const {
    POINT p = screen;
    ScreenToClient(window_, &p);
    for (int i = 0; i < count(); ++i) {
        if (PtInRect(&layout_.items[static_cast<std::size_t>(i)], p)) {
            return i;
        }
    }
    return -1;
}

bool PopupMenuWindow::contains(POINT screen) const {
    RECT r;
    GetWindowRect(window_, &r);
    // Tests the whole window with its border, so a point on the border counts as inside although
    // itemAt gives -1 there.
    return PtInRect(&r, screen) != FALSE;
}

RECT PopupMenuWindow::itemOnScreen(int item) const {
    RECT r = layout_.items[static_cast<std::size_t>(item)];
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

int PopupMenuWindow::nextItem(int from, int step) const {
    Menu* menu = findMenu(menu_);
    int n = count();
    if (menu == nullptr || n == 0) {
        return -1;
    }
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        // A start below 0 enters at the near end: item 0 going down, the last item going up.
        // Otherwise the index wraps; with 5 items, 4 and step 1 give 10 % 5 = 0, and 0 and step -1
        // give 4. Adding n keeps the sum from going negative.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        // Only separators are passed over. Grayed items can be highlighted, but choose and
        // openSubMenu refuse them.
        if (!menu->items[static_cast<std::size_t>(i)].separator()) {
            return i;
        }
    }
    return -1;
}

int PopupMenuWindow::itemInColumn(int from, int step) const {
    if (from < 0) {
        return -1;
    }
    const RECT& here = layout_.items[static_cast<std::size_t>(from)];
    Menu* menu = findMenu(menu_);
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < count(); ++i) {
        const RECT& r = layout_.items[static_cast<std::size_t>(i)];
        // Only items lying wholly to one side qualify, which rules out those in the same column.
        bool beside = step > 0 ? r.left >= here.right : r.right <= here.left;
        if (!beside || menu->items[static_cast<std::size_t>(i)].separator()) {
            continue;
        }
        int columnDistance = step > 0 ? r.left - here.right : here.left - r.right;
        // The gap between columns outweighs the height difference. A gap of 2 with rows 18 apart
        // scores 2018, while a gap of 102 in the same row scores 102000, so the nearest column
        // wins and the closest row within it.
        int distance = columnDistance * 1000 + std::abs(static_cast<int>(r.top - here.top));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void PopupMenuWindow::paint(HDC dc) const {
    Menu* menu = findMenu(menu_);
    if (menu == nullptr) {
        return;
    }
    RECT whole{0, 0, layout_.size.cx, layout_.size.cy};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_MENU));
    FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    const winlib::SelectedObject font(dc, shellFont());
    SetBkMode(dc, TRANSPARENT);
    // Separators and bar lines draw with the shadow pen; each item selects its ink over it.
    const winlib::OwnedPen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    const winlib::SelectedObject shadowPen(dc, shadow.get());
    for (int x : layout_.barLines) {
        MoveToEx(dc, x, kMenuBorder + 2, nullptr);
        LineTo(dc, x, layout_.size.cy - kMenuBorder - 2);
    }
    for (int i = 0; i < count(); ++i) {
        const MenuItem& item = menu->items[static_cast<std::size_t>(i)];
        RECT r = layout_.items[static_cast<std::size_t>(i)];
        if (item.separator()) {
            int y = (r.top + r.bottom) / 2;
            MoveToEx(dc, r.left + 2, y, nullptr);
            LineTo(dc, r.right - 2, y);
            continue;
        }
        bool lit = i == highlighted_;
        if (lit) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        COLORREF ink = item.grayed() ? GetSysColor(COLOR_GRAYTEXT)
                                     : GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetTextColor(dc, ink);
        // The pen and brush are declared before the objects that select them, so they are
        // destroyed after the context has its former ones back.
        const winlib::OwnedBrush inkBrush(CreateSolidBrush(ink));
        const winlib::OwnedPen inkPen(CreatePen(PS_SOLID, 1, ink));
        const winlib::SelectedObject pen(dc, inkPen.get());
        const winlib::SelectedObject brush(dc, inkBrush.get());
        int cy = (r.top + r.bottom) / 2;
        if (item.checked() && (item.type & MFT_RADIOCHECK)) {
            // The radio mark is an ellipse in a box 6 wide and 6 high, filled with the item's ink
            // brush.
            Ellipse(dc, r.left + 5, cy - 3, r.left + 11, cy + 3);
        } else if (item.checked()) {
            POINT tick[] = {{r.left + 4, cy}, {r.left + 6, cy + 2}, {r.left + 11, cy - 3}};
            Polyline(dc, tick, 3);
            // The tick is drawn a second time one pixel lower, which makes the one-pixel pen look
            // twice as thick.
            for (auto& p : tick) {
                ++p.y;
            }
            Polyline(dc, tick, 3);
        }
        if (item.subMenu != nullptr) {
            // With r.right = 100 and cy = 20 the corners are (91, 16), (91, 24) and (95, 20), a
            // triangle pointing right.
            POINT arrow[] = {{r.right - 9, cy - 4}, {r.right - 9, cy + 4}, {r.right - 5, cy}};
            Polygon(dc, arrow, 3);
        }
        RECT text = r;
        text.left += kMenuCheckMargin;
        text.right -= kMenuTextRight;
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void PopupMenuWindow::dump(std::u16string& out) const {
    Menu* menu = findMenu(menu_);
    if (menu == nullptr) {
        return;
    }
    out += u"menu items=" + user::dumpNumber(static_cast<UINT>(menu->items.size())) + u"\n";
    for (int i = 0; i < count(); ++i) {
        const MenuItem& item = menu->items[static_cast<std::size_t>(i)];
        if (item.separator()) {
            out += u"separator\n";
            continue;
        }
        // Positions are given in screen coordinates, so a reader of the dump can use them without
        // knowing where the menu window is.
        RECT r = itemOnScreen(i);
        std::u16string line = u"item " + user::dumpNumber(item.id) + u" " + quoted(item.text);
        if (item.checked()) {
            line += (item.type & MFT_RADIOCHECK) ? u" radio" : u" checked";
        }
        if (item.grayed()) {
            line += u" grayed";
        }
        if (item.subMenu != nullptr) {
            line += u" submenu";
        }
        if (item.type & MF_MENUBARBREAK) {
            line += u" column";
        }
        if (i == highlighted_) {
            line += u" highlighted";
        }
        line += u" at " + user::dumpNumber(r.left) + u"," + user::dumpNumber(r.top) + u"," +
                user::dumpNumber(r.right) + u"," + user::dumpNumber(r.bottom);
        out += line + u"\n";
    }
}

LRESULT CALLBACK PopupMenuWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null before create has stored the object and after the destructor has cleared it. Messages
    // then go to the switch below.
    auto* self = reinterpret_cast<PopupMenuWindow*>(GetWindowLongW(window, GWL_USERDATA));
    if (self != nullptr) {
        if (message == WM_PAINT) {
            const winlib::PaintDC dc(window);
            self->paint(dc.get());
            return 0;
        }
        // lParam carries the address of the string to append to, so the sender must keep that
        // string alive until the call returns.
        if (message == user::automationDumpMessage() && lParam != 0) {
            self->dump(*reinterpret_cast<std::u16string*>(lParam));
            return 0;
        }
    }
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing, since paint fills the whole window
        // anyway and a separate erase would flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// Tracking.

namespace {

// Holds the state of one tracking session. open must succeed before messages are passed in,
// because the key handling reads the last level without checking that there is one.
class Tracker {
public:
    Tracker(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}

    bool open(HMENU menu, POINT at) {
        auto level = std::make_unique<PopupMenuWindow>(menu, 0);
        if (!level->create(owner_)) {
            return false;
        }
        RECT screen = screenRect();
        RECT r =
            placePopup(SIZE{rectWidth(level->window()), rectHeight(level->window())}, at, flags_, screen);
        level->showAt(r);
        levels_.push_back(std::move(level));
        // The first level holds the capture for the whole session, so stylus messages keep coming
        // even when the point is outside all the menus. Opening a sub-menu does not move it.
        SetCapture(levels_.front()->window());
        return true;
    }

    bool done() const { return done_; }
    UINT chosen() const { return chosen_; }
    bool owns(HWND window) const {
        for (auto& l : levels_) {
            if (l->window() == window) {
                return true;
            }
        }
        return false;
    }

    void cancel() { finish(0); }

    void stylus(const MSG& msg) {
        // The casts to short keep the sign: with the capture held, a point left of the window has
        // a negative x, and 0xFFF6 must be read as -10, not 65526.
        POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        ClientToScreen(msg.hwnd, &p);
        int depth = levelAt(p);
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (depth < 0) {
                cancel();
                return;
            }
            pressed_ = true;
            track(depth, p);
            break;
        case WM_MOUSEMOVE:
            // Moves count only while the stylus is down. A drag that leaves the menus changes
            // nothing, and the last highlight stays.
            if (pressed_ && depth >= 0) {
                track(depth, p);
            }
            break;
        case WM_LBUTTONUP:
            pressed_ = false;
            if (depth >= 0) {
                int item = levels_[static_cast<std::size_t>(depth)]->itemAt(p);
                // Lifting on a separator, a grayed item, the border or an item with a sub-menu
                // chooses nothing, and the menu stays open.
                choose(depth, item);
            }
            break;
        default:
            break;
        }
    }

    void key(const MSG& msg) {
        if (msg.message != WM_KEYDOWN) {
            return;
        }
        // Keys act on the deepest open level. The reference stays valid when a sub-menu is added,
        // since the vector holds pointers to the levels.
        PopupMenuWindow& level = *levels_.back();
        int lit = level.highlighted();
        switch (msg.wParam) {
        case VK_DOWN:
            level.highlight(level.nextItem(lit, 1));
            break;
        case VK_UP:
            level.highlight(level.nextItem(lit, -1));
            break;
        case VK_RIGHT:
            // A sub-menu takes precedence over the column to the right. When one opens, its first
            // item that is not a separator is highlighted.
            if (lit >= 0 && openSubMenu(static_cast<int>(levels_.size()) - 1, lit)) {
                levels_.back()->highlight(levels_.back()->nextItem(-1, 1));
            } else if (int beside = level.itemInColumn(lit, 1); beside >= 0) {
                level.highlight(beside);
            }
            break;
        case VK_LEFT:
            if (int beside = level.itemInColumn(lit, -1); beside >= 0) {
                level.highlight(beside);
            } else if (levels_.size() > 1) {
                // Drops just the deepest level: with 3 levels open, closeBelow(1) leaves 2.
                closeBelow(levels_.size() - 2);
            }
            break;
        case VK_RETURN:
            if (lit >= 0) {
                int depth = static_cast<int>(levels_.size()) - 1;
                if (openSubMenu(depth, lit)) {
                    levels_.back()->highlight(levels_.back()->nextItem(-1, 1));
                } else {
                    // Also reached when a sub-menu did not open, but choose ignores items that
                    // have one, so Return then does nothing.
                    choose(depth, lit);
                }
            }
            break;
        case VK_ESCAPE:
            if (levels_.size() > 1) {
                closeBelow(levels_.size() - 2);
            } else {
                cancel();
            }
            break;
        default:
            break;
        }
    }

    void close() {
        // The capture is released only if a level of this menu holds it, so one that another
        // window has taken is left alone.
        if (GetCapture() != nullptr && owns(GetCapture())) {
            ReleaseCapture();
        }
        // Destroys from the deepest level back to the first.
        while (!levels_.empty()) {
            levels_.pop_back();
        }
    }

private:
    static int rectWidth(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.right - r.left;
    }
    static int rectHeight(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.bottom - r.top;
    }

    int levelAt(POINT p) const {
        // Searched from the deepest level, so where menus overlap, the one opened last gets the
        // point.
        for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
            if (levels_[static_cast<std::size_t>(i)]->contains(p)) {
                return i;
            }
        }
        return -1;
    }

    void track(int depth, POINT p) {
        // Pointing at a level closes whatever is open beyond it; the item under the point then
        // opens its own sub-menu again if it has one.
        closeBelow(static_cast<std::size_t>(depth));
        PopupMenuWindow& level = *levels_[static_cast<std::size_t>(depth)];
        int item = level.itemAt(p);
        Menu* menu = findMenu(level.menu());
        if (item >= 0 && menu != nullptr && menu->items[static_cast<std::size_t>(item)].separator()) {
            item = -1;
        }
        level.highlight(item);
        if (item >= 0) {
            openSubMenu(depth, item);
        }
    }

    void closeBelow(std::size_t depth) {
        while (levels_.size() > depth + 1) {
            levels_.pop_back();
        }
    }

    // Opens the sub-menu of the item, if it has one and is enabled; true when one is open.
    bool openSubMenu(int depth, int item) {
        PopupMenuWindow& level = *levels_[static_cast<std::size_t>(depth)];
        Menu* menu = findMenu(level.menu());
        if (menu == nullptr || item < 0) {
            return false;
        }
        const MenuItem& it = menu->items[static_cast<std::size_t>(item)];
        if (it.subMenu == nullptr || it.grayed()) {
            return false;
        }
        if (levels_.size() > static_cast<std::size_t>(depth) + 1 &&
            levels_[static_cast<std::size_t>(depth) + 1]->menu() == it.subMenu) {
            return true;
        }
        closeBelow(static_cast<std::size_t>(depth));
        // Sent before the sub-menu is measured, so the owner can still change its items and have
        // the layout follow.
        SendMessageW(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(it.subMenu), MAKELPARAM(item, FALSE));
        auto sub = std::make_unique<PopupMenuWindow>(it.subMenu, item);
        if (!sub->create(owner_)) {
            return false;
        }
        // The parent item's screen rectangle is the anchor, so the new level is placed relative to
        // the item that opened it.
        RECT r = placeCascade(SIZE{rectWidth(sub->window()), rectHeight(sub->window())},
                              level.itemOnScreen(item), screenRect());
        sub->showAt(r);
        levels_.push_back(std::move(sub));
        return true;
    }

    void choose(int depth, int item) {
        Menu* menu = findMenu(levels_[static_cast<std::size_t>(depth)]->menu());
        if (menu == nullptr || item < 0) {
            return;
        }
        const MenuItem& it = menu->items[static_cast<std::size_t>(item)];
        if (it.separator() || it.grayed() || it.subMenu != nullptr) {
            return;
        }
        finish(it.id);
    }

    void finish(UINT id) {
        // Only records the result. The levels stay open until the loop in trackPopupMenu sees done
        // and calls close.
        chosen_ = id;
        done_ = true;
    }

    HWND owner_;
    UINT flags_;
    // The first entry is the menu passed to open, and each later one is the sub-menu of an item in
    // the entry before it. The pointers keep each object's address fixed when the vector grows,
    // which matters because the windows store it.
    std::vector<std::unique_ptr<PopupMenuWindow>> levels_;
    // True from a press inside a menu until the stylus is lifted.
    bool pressed_ = false;
    bool done_ = false;
    UINT chosen_ = 0;
};

bool isStylus(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
bool isKey(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

} // namespace

UINT trackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, const RECT*) {
    // The owner may adjust the items now, before open measures them.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    Tracker tracker(owner, flags);
    if (!tracker.open(menu, at)) {
        return 0;
    }
    while (!tracker.done()) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // WM_QUIT has been taken from the queue here, so it is posted again with its exit code
            // for the outer message loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Without its owner the menu has nobody to report to. The message just fetched is dropped,
        // and the result stays 0.
        if (!IsWindow(owner)) {
            break;
        }
        if (isStylus(msg.message)) {
            tracker.stylus(msg);
        } else if (isKey(msg.message)) {
            // Messages in the key range go to the tracker and are not dispatched, so the focused
            // window gets no typing while the menu is open.
            tracker.key(msg);
        } else if (msg.message == WM_CANCELMODE) {
            tracker.cancel();
        } else {
            TranslateMessage(&msg);
            // Everything else is dispatched as usual, including the WM_PAINT of the menu windows
            // themselves.
            DispatchMessageW(&msg);
        }
        if (!tracker.done() && GetCapture() == nullptr) {
            // Someone took the capture away (a window went): the menu closes as on the device.
            tracker.cancel();
        }
    }
    UINT chosen = tracker.chosen();
    tracker.close();
    return chosen;
}

} // namespace user
