// Combo boxes ("COMBOBOX") in the drop-down list style: a field showing the chosen string and an
// arrow; a tap opens the list below it (a pop-up window of the class "ComboLBox"); choosing a
// string, or the up and down keys, changes the selection and tells the parent CBN_SELCHANGE.
#pragma once

#include <string>
#include <vector>

#include "controls/text_control.h"

namespace controls {

class ComboBox : public TextControl {
public:
    ComboBox(HWND window, const CREATESTRUCTW& create);
    ~ComboBox() override;
    bool processMessage(winlib::Message& m) override;
    std::u16string describe() const override;

    // The drop-down list's side.
    int count() const { return static_cast<int>(items_.size()); }
    const std::u16string& text(int index) const { return items_[static_cast<size_t>(index)].text; }
    int selection() const { return selection_; }
    int itemHeight() const;
    void choose(int index); // from the list: select, close, notify

private:
    struct Item {
        std::u16string text;
        LPARAM data = 0;
    };
    bool valid(int index) const { return index >= 0 && index < count(); }
    int insert(int index, std::u16string text);
    void showList(bool show);
    void changeSelection(int index); // a user's change: CBN_SELCHANGE
    void paint(HDC dc, const RECT& area) override;
    bool takesFocusOnTap() const override { return true; }

    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onSetFocus(UINT, WPARAM, LPARAM);
    LRESULT onKillFocus(UINT, WPARAM, LPARAM);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled);
    LRESULT onDeleteString(UINT, WPARAM wParam, LPARAM);
    LRESULT onResetContent(UINT, WPARAM, LPARAM);
    LRESULT onSetCurSel(UINT, WPARAM wParam, LPARAM);
    LRESULT onGetLbText(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetItemData(UINT, WPARAM wParam, LPARAM lParam);
    // CB_FINDSTRING, CB_FINDSTRINGEXACT and CB_SELECTSTRING.
    LRESULT onFindString(UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Item> items_;
    int selection_ = -1;
    HWND list_ = nullptr;
    int droppedHeight_ = 0;
    bool focused_ = false;
};

void registerComboBox();

} // namespace controls
