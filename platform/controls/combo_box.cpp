#include "controls/combo_box.h"

#include <algorithm>

#include "controls/list_view_model.h"
#include "controls/paint_tools.h"

namespace controls {

namespace {

constexpr WCHAR kListClass[] = u"ComboLBox";

POINT pointOf(LPARAM lParam) {
    // The casts to SHORT keep the sign: under mouse capture, a press left of or above the list has
    // negative coordinates.
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// The drop-down list: it draws the combo box's strings and hands a tap back to the combo box.
class ComboList : public PaintedControl {
public:
    // The creation parameter must be the owning ComboBox, which showList passes as its last
    // argument; the other methods use the pointer without a test.
    ComboList(HWND window, const CREATESTRUCTW& create)
        : PaintedControl(window), owner_(static_cast<ComboBox*>(create.lpCreateParams)) {}

    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::chain<PaintedControl>(),
            // A tap on the open list leaves the combo box's window active and the combo box focused.
            winlib::on(WM_MOUSEACTIVATE,
                       [](ComboList&, UINT, WPARAM, LPARAM) -> LRESULT { return MA_NOACTIVATE; }),
            winlib::on(WM_LBUTTONDOWN, &ComboList::onLButtonDown),
        };
        return map.dispatch(*this, m);
    }

    // Puts the selection on the last visible row when it would lie below the first page: selection
    // 9 with 5 rows visible gives top_ 5, showing 5 to 9. With no selection (-1) the list starts
    // at 0.
    void scrollToSelection(int visible) {
        const int selected = owner_->selection();
        top_ = selected >= visible ? selected - visible + 1 : 0;
    }

private:
    LRESULT onLButtonDown(UINT, WPARAM, LPARAM lParam) {
        const POINT p = pointOf(lParam);
        RECT client{};
        GetClientRect(window(), &client);
        if (!PtInRect(&client, p)) {
            owner_->choose(-2);
            return 0;
        }
        const int index = top_ + p.y / std::max(1, owner_->itemHeight());
        owner_->choose(index < owner_->count() ? index : -2);
        return 0;
    }

    void paint(HDC dc, const RECT&) override {
        const winlib::SavedDC saved(dc);
        RECT client{};
        GetClientRect(window(), &client);
        fillSolid(dc, client, GetSysColor(COLOR_WINDOW));
        SelectObject(dc, fontOr(owner_->font()));
        SetBkMode(dc, TRANSPARENT);
        const int height = owner_->itemHeight();
        for (int index = top_; index < owner_->count(); ++index) {
            RECT row{0, (index - top_) * height, client.right, (index - top_ + 1) * height};
            if (row.top >= client.bottom) {
                break;
            }
            const bool selected = index == owner_->selection();
            if (selected) {
                fillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
            }
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            row.left += 2;
            drawText(dc, owner_->text(index), row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }

    ComboBox* owner_;
    int top_ = 0;
};

} // namespace

ComboBox::ComboBox(HWND window, const CREATESTRUCTW& create)
    : TextControl(window), droppedHeight_(create.cy) {}

ComboBox::~ComboBox() {
    // The pop-up is owned by the field's window and may have been destroyed along with it, so the
    // handle is tested first.
    if (list_ != nullptr && IsWindow(list_)) {
        DestroyWindow(list_);
    }
}

int ComboBox::itemHeight() const {
    int height = 13;
    if (const winlib::ClientDC dc(window()); dc) {
        const winlib::SelectedObject selected(dc.get(), fontOr(font()));
        height = textHeight(dc.get());
    }
    return height + 2;
}

int ComboBox::insert(int index, std::u16string text) {
    int position = index < 0 || index > count() ? count() : index;
    if ((style() & CBS_SORT) != 0) {
        position = 0;
        while (position < count() && compareRowText(items_[static_cast<size_t>(position)].text, text) <= 0) {
            ++position;
        }
    }
    items_.insert(items_.begin() + position, Item{std::move(text), 0});
    if (selection_ >= position) {
        ++selection_;
    }
    redraw(false);
    return position;
}

// Closing does nothing unless the list is visible, so the focus, key and choice paths can all ask
// for it and the parent still gets one CBN_CLOSEUP for each closing.
void ComboBox::showList(bool show) {
    if (!show) {
        if (list_ != nullptr && IsWindowVisible(list_)) {
            ShowWindow(list_, SW_HIDE);
            // Capture is released only if the list still holds it, so that another window's
            // capture is left alone.
            if (GetCapture() == list_) {
                ReleaseCapture();
            }
            command(CBN_CLOSEUP);
        }
        return;
    }
    RECT field{};
    GetWindowRect(window(), &field);
    const int height = itemHeight();
    const int fieldHeight = field.bottom - field.top;
    // The creation height less the field is the room for rows: 120 - 21 = 99, with rows of 15,
    // allows 6. The list shrinks to fewer strings, but keeps one row even when empty or when the
    // creation height is too small.
    const int room = std::max(height, droppedHeight_ - fieldHeight);
    const int rows = std::max(1, std::min(count(), room / height));
    command(CBN_DROPDOWN);
    if (list_ == nullptr) {
        list_ =
            CreateWindowExW(WS_EX_TOPMOST, kListClass, u"", WS_POPUP | WS_BORDER, field.left, field.bottom,
                            field.right - field.left, rows * height + 2, window(), nullptr, nullptr, this);
        if (list_ == nullptr) {
            return;
        }
    } else {
        SetWindowPos(list_, HWND_TOP, field.left, field.bottom, field.right - field.left, rows * height + 2,
                     0);
    }
    // The list is scrolled before it is shown, so its first painting already starts at the right
    // row.
    if (auto* list = static_cast<ComboList*>(Control::of(list_))) {
        list->scrollToSelection(rows);
    }
    // SW_SHOWNA shows the list without activating it. The field must keep the focus, because its
    // WM_KILLFOCUS handler closes the list.
    ShowWindow(list_, SW_SHOWNA);
    InvalidateRect(list_, nullptr, TRUE);
    // Every tap goes to the list while it is open, so that a tap elsewhere closes it.
    SetCapture(list_);
}

// The list closes first, so the parent hears CBN_CLOSEUP, then CBN_SELCHANGE if the selection
// changed, then CBN_SELENDOK. Picking the string already selected leaves out the middle one; an
// invalid index ends in CBN_SELENDCANCEL.
void ComboBox::choose(int index) {
    showList(false);
    if (valid(index)) {
        changeSelection(index);
        command(CBN_SELENDOK);
    } else {
        command(CBN_SELENDCANCEL);
    }
}

void ComboBox::changeSelection(int index) {
    if (index == selection_) {
        return;
    }
    selection_ = index;
    redraw(false);
    command(CBN_SELCHANGE);
}

void ComboBox::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    fillSolid(dc, client, GetSysColor(COLOR_WINDOW));
    frameSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME));
    const int arrowWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT arrow{client.right - arrowWidth, client.top, client.right, client.bottom};
    drawLine(dc, arrow.left, arrow.top, arrow.left, arrow.bottom, GetSysColor(COLOR_WINDOWFRAME));
    drawArrow(dc, arrow, 0, inkColour());
    RECT field{client.left + 1, client.top + 1, arrow.left, client.bottom - 1};
    SelectObject(dc, fontOr(font()));
    SetBkMode(dc, TRANSPARENT);
    if (focused_) {
        RECT highlight = field;
        InflateRect(&highlight, -1, -1);
        fillSolid(dc, highlight, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, inkColour());
    }
    if (valid(selection_)) {
        field.left += 2;
        drawText(dc, text(selection_), field, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

bool ComboBox::processMessage(winlib::Message& m) {
    using C = ComboBox;
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_CREATE, &C::onCreate),
        winlib::on(WM_GETDLGCODE,
                   [](C&, UINT, WPARAM, LPARAM) -> LRESULT { return DLGC_WANTARROWS | DLGC_WANTCHARS; }),
        winlib::on(WM_SETFOCUS, &C::onSetFocus),
        winlib::on(WM_KILLFOCUS, &C::onKillFocus),
        winlib::on(
            WM_LBUTTONDOWN,
            [](C& c, UINT, WPARAM, LPARAM) { c.showList(c.list_ == nullptr || !IsWindowVisible(c.list_)); }),
        winlib::on(WM_KEYDOWN, &C::onKeyDown),
        winlib::on(CB_ADDSTRING,
                   [](C& c, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                       return lParam == 0 ? CB_ERR : c.insert(-1, reinterpret_cast<LPCWSTR>(lParam));
                   }),
        winlib::on(CB_INSERTSTRING,
                   [](C& c, UINT, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       return lParam == 0 ? CB_ERR
                                          : c.insert(static_cast<int>(static_cast<INT_PTR>(wParam)),
                                                     reinterpret_cast<LPCWSTR>(lParam));
                   }),
        winlib::on(CB_DELETESTRING, &C::onDeleteString),
        winlib::on(CB_RESETCONTENT, &C::onResetContent),
        winlib::on(CB_GETCOUNT, [](C& c, UINT, WPARAM, LPARAM) -> LRESULT { return c.count(); }),
        winlib::on(CB_GETCURSEL, [](C& c, UINT, WPARAM, LPARAM) -> LRESULT { return c.selection_; }),
        winlib::on(CB_SETCURSEL, &C::onSetCurSel),
        winlib::on(CB_GETLBTEXT, &C::onGetLbText),
        winlib::on(CB_GETLBTEXTLEN,
                   [](C& c, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       const int index = static_cast<int>(wParam);
                       return c.valid(index) ? static_cast<LRESULT>(c.text(index).size()) : CB_ERR;
                   }),
        winlib::on(CB_GETITEMDATA,
                   [](C& c, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       return c.valid(static_cast<int>(wParam)) ? c.items_[wParam].data : CB_ERR;
                   }),
        winlib::on(CB_SETITEMDATA, &C::onSetItemData),
        winlib::on(CB_FINDSTRING, &C::onFindString),
        winlib::on(CB_FINDSTRINGEXACT, &C::onFindString),
        winlib::on(CB_SELECTSTRING, &C::onFindString),
        winlib::on(CB_SHOWDROPDOWN,
                   [](C& c, UINT, WPARAM wParam, LPARAM) -> LRESULT {
                       c.showList(wParam != 0);
                       return TRUE;
                   }),
        winlib::on(CB_GETDROPPEDSTATE,
                   [](C& c, UINT, WPARAM, LPARAM) -> LRESULT {
                       return c.list_ != nullptr && IsWindowVisible(c.list_) ? TRUE : FALSE;
                   }),
        winlib::on(CB_GETITEMHEIGHT, [](C& c, UINT, WPARAM, LPARAM) -> LRESULT { return c.itemHeight(); }),
    };
    return map.dispatch(*this, m);
}

LRESULT ComboBox::onCreate(UINT, WPARAM, LPARAM) {
    // The window keeps the field's height; the height it was created with is the open list's reach.
    RECT rect{};
    GetWindowRect(window(), &rect);
    SetWindowPos(window(), nullptr, 0, 0, rect.right - rect.left, itemHeight() + 6,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT ComboBox::onSetFocus(UINT, WPARAM, LPARAM) {
    focused_ = true;
    redraw(false);
    command(CBN_SETFOCUS);
    return 0;
}

LRESULT ComboBox::onKillFocus(UINT, WPARAM, LPARAM) {
    focused_ = false;
    showList(false);
    redraw(false);
    command(CBN_KILLFOCUS);
    return 0;
}

LRESULT ComboBox::onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) {
    if (wParam == VK_UP || wParam == VK_DOWN) {
        const int next = selection_ < 0 ? 0 : selection_ + (wParam == VK_UP ? -1 : 1);
        if (valid(next)) {
            changeSelection(next);
        }
    } else if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        showList(false);
    } else {
        handled = false;
    }
    return 0;
}

LRESULT ComboBox::onDeleteString(UINT, WPARAM wParam, LPARAM) {
    const int index = static_cast<int>(wParam);
    if (!valid(index)) {
        return CB_ERR;
    }
    items_.erase(items_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    redraw(false);
    return count();
}

LRESULT ComboBox::onResetContent(UINT, WPARAM, LPARAM) {
    items_.clear();
    selection_ = -1;
    redraw(false);
    return CB_OKAY;
}

LRESULT ComboBox::onSetCurSel(UINT, WPARAM wParam, LPARAM) {
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    // A bad index (or -1) leaves no selection and answers CB_ERR.
    selection_ = valid(index) ? index : -1;
    redraw(false);
    return valid(index) ? index : CB_ERR;
}

LRESULT ComboBox::onGetLbText(UINT, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(wParam);
    auto* out = reinterpret_cast<LPWSTR>(lParam);
    if (!valid(index) || out == nullptr) {
        return CB_ERR;
    }
    const std::u16string& t = text(index);
    std::copy(t.begin(), t.end(), out);
    out[t.size()] = 0;
    return static_cast<LRESULT>(t.size());
}

LRESULT ComboBox::onSetItemData(UINT, WPARAM wParam, LPARAM lParam) {
    if (!valid(static_cast<int>(wParam))) {
        return CB_ERR;
    }
    items_[wParam].data = lParam;
    return CB_OKAY;
}

LRESULT ComboBox::onFindString(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* wanted = reinterpret_cast<LPCWSTR>(lParam);
    if (wanted == nullptr) {
        return CB_ERR;
    }
    const std::u16string key(wanted);
    const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
    for (int step = 1; step <= count(); ++step) {
        const int index = ((start < 0 ? -1 : start) + step) % count();
        const std::u16string& t = text(index);
        const bool match = message == CB_FINDSTRINGEXACT ? compareRowText(t, key) == 0
                                                         : compareRowText(t.substr(0, key.size()), key) == 0;
        if (match) {
            if (message == CB_SELECTSTRING) {
                selection_ = index;
                redraw(false);
            }
            return index;
        }
    }
    return CB_ERR;
}

// Gives, for example, selection "Red"; dropped while the list is open.
std::u16string ComboBox::describe() const {
    std::u16string text = u"selection ";
    text += valid(selection_) ? u"\"" + this->text(selection_) + u"\"" : u"none";
    if (list_ != nullptr && IsWindowVisible(list_)) {
        text += u"; dropped";
    }
    return text;
}

// The pop-up's class is registered along with the field's, since showList creates its window by
// that name.
void registerComboBox() {
    registerControlClass<ComboBox>(u"COMBOBOX", 0);
    registerControlClass<ComboList>(kListClass, 0);
}

} // namespace controls
