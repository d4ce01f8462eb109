#include "pim/category_filter.h"

#include <string_view>

#include <wcrt.h>

namespace {

// The pieces of a text between commas, as wcstok gives them: no empty piece for a run of commas.
template <typename Visit> bool forEachPiece(std::u16string_view text, Visit visit) {
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t comma = text.find(u',', position);
        if (comma == std::u16string_view::npos)
            comma = text.size();
        if (comma > position && visit(text.substr(position, comma - position)))
            return true;
        position = comma + 1;
    }
    return false;
}

} // namespace

CategoryFilter::CategoryFilter(const WCHAR* filterText) {
    assign(filterText);
}

void CategoryFilter::assign(const WCHAR* filterText) {
    filterText_.reset();
    names_.clear();
    if (filterText == nullptr || filterText[0] == 0)
        return;
    filterText_ = filterText;
    forEachPiece(*filterText_, [this](std::u16string_view name) {
        names_.emplace_back(name);
        return false;
    });
}

bool CategoryFilter::matches(const WCHAR* categories) const {
    if (!filterText_)
        return true;
    if (categories == nullptr || categories[0] == 0)
        return false;
    return forEachPiece(categories, [this](std::u16string_view piece) {
        // The store separates its names with ", "; only that one space goes.
        if (iswspace(piece.front()))
            piece.remove_prefix(1);
        for (const std::u16string& name : names_)
            if (piece == name)
                return true;
        return false;
    });
}
