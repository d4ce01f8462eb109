// The texts of the item menus and of the agenda's lists, read from the program's resources by
// their string-table numbers (res/resource.h names them).
#pragma once

#include <string>

#include <windef.h>

#include "res/resource.h"

// The string's text; empty when the resources have none.
std::u16string loadViewString(UINT id);
