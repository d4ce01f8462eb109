// The rows and columns of a report-view list and the rules that do not need a window: where a
// sorted list puts a new row, which row LVM_GETNEXTITEM finds, single selection, state changes.
#pragma once

#include <string>
#include <vector>

#include "commctrl.h"

namespace controls {

struct ListRow {
    std::u16string text;
    std::vector<std::u16string> subItems; // column 1 onwards
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
};

struct ListColumn {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::u16string text;
};

enum class SortOrder { None, Ascending, Descending };

class ListModel {
public:
    int count() const { return static_cast<int>(rows_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    ListRow& row(int index) { return rows_[static_cast<size_t>(index)]; }
    const ListRow& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    std::vector<ListRow>& rows() { return rows_; }

    // Where a row goes: its index for an unsorted list (clamped to the end), else after every row
    // whose text sorts before or equal to its own (case-insensitive).
    int insertPosition(int requested, const std::u16string& text, SortOrder order) const;
    int insert(int position, ListRow row);
    void erase(int index) { rows_.erase(rows_.begin() + index); }
    void clear() { rows_.clear(); }

    // LVM_GETNEXTITEM in report view.
    int next(int start, UINT flags) const;
    int selectedCount() const;

    std::vector<ListColumn> columns;

private:
    std::vector<ListRow> rows_;
};

// Case-insensitive comparison of row texts, as the sorted styles order them.
int compareRowText(const std::u16string& a, const std::u16string& b);

// The state image index held in a row's state.
inline int stateImageOf(UINT state) {
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}
// A text as a row or column keeps it: none for a null pointer or LPSTR_TEXTCALLBACKW.
std::u16string textOf(LPCWSTR text);
// Copies a text into a caller's buffer of `capacity` characters, cut to fit and terminated.
void copyText(const std::u16string& text, LPWSTR buffer, int capacity);

} // namespace controls
