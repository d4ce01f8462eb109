// The texts of the program's store side (the multi-day marker, the delete questions and their
// title), by their string-table numbers (res/resource.h names them). They are built into the
// program, not read from its string table.
#pragma once

#include <windef.h>

#include "res/resource.h"

// The text of a string; an empty text for a number that has none.
const WCHAR* programString(UINT id);
