// The platform's locale functions over the cached ICU locales.
#include "winnls.h"

#include <cstring>
#include <string_view>

#include "locale/locale_cache.h"
#include "locale/output_buffer.h"
#include "locale/picture_formatter.h"
#include "locale/string_collator.h"
#include "winbase.h"

using dw::locale::copyOut;
using dw::locale::DefaultLocale;
using dw::locale::LocaleCache;
using dw::locale::LocaleData;

namespace {

// The functions below return 0 for failure, so an error path can set the code and return in one
// statement.
int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The month indexes the table, so it must already be known to lie in 1 to 12; validDate tests that
// first. February has 29 days in 2000 and 2024 but 28 in 1900.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The range a FILETIME holds, as the device checks a date before formatting it.
bool validDate(const SYSTEMTIME& date) {
    return date.wYear >= 1601 && date.wYear <= 30827 && date.wMonth >= 1 && date.wMonth <= 12 &&
           date.wDay >= 1 && date.wDay <= daysInMonth(date.wYear, date.wMonth);
}

// The fields are unsigned, so upper bounds are enough. A leap second written as 60 is refused.
bool validTime(const SYSTEMTIME& time) {
    return time.wHour <= 23 && time.wMinute <= 59 && time.wSecond <= 59 && time.wMilliseconds <= 999;
}

// A negative count means the text runs to its first null. Zero gives an empty view, and a positive
// count may take in embedded nulls.
std::u16string_view viewOf(LPCWSTR text, int chars) {
    if (chars < 0)
        return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(chars));
}

} // namespace

LCID GetUserDefaultLCID() {
    return LocaleCache::instance().defaultLocale(DefaultLocale::User)->lcid();
}

LCID GetSystemDefaultLCID() {
    return LocaleCache::instance().defaultLocale(DefaultLocale::System)->lcid();
}

// Looks the field up once, then writes it either as text or as a raw DWORD. The two modifier bits
// are stripped before the lookup, so info is asked for the bare field type.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int capacity) {
    if (!dw::locale::validOutput(data, capacity))
        return fail(ERROR_INVALID_PARAMETER);
    auto localeData = LocaleCache::instance().forLcid(locale);
    if (!localeData)
        return fail(ERROR_INVALID_PARAMETER);
    bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    auto info = localeData->info(type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER));
    if (!info)
        return fail(ERROR_INVALID_FLAGS);
    if (!asNumber)
        return copyOut(info->text, data, capacity);
    // A field that exists only as text cannot be returned as a number.
    if (!info->number)
        return fail(ERROR_INVALID_FLAGS);
    // The number fills two characters' worth of the buffer.
    constexpr int numberChars = sizeof(DWORD) / sizeof(WCHAR);
    // Capacity counts characters: a 4-byte DWORD takes 2 of them. Zero asks for that size, and 1
    // is too small.
    if (capacity == 0)
        return numberChars;
    if (capacity < numberChars)
        return fail(ERROR_INSUFFICIENT_BUFFER);
    DWORD value = *info->number;
    // Copied bytewise because a character buffer need not be aligned for a DWORD.
    std::memcpy(data, &value, sizeof value);
    return numberChars;
}

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer,
                   int capacity) {
    if (!dw::locale::validOutput(buffer, capacity))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD kind = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
    // kind & (kind - 1) clears the lowest set bit, so anything left means two formats were asked
    // for: binary 11 & 10 leaves 10. A picture from the caller excludes all three format bits.
    if ((flags & ~(kind | LOCALE_NOUSEROVERRIDE)) != 0 || (kind & (kind - 1)) != 0 || (format && kind != 0))
        return fail(ERROR_INVALID_FLAGS);
    auto localeData = LocaleCache::instance().forLcid(locale);
    if (!localeData)
        return fail(ERROR_INVALID_PARAMETER);
    SYSTEMTIME now;
    if (date == nullptr) {
        GetLocalTime(&now);
        date = &now;
    }
    if (!validDate(*date))
        return fail(ERROR_INVALID_PARAMETER);
    // The caller's picture comes first, then the format bit; with neither, the short date is used.
    std::u16string_view picture;
    if (format != nullptr)
        picture = format;
    else if (kind == DATE_LONGDATE)
        picture = localeData->longDate();
    else if (kind == DATE_YEARMONTH)
        picture = localeData->yearMonth();
    else
        picture = localeData->shortDate();
    return copyOut(dw::locale::formatDatePicture(*localeData, *date, picture), buffer, capacity);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer,
                   int capacity) {
    if (!dw::locale::validOutput(buffer, capacity))
        return fail(ERROR_INVALID_PARAMETER);
    // Unlike the date formats, these flags may be combined; the formatter applies them to the
    // picture.
    constexpr DWORD known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                            TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
    if ((flags & ~known) != 0)
        return fail(ERROR_INVALID_FLAGS);
    auto localeData = LocaleCache::instance().forLcid(locale);
    if (!localeData)
        return fail(ERROR_INVALID_PARAMETER);
    SYSTEMTIME now;
    if (time == nullptr) {
        GetLocalTime(&now);
        time = &now;
    }
    if (!validTime(*time))
        return fail(ERROR_INVALID_PARAMETER);
    // Only a null format selects the locale's picture. An empty string is used as it stands.
    std::u16string_view picture = format != nullptr ? std::u16string_view(format) : localeData->timeFormat();
    return copyOut(dw::locale::formatTimePicture(*localeData, *time, picture, flags), buffer, capacity);
}

int CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int aChars, LPCWSTR b, int bChars) {
    constexpr DWORD known = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS;
    if ((flags & ~known) != 0)
        return fail(ERROR_INVALID_FLAGS);
    // -1 is the one negative length accepted, and marks null-terminated text.
    if (a == nullptr || b == nullptr || aChars < -1 || bChars < -1)
        return fail(ERROR_INVALID_PARAMETER);
    auto localeData = LocaleCache::instance().forLcid(locale);
    if (!localeData)
        return fail(ERROR_INVALID_PARAMETER);
    auto result = dw::locale::StringCollator::instance().compare(localeData->icuId(), flags,
                                                                 viewOf(a, aChars), viewOf(b, bChars));
    if (!result)
        return fail(ERROR_INVALID_PARAMETER);
    // The CSTR_ results are 1, 2 and 3, which leaves 0 to mean failure.
    return *result < 0 ? CSTR_LESS_THAN : *result > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}
