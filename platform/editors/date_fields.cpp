#include "editors/date_fields.h"

#include "poom/date_text.h"
#include "windows.h"

namespace editors {
namespace {

bool isBlank(const std::u16string& text) {
    return text.find_first_not_of(u" \t") == std::u16string::npos;
}

// The time part alone must be a time: the date reader would also take a second date there.
bool hasDigit(const std::u16string& text) {
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            return true;
        }
    }
    return false;
}

} // namespace

std::u16string dateText(poom::LocalSeconds seconds) {
    SYSTEMTIME time = poom::systemTimeFromSeconds(seconds);
    WCHAR text[64] = {};
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 64);
    return text;
}

std::u16string timeText(poom::LocalSeconds seconds) {
    SYSTEMTIME time = poom::systemTimeFromSeconds(seconds);
    WCHAR text[64] = {};
    GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 64);
    return text;
}

std::optional<poom::LocalSeconds> parseDate(const std::u16string& text) {
    if (isBlank(text)) {
        return std::nullopt;
    }
    auto seconds = poom::parseDateTimeText(text, poom::LocalePictures::systemDefault());
    // A date alone reads as its midnight; anything later means a time was typed into it.
    if (!seconds || poom::startOfDay(*seconds) != *seconds) {
        return std::nullopt;
    }
    return seconds;
}

std::optional<poom::LocalSeconds> parseDateAndTime(const std::u16string& date, const std::u16string& time) {
    auto day = parseDate(date);
    if (!day || isBlank(time) || !hasDigit(time)) {
        return std::nullopt;
    }
    auto seconds = poom::parseDateTimeText(date + u" " + time, poom::LocalePictures::systemDefault());
    if (!seconds || poom::startOfDay(*seconds) != *day) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace editors
