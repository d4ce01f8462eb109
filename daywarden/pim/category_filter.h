// A category filter: the names of the chosen categories, joined by "," (Business,Personal), and
// the test whether an item's own category text carries one of them. An empty filter text means no
// filtering at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windef.h>

class CategoryFilter {
public:
    explicit CategoryFilter(const WCHAR* filterText = nullptr);

    // Replaces the filter. A null or empty text filters nothing; otherwise the names are the text's
    // pieces between commas, runs of commas giving no empty names. Names are never trimmed.
    void assign(const WCHAR* filterText);

    // True when the filter is empty, or when one of the item's categories (its text split at ",",
    // one leading white-space character dropped from each piece) equals a name exactly.
    bool matches(const WCHAR* categories) const;

    bool filters() const { return filterText_.has_value(); }
    const std::vector<std::u16string>& names() const { return names_; }

private:
    std::optional<std::u16string> filterText_;
    std::vector<std::u16string> names_;
};
