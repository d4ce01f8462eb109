/*
 * Reads a locale's date and time data out of ICU and hands it out as device pictures, names and
 * locale-info values. load fills a new object in one pass and returns null when a required piece
 * is missing; the separators are cut from pictures already converted. The long date and year-month
 * pictures are added under once flags on first request, which lets threads share a const object.
 * info derives field order and hour style from the same pictures.
 */
#include "locale/locale_data.h"

#include <cstring>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include "locale/picture_converter.h"

namespace dw::locale {
namespace {

std::u16string toU16(const icu::UnicodeString& text) {
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

std::u16string patternOf(const icu::SimpleDateFormat& format) {
    icu::UnicodeString pattern;
    format.toPattern(pattern);
    return toU16(pattern);
}

// Takes ownership of the formatter, so a create call can be passed in directly. A null pointer, or
// a formatter that is not a SimpleDateFormat and so has no pattern to read, gives nullopt.
std::optional<std::u16string> patternOf(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> owned(format);
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(owned.get());
    if (simple == nullptr)
        return std::nullopt;
    return patternOf(*simple);
}

bool isPictureLetter(char16_t c) {
    return c == u'd' || c == u'M' || c == u'y' || c == u'g' || c == u'h' || c == u'H' || c == u'm' ||
           c == u's' || c == u't';
}

// The unquoted text between the first two fields of a picture ("/" of M/d/yyyy), or the fallback.
std::u16string firstSeparator(const std::u16string& picture, std::u16string fallback) {
    // For "M/d/yyyy" the first loop stops at 0, the second at 1, and the third runs from 1 to 2,
    // which gives "/".
    std::size_t i = 0;
    while (i < picture.size() && !isPictureLetter(picture[i]))
        ++i;
    while (i < picture.size() && isPictureLetter(picture[i]))
        ++i;
    std::size_t start = i;
    while (i < picture.size() && !isPictureLetter(picture[i]) && picture[i] != u'\'')
        ++i;
    // Nothing was collected because a quote or the end follows the first field, or the picture
    // ended before a second field: either way there is no separator to report.
    if (i == start || i == picture.size())
        return fallback;
    return picture.substr(start, i - start);
}

// The short date's two-digit year widened: the device's short dates show four-digit years, and
// the store's restriction texts must keep the century when they are parsed back.
std::u16string widenYear(const std::u16string& picture) {
    std::u16string out;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size();) {
        char16_t c = picture[i];
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u'y') {
            std::size_t run = 0;
            while (i < picture.size() && picture[i] == u'y') {
                ++run;
                ++i;
            }
            // Just a run of two is widened: "M/d/yy" becomes "M/d/yyyy", while "yyyy" passes
            // through unchanged. A y inside quotes is text and is copied as it stands.
            out += run == 2 ? u"yyyy" : std::u16string(run, u'y');
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// 0 month-day-year, 1 day-month-year, 2 year-month-day, from the order of the picture's fields.
DWORD fieldOrder(const std::u16string& picture) {
    // npos is the largest position, so a field the picture lacks sorts after those it has.
    std::size_t d = std::u16string::npos, m = d, y = d;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        char16_t c = picture[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // A day name (ddd, dddd) is not the day number.
        if (c == u'd') {
            std::size_t run = 0;
            while (i + run < picture.size() && picture[i + run] == u'd')
                ++run;
            if (run <= 2 && d == std::u16string::npos)
                d = i;
            // Stops on the last letter of the run, since the loop adds one more. In "dddd, d MMMM
            // yyyy" the day name is passed over and the day number is found at 6, before the month
            // at 8, giving 1.
            i += run - 1;
        } else if (c == u'M' && m == std::u16string::npos) {
            m = i;
        } else if (c == u'y' && y == std::u16string::npos) {
            y = i;
        }
    }
    if (y < m && y < d)
        return 2;
    if (d < m)
        return 1;
    return 0;
}

bool hasLeadingZeroHour(const std::u16string& picture) {
    return picture.find(u"hh") != std::u16string::npos || picture.find(u"HH") != std::u16string::npos;
}

bool isTwelveHour(const std::u16string& picture) {
    return picture.find(u'h') != std::u16string::npos;
}

} // namespace

// The checks run from cheap to costly, and nothing is stored until the language is known to have
// data. The caller owns the result.
std::unique_ptr<const LocaleData> LocaleData::load(const std::string& icuId) {
    icu::Locale locale(icuId.c_str());
    if (locale.isBogus() || *locale.getLanguage() == '\0')
        return nullptr;
    // Building a formatter is most of the cost of a locale, and the short date's formatter holds
    // the names and the week rules already: they are taken from it rather than built again.
    std::unique_ptr<icu::DateFormat> shortFormat(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    auto* shortSimple = dynamic_cast<icu::SimpleDateFormat*>(shortFormat.get());
    if (shortSimple == nullptr || shortSimple->getCalendar() == nullptr)
        return nullptr;
    // The device counts in the Gregorian calendar; a locale that counts in another one by default
    // (Buddhist, Islamic) has its formatter's names in that calendar, so Gregorian ones are read.
    UErrorCode status = U_ZERO_ERROR;
    std::optional<icu::DateFormatSymbols> gregorianSymbols;
    const icu::DateFormatSymbols* symbolsOfLocale = shortSimple->getDateFormatSymbols();
    // symbolsOfLocale points either into shortFormat or into gregorianSymbols, so both must
    // outlive the name reads below.
    if (symbolsOfLocale == nullptr || std::strcmp(shortSimple->getCalendar()->getType(), "gregorian") != 0) {
        gregorianSymbols.emplace(locale, status);
        if (U_FAILURE(status))
            return nullptr;
        symbolsOfLocale = &*gregorianSymbols;
    }
    const icu::DateFormatSymbols& symbols = *symbolsOfLocale;
    // ICU answers an unknown locale with fallback data instead of an error, so the language of the
    // data really used is compared. Regions are left out of the test: "de_AT" served from "de"
    // data is accepted.
    icu::Locale actual = symbols.getLocale(ULOC_ACTUAL_LOCALE, status);
    if (U_FAILURE(status) || std::string(actual.getLanguage()) != locale.getLanguage())
        return nullptr;

    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<LocaleData> data(new LocaleData);
    data->icuId_ = locale.getName();
    data->lcid_ = uloc_getLCID(data->icuId_.c_str());

    auto shortPattern = patternOf(*shortSimple);
    auto timePattern = patternOf(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    if (!timePattern)
        return nullptr;

    // The year is widened before the separator and the field order are taken, so they describe the
    // picture that callers get. shortDate_ and timeFormat_ must be set before the two
    // firstSeparator calls.
    data->shortDate_ = widenYear(pictureFromIcuPattern(shortPattern));
    data->timeFormat_ = pictureFromIcuPattern(*timePattern);
    data->dateSeparator_ = firstSeparator(data->shortDate_, u"/");
    data->timeSeparator_ = firstSeparator(data->timeFormat_, u":");

    using Symbols = icu::DateFormatSymbols;
    int32_t count = 0;
    const icu::UnicodeString* days = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::WIDE);
    const icu::UnicodeString* shortDays =
        symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    // ICU counts weekdays from 1 = Sunday, with an empty entry 0.
    for (int i = 0; i < 7 && i + 1 < count; ++i) {
        // The shift by one drops ICU's empty entry and makes index 0 Sunday, which dayName and
        // info both count on.
        data->dayNames_[i] = toU16(days[i + 1]);
        data->abbrevDayNames_[i] = toU16(shortDays[i + 1]);
    }
    // Month tables have no empty first entry, so January is index 0. The standalone and format
    // forms are kept apart because some languages inflect the month after a day number: Polish has
    // "maj" alone but "maja" in a date.
    const icu::UnicodeString* months = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    for (int i = 0; i < 12 && i < count; ++i)
        data->monthNames_[i] = toU16(months[i]);
    months = symbols.getMonths(count, Symbols::FORMAT, Symbols::WIDE);
    for (int i = 0; i < 12 && i < count; ++i)
        data->monthFormatNames_[i] = toU16(months[i]);
    months = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    for (int i = 0; i < 12 && i < count; ++i)
        data->abbrevMonthNames_[i] = toU16(months[i]);
    const icu::UnicodeString* markers = symbols.getAmPmStrings(count);
    if (count >= 2) {
        data->am_ = toU16(markers[0]);
        data->pm_ = toU16(markers[1]);
    }
    // The Gregorian eras are BC at 0 and AD at 1; the second is the one for present dates.
    const icu::UnicodeString* eras = symbols.getEras(count);
    if (count >= 2)
        data->era_ = toU16(eras[1]);

    // The week rules come from the formatter's own calendar even when the names were read from
    // Gregorian symbols.
    const icu::Calendar* calendar = shortSimple->getCalendar();
    UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
    if (U_FAILURE(status))
        return nullptr;
    data->firstDayOfWeek_ = (static_cast<DWORD>(first) + 5) % 7; // UCAL_SUNDAY = 1 -> 6, MONDAY = 2 -> 0
    uint8_t minimalDays = calendar->getMinimalDaysInFirstWeek();
    // ICU gives the number of days a week needs in the new year to count as its first: 7 is a full
    // week (1), 4 to 6 the four-day rule (2), and less means the week holding 1 January (0).
    data->firstWeekOfYear_ = minimalDays >= 7 ? 1 : minimalDays >= 4 ? 2 : 0;
    return data;
}

// A locale whose ICU data has a short date has the full one and a year-month skeleton too; should
// either be missing, the short date stands in rather than an empty picture.
const std::u16string& LocaleData::longDate() const {
    // Concurrent first callers wait until one of them has built the picture. The string is not
    // changed afterwards, so the returned reference stays good as long as the object lives.
    std::call_once(longDateOnce_, [this] {
        icu::Locale locale(icuId_.c_str());
        auto pattern = patternOf(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
        longDate_ = pattern ? pictureFromIcuPattern(*pattern) : shortDate_;
    });
    return longDate_;
}

const std::u16string& LocaleData::yearMonth() const {
    std::call_once(yearMonthOnce_, [this] {
        icu::Locale locale(icuId_.c_str());
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // The skeleton names the wanted fields and the locale picks their order and wording;
        // English "MMMM y" ends up as "MMMM yyyy". The generator is touched only if its creation
        // succeeded.
        icu::UnicodeString pattern;
        if (U_SUCCESS(status))
            pattern = generator->getBestPattern(u"yMMMM", status);
        yearMonth_ = U_SUCCESS(status) ? pictureFromIcuPattern(toU16(pattern)) : shortDate_;
    });
    return yearMonth_;
}

// Types are matched exactly, so a caller must strip flag bits such as LOCALE_NOUSEROVERRIDE first.
// Asking for the long date, its field order or the year-month picture may trigger their first
// build.
std::optional<LocaleData::Info> LocaleData::info(LCTYPE type) const {
    // Writes a single digit, which is enough because the values passed below stay within 0 to 6.
    auto number = [](DWORD value) {
        return Info{std::u16string(1, static_cast<char16_t>(u'0' + value)), value};
    };
    auto text = [](const std::u16string& value) { return Info{value, std::nullopt}; };
    // The device's names start at Monday and the array at Sunday: name 1 reads index 1, and name 7
    // wraps round to index 0.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)
        return text(dayNames_[(type - LOCALE_SDAYNAME1 + 1) % 7]); // name 1 is Monday
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
        return text(abbrevDayNames_[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7]);
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
        return text(monthNames_[type - LOCALE_SMONTHNAME1]);
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
        return text(abbrevMonthNames_[type - LOCALE_SABBREVMONTHNAME1]);
    switch (type) {
    case LOCALE_SSHORTDATE:
        return text(shortDate_);
    case LOCALE_SLONGDATE:
        return text(longDate());
    case LOCALE_SYEARMONTH:
        return text(yearMonth());
    case LOCALE_STIMEFORMAT:
        return text(timeFormat_);
    case LOCALE_SDATE:
        return text(dateSeparator_);
    case LOCALE_STIME:
        return text(timeSeparator_);
    case LOCALE_S1159:
        return text(am_);
    case LOCALE_S2359:
        return text(pm_);
    // On the device 0 stands for a 12-hour clock and 1 for a 24-hour one.
    case LOCALE_ITIME:
        return number(isTwelveHour(timeFormat_) ? 0 : 1);
    case LOCALE_ITLZERO:
        return number(hasLeadingZeroHour(timeFormat_) ? 1 : 0);
    case LOCALE_IDATE:
        return number(fieldOrder(shortDate_));
    case LOCALE_ILDATE:
        return number(fieldOrder(longDate()));
    case LOCALE_IFIRSTDAYOFWEEK:
        return number(firstDayOfWeek_);
    case LOCALE_IFIRSTWEEKOFYEAR:
        return number(firstWeekOfYear_);
    default:
        return std::nullopt;
    }
}

} // namespace dw::locale
