// The program's texts, by their string-table numbers. They stand here until the resources carry
// the string table; the resource loader then replaces this lookup.
#pragma once

#include <windef.h>

enum ProgramString : UINT {
    IDS_APP_TITLE = 1,
    IDS_MULTI_DAY = 6,
    IDS_DELETE_APPOINTMENT = 10,
    IDS_DELETE_SERIES = 11,
};

// The text of a string; an empty text for a number that has none.
const WCHAR* programString(UINT id);
