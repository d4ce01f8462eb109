/*
 * Builds date bar titles in two steps: a date picture is read from the user's locale, then handed
 * to the date formatters of core/dates. The agenda's picture is shortened on the way, and a
 * picture that cannot be shortened sends agendaTitle to the short date instead.
 */
#include "app/view_titles.h"

#include "core/dates.h"
#include "winnls.h"

namespace {

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // The search resumes after the inserted text, so a replacement is not scanned again.
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A failed read, such as a value longer than the buffer, gives an empty string.
std::u16string userLocaleInfo(LCTYPE type) {
    WCHAR buffer[64] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 64) == 0) {
        return {};
    }
    return buffer;
}

} // namespace

std::optional<std::u16string> agendaTitlePattern(const std::u16string& longDatePattern) {
    if (longDatePattern.find(u'\'') != std::u16string::npos) {
        return std::nullopt;
    }
    std::u16string pattern = longDatePattern;
    replaceAll(pattern, u"MMMM", u"MMM");
    // "dddd, MMMM d, yyyy" is ", MMM d, yyyy" once the weekday is gone, and the erase leaves "MMM
    // d, yyyy".
    if (pattern.find(u"dddd") != std::u16string::npos) {
        replaceAll(pattern, u"dddd", u"");
        pattern.erase(0, pattern.find_first_not_of(u", "));
    }
    return pattern;
}

std::u16string agendaTitle(const SYSTEMTIME& date) {
    auto pattern = agendaTitlePattern(userLocaleInfo(LOCALE_SLONGDATE));
    if (!pattern) {
        WCHAR shortDate[32] = {};
        formatShortDate(date, shortDate, 32);
        return shortDate;
    }
    WCHAR title[64] = {};
    formatDate(date, pattern->c_str(), title, 64);
    return title;
}

std::u16string yearMonthTitle(const SYSTEMTIME& date) {
    std::u16string pattern = userLocaleInfo(LOCALE_SYEARMONTH);
    WCHAR title[64] = {};
    formatDate(date, pattern.c_str(), title, 64);
    return title;
}
