// The list view ("SysListView32") in report view: columns, rows with text, image, state image and
// item data, sorting, selection and focus, hit tests, image lists, colours, check boxes, owner and
// custom drawing, its own vertical scroll bar, keys, and the taps and holds it reports.
#pragma once

#include "controls/list_scroll_bar.h"
#include "controls/list_view_layout.h"
#include "controls/list_view_model.h"
#include "controls/text_control.h"

namespace controls {

class ListView : public TextControl {
public:
    ListView(HWND window, const CREATESTRUCTW& create);
    ~ListView() override;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::u16string describe() const override;
    // One row a line under the count.
    void dump(std::u16string& out) const override;

private:
    std::u16string countLine() const;
    std::u16string rowLine(int index) const;
    ListGeometry geometry();
    SortOrder sortOrder() const;
    bool checkBoxes() const { return (extended_ & LVS_EX_CHECKBOXES) != 0; }
    bool scrollBarShown();
    RECT scrollBarRect();
    ListScrollBar scrollBar();

    // Row changes, each with its notifications.
    int insertItem(const LVITEMW& item);
    BOOL setItem(const LVITEMW& item);
    BOOL getItem(LVITEMW& item) const;
    BOOL setState(int index, UINT state, UINT mask);
    bool changeState(int index, UINT state, UINT mask); // no single-selection rule
    BOOL deleteItem(int index);
    BOOL deleteAll();
    BOOL sortItems(PFNLVCOMPARE compare, LPARAM data);
    void notifyItemChanged(int index, UINT oldState, UINT newState, UINT changed);
    void notifyActivate(UINT code, int index, POINT point);
    void selectOnly(int index);
    void ensureVisible(int index);
    void scrollTo(int top);
    void invalidateRow(int index);

    void onButtonDown(POINT point, bool doubleClick);
    LRESULT onKeyDown(UINT key);
    void onScroll(WORD code);

    void paint(HDC dc, const RECT& area) override;
    void fontChanged() override { measured_ = false; }
    void paintHeader(HDC dc, const ListGeometry& g);
    void paintRow(HDC dc, const ListGeometry& g, int index, COLORREF text, COLORREF textBack);
    void paintCheckBox(HDC dc, const RECT& where, bool checked);
    void paintScrollBar(HDC dc, const ListGeometry& g);
    LRESULT customDraw(HDC dc, DWORD stage, const RECT& rect, int index, COLORREF* text, COLORREF* textBack);

    ListModel model_;
    DWORD extended_ = 0;
    COLORREF background_;
    COLORREF text_;
    COLORREF textBack_;
    HIMAGELIST small_ = nullptr;
    HIMAGELIST state_ = nullptr;
    HIMAGELIST normal_ = nullptr;
    int topIndex_ = 0;
    int ownerRowHeight_ = 0; // from WM_MEASUREITEM, asked once for LVS_OWNERDRAWFIXED
    bool measured_ = false;
    bool redraw_ = true;
    bool focused_ = false;
    int selectionMark_ = -1;
    int thumbGrip_ = -1; // while the thumb is dragged: the stylus's distance below its top
};

void registerListView();

} // namespace controls
