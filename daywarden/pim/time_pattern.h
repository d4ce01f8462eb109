// The time picture of the appointment texts, from the user's locale: "h':'mmt" on a 12-hour clock
// (9:00A), "H':'mm" on a 24-hour clock (21:00), with the locale's own separator standing quoted.
#pragma once

#include <string>

#include <windef.h>

std::u16string timePattern();
