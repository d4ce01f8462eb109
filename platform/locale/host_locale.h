// The host's own locale choice, for a device whose registry names none.
#pragma once

#include <string>

namespace dw::locale {

// The first of LC_ALL, LC_TIME and LANG that names a locale, as an ICU id; "en_US" when none does.
std::string hostLocaleId();

} // namespace dw::locale
