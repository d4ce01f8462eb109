/*
 * Orders, places and searches list rows held in a vector. A new row goes in by two steps:
 * insertPosition scans for the place using compareRowText, then insert stores the row there
 * without checking the position. The scan stops at the first row that sorts later, so it relies on
 * the rows already being in the same order. copyText and textOf carry texts between callers'
 * pointers and the model.
 */
#include "controls/list_view_model.h"

#include <algorithm>

namespace controls {

namespace {
char16_t fold(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<char16_t>(c - u'a' + u'A');
    }
    // Latin-1 small letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9; 0xF7 is the
    // division sign and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}
} // namespace

int compareRowText(const std::u16string& a, const std::u16string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]);
        const char16_t y = fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ListModel::insertPosition(int requested, const std::u16string& text, SortOrder order) const {
    if (order == SortOrder::None) {
        return std::clamp(requested, 0, count());
    }
    int position = 0;
    while (position < count()) {
        const int c = compareRowText(row(position).text, text);
        if (order == SortOrder::Ascending ? c > 0 : c < 0) {
            break;
        }
        ++position;
    }
    return position;
}

int ListModel::insert(int position, ListRow newRow) {
    rows_.insert(rows_.begin() + position, std::move(newRow));
    return position;
}

int ListModel::next(int start, UINT flags) const {
    // With no state flag given, wanted is 0 and any row matches, so the search yields the
    // neighbouring row.
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const auto matches = [&](int index) { return (row(index).state & wanted) == wanted; };
    if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) != 0) {
        return -1; // one column of rows: nothing lies beside a row
    }
    if ((flags & (LVNI_ABOVE | LVNI_BELOW)) != 0) {
        if (!valid(start)) {
            return -1;
        }
        const int step = (flags & LVNI_ABOVE) != 0 ? -1 : 1;
        for (int index = start + step; valid(index); index += step) {
            if (matches(index)) {
                return index;
            }
        }
        return -1;
    }
    // A negative start begins at row 0; otherwise the start row itself is not examined.
    for (int index = start < 0 ? 0 : start + 1; index < count(); ++index) {
        if (matches(index)) {
            return index;
        }
    }
    return -1;
}

int ListModel::selectedCount() const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(),
                                          [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; }));
}

void copyText(const std::u16string& text, LPWSTR buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return;
    }
    // One place is kept for the terminator: a capacity of 4 takes abc from abcdef and puts the
    // zero in buffer[3].
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

std::u16string textOf(LPCWSTR text) {
    if (text == nullptr || text == LPSTR_TEXTCALLBACKW) {
        return {};
    }
    return std::u16string(text);
}

} // namespace controls
