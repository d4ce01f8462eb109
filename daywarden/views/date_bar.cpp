/*
 * Lays out and paints the parts the date bars have in common. Both the buttons and the title are
 * placed from dateBarInnerRect, and the rectangle paintDateBarTitle returns is as wide as the
 * text, not the whole bar.
 */
#include "views/date_bar.h"

#include <string>

#include <winlib/module.h>

#include "app/date_navigator.h"
#include "views/date_bar_commands.h"

namespace {

constexpr UINT TitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

std::u16string loadText(UINT id) {
    WCHAR buffer[64] = {};
    if (LoadStringW(winlib::module().resourceInstance(), id, buffer, 64) == 0) {
        return {};
    }
    return buffer;
}

} // namespace

RECT dateBarInnerRect(HWND bar) {
    RECT r{};
    GetClientRect(bar, &r);
    r.left += 2;
    r.right -= 2;
    return r;
}

void createDateBarButtons(HWND bar, DateBarButtons& buttons, int y) {
    struct Button {
        WORD command;
        UINT label;
        int fromRight;
    };
    static constexpr Button table[] = {
        {ID_DATEBAR_TODAY, 5, 60},
        {ID_DATEBAR_PREVIOUS, 4, 40},
        {ID_DATEBAR_NEXT, 3, 20},
    };
    RECT r = dateBarInnerRect(bar);
    // table must have one entry for each button, in the order of DateBarButtons. With r.right =
    // 238 the buttons go to x = 178, 198 and 218, edge to edge at 20 pixels each.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].create(bar, r.right - table[i].fromRight, y, table[i].command,
                          loadText(table[i].label).c_str());
    }
}

RECT paintDateBarTitle(HDC dc, HWND bar, HFONT font, DateNavigator& navigator) {
    RECT client{};
    GetClientRect(bar, &client);
    POINT line[2] = {{client.left, client.bottom - 1}, {client.right, client.bottom - 1}};
    Polyline(dc, line, 2);

    RECT r = dateBarInnerRect(bar);
    if (font != nullptr) {
        // Stays selected on return, as does the transparent background mode, so later drawing in
        // this DC uses both.
        SelectObject(dc, font);
    }
    SetBkMode(dc, TRANSPARENT);
    std::u16string title = navigator.dateTitle();
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &r, TitleFormat);
    SIZE extent{};
    GetTextExtentExPointW(dc, title.c_str(), static_cast<int>(title.size()), 0, nullptr, nullptr, &extent);
    RECT titleRect = r;
    titleRect.right = r.left + extent.cx;
    return titleRect;
}
