// What the automation dump asks of a window: a registered message whose lParam points at a
// std::u16string to which the window appends its lines (each ending in '\n'), and how those lines
// write numbers.
#pragma once

#include <string>

#include "windef.h"

namespace user {

UINT automationDumpMessage();
std::u16string dumpNumber(long long value);

} // namespace user
