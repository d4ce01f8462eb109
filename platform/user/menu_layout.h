// Where a pop-up menu's items go, and where the pop-up goes on the screen. Pure arithmetic over
// measured text, so that tests can check it without windows.
#pragma once

#include <vector>

#include "windef.h"

namespace user {

struct MenuItemMetrics {
    bool separator = false;
    bool startsColumn = false; // MF_MENUBARBREAK or MF_MENUBREAK
    bool barBreak = false;     // MF_MENUBARBREAK: a line between the columns
    int textWidth = 0;
    bool hasSubMenu = false;
};

struct MenuLayout {
    std::vector<RECT> items;   // in the pop-up's client coordinates
    std::vector<int> barLines; // x of each line between columns
    SIZE size{};               // the whole pop-up, border included
};

inline constexpr int kMenuBorder = 1;
inline constexpr int kMenuCheckMargin = 16; // the check or radio mark, left of the text
inline constexpr int kMenuTextRight = 8;
inline constexpr int kMenuArrowMargin = 12; // the sub-menu arrow, right of the text
inline constexpr int kMenuSeparatorHeight = 7;
inline constexpr int kMenuColumnGap = 3;

int menuItemHeight(int textHeight);
MenuLayout layoutMenu(const std::vector<MenuItemMetrics>& items, int textHeight);

// The pop-up's rectangle for TrackPopupMenuEx's alignment flags, kept on the screen: a pop-up that
// does not fit below (or right of) its point flips to the other side.
RECT placePopup(SIZE size, POINT at, UINT flags, const RECT& screen);
// A cascading pop-up beside the item that opens it: right of it, or left when there is no room.
RECT placeCascade(SIZE size, const RECT& itemOnScreen, const RECT& screen);

} // namespace user
