// What the three item editors share: a full-screen modal dialog with the Done button in the
// navigation bar and a Cancel command in its menu bar. OK asks the editor to save, which may
// refuse and keep the dialog open; Escape and Cancel close it without touching the item.
#pragma once

#include <string>

#include "editors/form_layout.h"
#include "windows.h"

namespace editors {

class EditorDialog {
public:
    virtual ~EditorDialog() = default;

    // IDOK when the item was saved, IDCANCEL when it was left alone, -1 when no dialog could be made.
    INT_PTR run(HWND owner);

protected:
    virtual void layOut(FormLayout& form) = 0;
    virtual std::u16string caption() const = 0;
    // Fills the fields from the item.
    virtual void load() = 0;
    // Writes the fields into the item and saves it; false keeps the dialog open.
    virtual bool save() = 0;
    // A command of a field (a check box, a list); true when it was the editor's.
    virtual bool onCommand(WORD id, WORD code);

    HWND dialog() const { return dialog_; }
    // Tells the user what is wrong with a field and puts the focus there.
    void refuse(int id, const std::u16string& message);

private:
    static BOOL CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND dialog_ = nullptr;
    HWND bar_ = nullptr;
};

// The text a field must be written as, with an example: "Type it like 12/22/2026."
std::u16string dateHint();
std::u16string timeHint();

} // namespace editors
