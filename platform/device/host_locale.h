// The host's locale as the ICU locale id a new device starts with.
#pragma once

#include <string>
#include <string_view>

namespace device {

// The id named by LC_ALL, else LC_TIME, else LANG ("de_DE.UTF-8" gives "de_DE"); "en_US" when
// none is set or the host uses the C locale.
std::string hostLocale();

// The id within one locale variable's value; empty for the C locale or a value that names none.
std::string localeIdFrom(std::string_view value);

} // namespace device
