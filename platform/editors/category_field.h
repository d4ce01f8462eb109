// Categories are typed into a text field or picked from a list of the categories database;
// a picked name is added to the text unless it is there already.
#pragma once

#include <string>

#include "windows.h"

namespace editors {

class CategoryField {
public:
    CategoryField(int textId, int listId) : textId_(textId), listId_(listId) {}

    // Fills the list: a first entry that invites a choice, then the database's names.
    void load(HWND dialog, const std::u16string& categories);
    // A name chosen in the list joins the text when the list closes, and the list goes back to its
    // first entry.
    bool onCommand(HWND dialog, WORD id, WORD code);
    // The text, names trimmed and joined with ", ".
    std::u16string text(HWND dialog) const;
    // Puts the names the categories database lacks into it.
    void remember(HWND dialog) const;

private:
    int textId_;
    int listId_;
};

} // namespace editors
