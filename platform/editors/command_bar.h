// A menu bar of plain command buttons along the bottom of the screen (the editors' Cancel, the
// contacts program's New), built without resources since the store's programs have none.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "windows.h"

namespace editors {

// The bar goes with its owner. Null when it could not be made.
HWND createCommandBar(HWND owner, const std::vector<std::pair<UINT, std::u16string>>& commands);

} // namespace editors
