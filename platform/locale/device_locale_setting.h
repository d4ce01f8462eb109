// The device's own locale choice: REG_SZ values "User" and "System" under HKLM\System\Locale.
#pragma once

#include <optional>
#include <string>

namespace dw::locale {

enum class DefaultLocale { User, System };

// The ICU id the device registry names for the default locale, or nothing when the key or the
// value is missing, is not a string, or names no locale.
std::optional<std::string> deviceLocaleId(DefaultLocale which);

} // namespace dw::locale
