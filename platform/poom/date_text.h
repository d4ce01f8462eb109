// Reads the date and time texts of restrictions by the system default locale's own pictures: the
// short date (LOCALE_SSHORTDATE) followed by the time (LOCALE_STIMEFORMAT, seconds optional), as
// GetDateFormatW with DATE_SHORTDATE and GetTimeFormatW give them. The time may be left out
// (midnight). An ISO text "YYYY-MM-DD[ HH:MM[:SS]]" is read in every locale.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poom/local_time.h"

namespace poom {

struct LocalePictures {
    std::u16string shortDate;
    std::u16string time;
    std::u16string am, pm;
    std::vector<std::u16string> monthNames;      // 12 full names
    std::vector<std::u16string> monthShortNames; // 12 abbreviations

    // The system default locale's, read through GetLocaleInfoW.
    static LocalePictures systemDefault();
    // The same, kept for the calling thread while the locale and its date and time pictures stay
    // the same (every search parses the dates of its restriction with them).
    static std::shared_ptr<const LocalePictures> current();
};

std::optional<LocalSeconds> parseDateTimeText(std::u16string_view text, const LocalePictures& pictures);
// The same with the system default locale's pictures (LocalePictures::current), read only when the
// text is not ISO.
std::optional<LocalSeconds> parseDateTimeText(std::u16string_view text);

} // namespace poom
