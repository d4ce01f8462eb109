// The tab control ("SysTabControl32") of property sheets: one row of tabs along the top, or the
// bottom with TCS_BOTTOM as the Pocket PC's sheets have them, above or below the display area the
// pages cover. A tap (or Left and Right) changes the tab after asking the parent (TCN_SELCHANGING,
// then TCN_SELCHANGE); TCM_SETCURSEL changes it silently.
#pragma once

#include <string>
#include <vector>

#include "controls/text_control.h"
#include "winuser_shell.h"

namespace controls {

struct TabLayout {
    std::vector<RECT> tabs;
    RECT display{};
};

inline constexpr int kTabPadding = 6;
inline constexpr int kTabIndent = 2;

int tabHeight(int textHeight);
// The tabs of the given text widths in the client rectangle, and the area left for the pages.
TabLayout layoutTabs(const std::vector<int>& textWidths, const RECT& client, bool bottom, int textHeight);

class TabControl : public TextControl {
public:
    TabControl(HWND window, const CREATESTRUCTW& create);
    bool processMessage(winlib::Message& m) override;
    void dump(std::u16string& out) const override;

private:
    struct Item {
        std::u16string text;
        int image = -1;
        LPARAM param = 0;
    };
    void layOut();
    void paint(HDC dc, const RECT& area) override;
    void fontChanged() override { layOut(); }
    // Asks the parent, then selects; false when the parent refused.
    bool choose(int index);
    int hitTest(POINT client) const;
    LRESULT insert(int index, const TCITEMW& item);
    bool bottom() const { return (style() & TCS_BOTTOM) != 0; }

    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);
    LRESULT onGetItem(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetItem(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onDeleteItem(UINT, WPARAM wParam, LPARAM);
    LRESULT onDeleteAllItems(UINT, WPARAM, LPARAM);
    LRESULT onSetCurSel(UINT, WPARAM wParam, LPARAM); // TCM_SETCURSEL and TCM_SETCURFOCUS
    LRESULT onGetItemRect(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onHitTest(UINT, WPARAM, LPARAM lParam);
    LRESULT onAdjustRect(UINT, WPARAM wParam, LPARAM lParam);

    std::vector<Item> items_;
    int selected_ = -1;
    int textHeight_ = 13;
    TabLayout layout_;
};

// Registers "SysTabControl32"; idempotent.
void registerTabControl();

} // namespace controls
