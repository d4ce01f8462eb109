// Everything the device's locale functions need of one ICU locale, read from ICU once.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "winnls.h"

namespace dw::locale {

class LocaleData {
public:
    // Null when ICU has no data of its own for the id (it would only offer its root locale).
    static std::unique_ptr<const LocaleData> load(const std::string& icuId);

    const std::string& icuId() const { return icuId_; }
    LCID lcid() const { return lcid_; }

    // A GetLocaleInfoW value: text, or a number for the I types (LOCALE_ITIME and the like).
    struct Info {
        std::u16string text;
        std::optional<DWORD> number;
    };
    std::optional<Info> info(LCTYPE type) const;

    const std::u16string& shortDate() const { return shortDate_; }
    // Read from ICU on first use: their patterns cost more to build than the rest of the locale,
    // and most processes format only short dates and times.
    const std::u16string& longDate() const;
    const std::u16string& yearMonth() const;
    const std::u16string& timeFormat() const { return timeFormat_; }
    // Weekdays counted from Sunday = 0, as SYSTEMTIME counts them.
    const std::u16string& dayName(int sundayBased) const { return dayNames_[sundayBased]; }
    const std::u16string& abbrevDayName(int sundayBased) const { return abbrevDayNames_[sundayBased]; }
    // Months 1-12. The format form is the one that follows a day number (genitive in some languages).
    const std::u16string& monthName(int month) const { return monthNames_[month - 1]; }
    const std::u16string& monthNameAfterDay(int month) const { return monthFormatNames_[month - 1]; }
    const std::u16string& abbrevMonthName(int month) const { return abbrevMonthNames_[month - 1]; }
    const std::u16string& am() const { return am_; }
    const std::u16string& pm() const { return pm_; }
    const std::u16string& era() const { return era_; }

private:
    LocaleData() = default;

    std::string icuId_;
    LCID lcid_ = 0;
    std::u16string shortDate_, timeFormat_;
    mutable std::once_flag longDateOnce_, yearMonthOnce_;
    mutable std::u16string longDate_, yearMonth_;
    std::u16string dateSeparator_, timeSeparator_;
    std::array<std::u16string, 7> dayNames_, abbrevDayNames_;
    std::array<std::u16string, 12> monthNames_, monthFormatNames_, abbrevMonthNames_;
    std::u16string am_, pm_, era_;
    DWORD firstDayOfWeek_ = 6;  // 0 = Monday ... 6 = Sunday
    DWORD firstWeekOfYear_ = 0; // 0 holds 1 January, 1 first full week, 2 first four-day week
};

} // namespace dw::locale
