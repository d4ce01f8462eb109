// Painting of the list view: background, column header, rows (default, owner-drawn or steered
// by custom draw), the check boxes and the list's own scroll bar.
#include <algorithm>

#include "controls/list_view.h"
#include "controls/paint_tools.h"

namespace controls {

// Sends NM_CUSTOMDRAW for one drawing stage and returns the parent's answer, whose CDRF flags
// steer paint. The colours travel both ways: the values passed in are offered to the parent, and
// whatever it leaves in the structure is copied back. Stages for the whole list pass index -1 and
// null colour pointers, so no row data is filled in and colour changes are dropped.
LRESULT ListView::customDraw(HDC dc, DWORD stage, const RECT& rect, int index, COLORREF* text,
                             COLORREF* textBack) {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = rect;
    if (index >= 0 && model_.valid(index)) {
        const ListRow& row = model_.row(index);
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
        draw.nmcd.lItemlParam = row.param;
        draw.nmcd.uItemState = ((row.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                               ((row.state & LVIS_FOCUSED) && focused_ ? CDIS_FOCUS : 0);
    }
    draw.clrText = text != nullptr ? *text : text_;
    draw.clrTextBk = textBack != nullptr ? *textBack : textBack_;
    const LRESULT result = notify(NM_CUSTOMDRAW, draw.nmcd.hdr);
    if (text != nullptr) {
        *text = draw.clrText;
    }
    if (textBack != nullptr) {
        *textBack = draw.clrTextBk;
    }
    return result;
}

// Draws from back to front: background, header, rows, scroll bar. The answer to CDDS_PREPAINT is
// kept for the whole paint, as it decides whether rows are announced one by one and whether
// CDDS_POSTPAINT is sent at the end.
void ListView::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    const ListGeometry g = geometry();
    SelectObject(dc, fontOr(font()));

    const LRESULT answer = customDraw(dc, CDDS_PREPAINT, client, -1, nullptr, nullptr);
    fillSolid(dc, client, background_);
    if ((answer & CDRF_SKIPDEFAULT) != 0) {
        return;
    }
    paintHeader(dc, g);
    const bool ownerDraw = (style() & LVS_OWNERDRAWFIXED) != 0;
    // One row more than fits is drawn, so that a row cut off at the bottom still shows. With
    // topIndex 3, 10 rows per page and 50 rows, last is 14 and rows 3 to 13 are drawn.
    const int last = std::min(g.count, g.topIndex + g.rowsPerPage() + 1);
    // g.count was taken before the loop, while the parent runs code for each row and may delete
    // some; hence the second test against the model itself.
    for (int index = g.topIndex; index < last && model_.valid(index); ++index) {
        const RECT bounds = g.bounds(index);
        const ListRow& row = model_.row(index);
        if (ownerDraw) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_LISTVIEW;
            item.CtlID = static_cast<UINT>(id());
            item.itemID = static_cast<UINT>(index);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = ((row.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                             ((row.state & LVIS_FOCUSED) && focused_ ? ODS_FOCUS : 0);
            item.hwndItem = window();
            item.hDC = dc;
            item.rcItem = bounds;
            item.itemData = static_cast<ULONG_PTR>(row.param);
            // The parent draws with the list's own DC, so its font, colours and clipping are put
            // back before the next row. An owner-drawn row gets no custom draw stages.
            const winlib::SavedDC rowSaved(dc);
            SendMessageW(GetParent(window()), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            continue;
        }
        // Both colours start again from the list's defaults, so a colour the parent sets for one
        // row does not carry over to the next.
        COLORREF text = text_;
        COLORREF back = textBack_;
        LRESULT itemAnswer = CDRF_DODEFAULT;
        if ((answer & CDRF_NOTIFYITEMDRAW) != 0) {
            const winlib::SavedDC rowSaved(dc);
            itemAnswer = customDraw(dc, CDDS_ITEMPREPAINT, bounds, index, &text, &back);
        }
        // The notification may have removed rows. paintRow reads the row without a check, so the
        // index is tested again first.
        if (!model_.valid(index)) {
            break;
        }
        if ((itemAnswer & CDRF_SKIPDEFAULT) == 0) {
            const winlib::SavedDC rowSaved(dc);
            paintRow(dc, g, index, text, back);
        }
        // This flag comes from the row's own answer, and CDRF_SKIPDEFAULT does not suppress it.
        if ((itemAnswer & CDRF_NOTIFYPOSTPAINT) != 0) {
            const winlib::SavedDC rowSaved(dc);
            customDraw(dc, CDDS_ITEMPOSTPAINT, bounds, index, &text, &back);
        }
    }
    paintScrollBar(dc, g);
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0) {
        customDraw(dc, CDDS_POSTPAINT, client, -1, nullptr, nullptr);
    }
}

void ListView::paintHeader(HDC dc, const ListGeometry& g) {
    if (g.headerHeight == 0) {
        return;
    }
    RECT client{};
    GetClientRect(window(), &client);
    RECT header{0, 0, client.right, g.headerHeight};
    fillSolid(dc, header, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    for (const ListColumn& column : model_.columns) {
        // Texts keep 4 pixels clear on both sides, and the divider takes the last pixel of the
        // column. Widths of 100 and 60 give texts from 4 to 96 and 104 to 156, with dividers at 99
        // and 159.
        RECT cell{x + 4, 0, x + column.width - 4, g.headerHeight};
        drawText(dc, column.text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        x += column.width;
        drawLine(dc, x - 1, 1, x - 1, g.headerHeight - 1, GetSysColor(COLOR_BTNSHADOW));
    }
    drawLine(dc, 0, g.headerHeight - 1, client.right, g.headerHeight - 1, GetSysColor(COLOR_BTNSHADOW));
}

void ListView::paintCheckBox(HDC dc, const RECT& where, bool checked) {
    const int size = 11;
    // Centres the box in the cell: one 16 wide and 18 high puts it 2 pixels in and 3 down.
    const int left = where.left + (where.right - where.left - size) / 2;
    const int top = where.top + (where.bottom - where.top - size) / 2;
    RECT box{left, top, left + size, top + size};
    fillSolid(dc, box, GetSysColor(COLOR_WINDOW));
    frameSolid(dc, box, GetSysColor(COLOR_WINDOWTEXT));
    if (checked) {
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // The tick is drawn twice, one pixel lower the second time, to make it thicker.
        for (int i = 0; i < 2; ++i) {
            drawLine(dc, left + 2, top + 5 + i, left + 4, top + 7 + i, ink);
            drawLine(dc, left + 4, top + 7 + i, left + 9, top + 2 + i, ink);
        }
    }
}

void ListView::paintRow(HDC dc, const ListGeometry& g, int index, COLORREF text, COLORREF back) {
    const ListRow& row = model_.row(index);
    const bool selected = (row.state & LVIS_SELECTED) != 0;
    const bool fullRow = (extended_ & LVS_EX_FULLROWSELECT) != 0;
    RECT bounds = g.bounds(index);
    const RECT label = g.labelRect(index);

    // The background is already filled, so a row fill is needed just for a different, real colour.
    if (back != CLR_NONE && back != background_) {
        fillSolid(dc, bounds, back);
    }
    RECT highlight = fullRow ? bounds : label;
    if (selected) {
        fillSolid(dc, highlight, GetSysColor(COLOR_HIGHLIGHT));
    }

    const int stateImage = stateImageOf(row.state);
    // State images count from 1 and 0 means none, while image lists count from 0, hence the - 1
    // below. Without an image list, index 2 is drawn as a ticked box and other indexes as an empty
    // one.
    if (g.stateWidth > 0 && stateImage > 0) {
        const RECT state = g.stateRect(index);
        if (state_.get() != nullptr) {
            int w = 0;
            int h = 0;
            ImageList_GetIconSize(state_.get(), &w, &h);
            ImageList_Draw(state_.get(), stateImage - 1, dc, state.left, state.top + (g.rowHeight - h) / 2,
                           ILD_TRANSPARENT);
        } else {
            paintCheckBox(dc, state, stateImage == 2);
        }
    }
    if (small_.get() != nullptr && row.image >= 0) {
        const RECT icon = g.iconRect(index);
        int w = 0;
        int h = 0;
        ImageList_GetIconSize(small_.get(), &w, &h);
        ImageList_Draw(small_.get(), row.image, dc, icon.left, icon.top + (g.rowHeight - h) / 2,
                       selected ? ILD_TRANSPARENT : ILD_TRANSPARENT);
    }

    SetBkMode(dc, TRANSPARENT);
    // The highlight colour wins over a text colour chosen by custom draw.
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    RECT cell = label;
    cell.left += 2;
    cell.right -= 2;
    drawText(dc, row.text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    int x = g.firstColumnWidth;
    for (size_t column = 1; column < model_.columns.size(); ++column) {
        const int width = model_.columns[column].width;
        // subItems starts at column 1, so column 2 reads subItems[1]. A row may hold fewer texts
        // than there are columns; x still advances past the blank ones.
        if (column - 1 < row.subItems.size()) {
            RECT sub{x + 4, bounds.top, x + width - 2, bounds.bottom};
            if (!selected || fullRow) {
                drawText(dc, row.subItems[column - 1], sub,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            }
        }
        x += width;
    }
    if (selected && (row.state & LVIS_FOCUSED) && focused_) {
        DrawFocusRect(dc, &highlight);
    }
}

void ListView::paintScrollBar(HDC dc, const ListGeometry& g) {
    // When all rows fit on a page no bar is drawn.
    if ((style() & LVS_NOSCROLL) != 0 || g.count <= g.rowsPerPage()) {
        return;
    }
    const RECT bar = scrollBarRect();
    const ListScrollBar layout = scrollBar();
    fillSolid(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    const RECT up = layout.upArrow();
    const RECT down = layout.downArrow();
    const int arrow = up.bottom - up.top;
    for (const RECT& button : {up, down}) {
        fillSolid(dc, button, GetSysColor(COLOR_BTNFACE));
        frameSolid(dc, button, GetSysColor(COLOR_BTNSHADOW));
    }
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int cx = (bar.left + bar.right) / 2;
    // Each arrow is three lines of length 1, 3 and 5: the upper one widens downwards from its tip,
    // the lower one upwards.
    for (int i = 0; i < 3; ++i) {
        drawLine(dc, cx - i, up.top + arrow / 2 - 1 + i, cx + i + 1, up.top + arrow / 2 - 1 + i, ink);
        drawLine(dc, cx - i, down.top + arrow / 2 + 1 - i, cx + i + 1, down.top + arrow / 2 + 1 - i, ink);
    }
    const RECT thumb = layout.thumb();
    fillSolid(dc, thumb, GetSysColor(COLOR_BTNFACE));
    frameSolid(dc, thumb, GetSysColor(COLOR_BTNSHADOW));
}

} // namespace controls
