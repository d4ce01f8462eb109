/*
 * Builds a comma-separated text of category names from typing and from picks in a combo box. The
 * object holds just the two control ids; the names themselves live in the dialog's controls, so
 * load has to fill these before the other methods are of use. onCommand merges a pick into the
 * text, and remember passes the finished text to the categories database.
 */
#include "editors/category_field.h"

#include <algorithm>
#include <vector>

#include "editors/field_text.h"
#include "poom/category_list.h"
#include "poom/item_store.h"

namespace editors {

void CategoryField::load(HWND dialog, const std::u16string& categories) {
    setItemText(dialog, textId_, categories);
    SendDlgItemMessageW(dialog, listId_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Add..."));
    std::vector<std::u16string> names;
    // If the names cannot be read, the list keeps its first entry alone and typing still works.
    if (poom::categories::list(names)) {
        for (const auto& name : names) {
            SendDlgItemMessageW(dialog, listId_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    SendDlgItemMessageW(dialog, listId_, CB_SETCURSEL, 0, 0);
}

bool CategoryField::onCommand(HWND dialog, WORD id, WORD code) {
    if (id != listId_) {
        return false;
    }
    // Taken when the list closes, so that the keys can walk through it first.
    if (code != CBN_CLOSEUP && code != CBN_KILLFOCUS) {
        return true;
    }
    auto index = SendDlgItemMessageW(dialog, listId_, CB_GETCURSEL, 0, 0);
    // Leaves out both the "Add..." entry at 0 and CB_ERR, which is negative.
    if (index > 0) {
        WCHAR name[256] = {};
        SendDlgItemMessageW(dialog, listId_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(name));
        auto names = poom::categories::splitNames(itemText(dialog, textId_));
        // The comparison is exact, so "work" and "Work" count as two names.
        if (std::find(names.begin(), names.end(), std::u16string(name)) == names.end()) {
            names.emplace_back(name);
        }
        std::u16string joined;
        for (const auto& n : names) {
            joined += (joined.empty() ? u"" : u", ") + n;
        }
        setItemText(dialog, textId_, joined);
    }
    // Back at entry 0, a CBN_KILLFOCUS that follows the closing finds nothing to add a second
    // time.
    SendDlgItemMessageW(dialog, listId_, CB_SETCURSEL, 0, 0);
    return true;
}

std::u16string CategoryField::text(HWND dialog) const {
    std::u16string joined;
    for (const auto& n : poom::categories::splitNames(itemText(dialog, textId_))) {
        joined += (joined.empty() ? u"" : u", ") + n;
    }
    return joined;
}

void CategoryField::remember(HWND dialog) const {
    std::u16string names = text(dialog);
    if (names.empty()) {
        return;
    }
    // The database exists before the transaction that adds to it.
    bool saved =
        poom::categories::database() != 0 && poom::items::write([&](auto& connection, auto& changes) {
            return poom::categories::addFromText(connection, names, changes);
        });
    // A failure is just logged, so the caller's own save still stands.
    if (!saved) {
        OutputDebugStringW(u"editors: the categories database could not take the new names\n");
    }
}

} // namespace editors
