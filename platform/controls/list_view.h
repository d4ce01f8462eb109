// The list view ("SysListView32") in report view: columns, rows with text, image, state image and
// item data, sorting, selection and focus, hit tests, image lists, colours, check boxes, owner and
// custom drawing, its own vertical scroll bar, keys, and the taps and holds it reports.
#pragma once

#include "controls/list_scroll_bar.h"
#include "controls/list_view_layout.h"
#include "controls/list_view_model.h"
#include "controls/text_control.h"
#include "winlib/gdi.h"

namespace controls {

class ListView : public TextControl {
public:
    ListView(HWND window, const CREATESTRUCTW& create);
    ~ListView() override;
    bool processMessage(winlib::Message& m) override;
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

    bool takesFocusOnTap() const override { return true; }
    // The map's lines: the window's messages, then the rows', the selection's and the scrolling's,
    // the columns' and the look's.
    bool processRowMessage(winlib::Message& m);
    bool processViewMessage(winlib::Message& m);
    bool processColumnMessage(winlib::Message& m);

    // Window messages.
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onSetRedraw(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onSize(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onSetFocus(UINT, WPARAM, LPARAM);
    LRESULT onKillFocus(UINT, WPARAM, LPARAM);
    LRESULT onLButtonDown(UINT message, WPARAM, LPARAM lParam);
    LRESULT onMouseMove(UINT, WPARAM, LPARAM lParam);
    LRESULT onLButtonUp(UINT, WPARAM, LPARAM);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);
    // A tap on the scroll bar scrolls or takes the thumb; false when the tap missed the bar.
    bool tapScrollBar(POINT point);
    void tapRow(POINT point, bool doubleClick);
    void scrollBy(WORD code);

    // Row messages.
    LRESULT onSetItemState(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetItemText(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onGetItemText(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetSelectionMark(UINT, WPARAM, LPARAM lParam);
    LRESULT onGetItemRect(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onHitTest(UINT, WPARAM, LPARAM lParam);

    // Column, image list and colour messages.
    LRESULT onInsertColumn(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onDeleteColumn(UINT, WPARAM wParam, LPARAM);
    LRESULT onGetColumn(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetColumn(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetColumnWidth(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetImageList(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetColour(UINT message, WPARAM, LPARAM lParam);
    LRESULT onSetExtendedStyle(UINT, WPARAM wParam, LPARAM lParam);
    winlib::OwnedImageList& imageList(WPARAM which) {
        return which == LVSIL_SMALL ? small_ : which == LVSIL_STATE ? state_ : normal_;
    }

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
    // The view destroys the lists it is given, unless its style says they are shared.
    winlib::OwnedImageList small_;
    winlib::OwnedImageList state_;
    winlib::OwnedImageList normal_;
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
