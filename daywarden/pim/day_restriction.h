// The store restriction that selects the appointments touching one day: those that start at or
// before its last minute and end at or after its midnight, written in the system default locale's
// short date and time formats as the store parses them.
#pragma once

#include <string>

#include <windef.h>

std::u16string dayRestriction(const SYSTEMTIME& day);
