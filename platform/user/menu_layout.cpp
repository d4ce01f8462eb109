/*
 * Places a pop-up menu's items in columns, then places the pop-up itself on the screen. layoutMenu
 * works in the pop-up's own coordinates and yields its total size; placePopup and placeCascade
 * turn a size into a screen rectangle. Nothing is kept between calls.
 */
#include "user/menu_layout.h"

#include <algorithm>

#include "winuser.h"

namespace user {

int menuItemHeight(int textHeight) {
    return textHeight + 6;
}

MenuLayout layoutMenu(const std::vector<MenuItemMetrics>& items, int textHeight) {
    MenuLayout out;
    out.items.resize(items.size());
    bool arrows = std::any_of(items.begin(), items.end(), [](auto& m) { return m.hasSubMenu; });
    int itemHeight = menuItemHeight(textHeight);
    int x = kMenuBorder;
    int tallest = 0;
    std::size_t first = 0;
    // Places items first to end - 1 and moves x past them. It takes two passes because the items
    // share the widest one's width, known only after the first. Without arrows a widest text of 40
    // gives 16 + 40 + 8 = 64, so the first column spans x 1 to 65.
    auto closeColumn = [&](std::size_t end) {
        int width = 0;
        int y = kMenuBorder;
        for (std::size_t i = first; i < end; ++i) {
            const auto& m = items[i];
            int w = m.separator
                        ? 0
                        : kMenuCheckMargin + m.textWidth + kMenuTextRight + (arrows ? kMenuArrowMargin : 0);
            width = std::max(width, w);
            int h = m.separator ? kMenuSeparatorHeight : itemHeight;
            out.items[i] = RECT{x, y, x, y + h};
            y += h;
        }
        width = std::max(width, kMenuCheckMargin + kMenuTextRight);
        for (std::size_t i = first; i < end; ++i) {
            out.items[i].right = x + width;
        }
        tallest = std::max(tallest, y - kMenuBorder);
        x += width;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The i > first test keeps a break on the first item from closing an empty column.
        if (i > first && items[i].startsColumn) {
            closeColumn(i);
            if (items[i].barBreak) {
                out.barLines.push_back(x + kMenuColumnGap / 2);
            }
            x += kMenuColumnGap;
            first = i;
        }
    }
    closeColumn(items.size());
    // An empty menu still gets a 24-wide column and one item's height.
    out.size = SIZE{x + kMenuBorder, std::max(tallest, itemHeight) + 2 * kMenuBorder};
    return out;
}

namespace {

// One axis: `start` aligned by `mode` (0 start, 1 centre, 2 end); flipped, then clamped.
int placeAxis(int at, int length, int mode, int low, int high) {
    int start = mode == 0 ? at : mode == 1 ? at - length / 2 : at - length;
    // At 90 with length 30 on an axis of 0 to 100, the end would be 120, so the start flips to 60.
    // A centred pop-up is only clamped.
    if (mode == 0 && start + length > high && at - length >= low) {
        start = at - length;
    } else if (mode == 2 && start < low && at + length <= high) {
        start = at;
    }
    // The inner max keeps the bounds in order when the pop-up is longer than the screen; it then
    // starts at low.
    return std::clamp(start, low, std::max(low, high - length));
}

} // namespace

RECT placePopup(SIZE size, POINT at, UINT flags, const RECT& screen) {
    int h = (flags & TPM_RIGHTALIGN) ? 2 : (flags & TPM_CENTERALIGN) ? 1 : 0;
    int v = (flags & TPM_BOTTOMALIGN) ? 2 : (flags & TPM_VCENTERALIGN) ? 1 : 0;
    int left = placeAxis(at.x, size.cx, h, screen.left, screen.right);
    int top = placeAxis(at.y, size.cy, v, screen.top, screen.bottom);
    return RECT{left, top, left + size.cx, top + size.cy};
}

RECT placeCascade(SIZE size, const RECT& item, const RECT& screen) {
    int left = item.right - 2;
    if (left + size.cx > screen.right) {
        left = item.left - size.cx + 2;
    }
    left = std::clamp(left, screen.left, std::max(screen.left, screen.right - size.cx));
    // Moving up by the border lines the first item up with the one that opens the pop-up, unless
    // the clamp moves it.
    int top = std::clamp(static_cast<int>(item.top) - kMenuBorder, static_cast<int>(screen.top),
                         std::max(static_cast<int>(screen.top), static_cast<int>(screen.bottom) - size.cy));
    return RECT{left, top, left + size.cx, top + size.cy};
}

} // namespace user
