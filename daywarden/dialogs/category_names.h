// The category names the device knows, from the store's "\Categories Database", and the filter
// text built from the names chosen.
#pragma once

#include <string>
#include <vector>

// The first property's string of every record, in the database's order (sorted on the name).
// False, with nothing appended, when the database cannot be opened.
bool readCategoryNames(std::vector<std::u16string>& names);

// The names joined by "," with nothing between them; empty for no names.
std::u16string joinFilterText(const std::vector<std::u16string>& names);
