/*
 * Joins hour, quoted separator and minutes into a time picture for the user's clock.
 */
#include "pim/time_pattern.h"

#include <wcrt.h>
#include <winnls.h>

std::u16string timePattern() {
    WCHAR clock[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, clock, 16);
    WCHAR separator[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 16);
    // A setting of "1" means 24 hours; an unread one stays empty, converts to 0 and gives the
    // 12-hour picture.
    const bool twentyFourHours = _wtoi(clock) == 1;
    std::u16string pattern = twentyFourHours ? u"H'" : u"h'";
    pattern += separator;
    pattern += twentyFourHours ? u"'mm" : u"'mmt";
    return pattern;
}
