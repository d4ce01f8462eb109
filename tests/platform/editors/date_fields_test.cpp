// What the editors accept as a date, a time and a number of minutes: the locale's own short forms
// read back to the moment they were made from, and texts that only look close refused.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "editors/date_fields.h"
#include "editors/number_field.h"
#include "support/temp_device.h"

namespace {

poom::LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0) {
    return *poom::secondsFromCivil({y, mo, d, h, mi, 0});
}

class DateFieldsTest : public support::DeviceTest {};

TEST_F(DateFieldsTest, TheLocalesOwnFormsReadBack) {
    for (poom::LocalSeconds moment :
         {at(2026, 12, 22, 0, 0), at(2027, 1, 5, 13, 45), at(2024, 2, 29, 23, 59)}) {
        std::u16string date = editors::dateText(moment), time = editors::timeText(moment);
        EXPECT_EQ(editors::parseDate(date), poom::startOfDay(moment)) << moment;
        EXPECT_EQ(editors::parseDateAndTime(date, time), moment) << moment;
    }
}

TEST_F(DateFieldsTest, RefusesWhatIsNotADateOrATime) {
    const std::u16string day = editors::dateText(at(2026, 12, 22));
    const std::vector<std::u16string> badDates = {u"", u"   ", u"tomorrow", u"12/40/2026x",
                                                  day + u" " + editors::timeText(at(2026, 12, 22, 9, 30))};
    for (const auto& text : badDates) {
        EXPECT_EQ(editors::parseDate(text), std::nullopt)
            << "date '" << std::string(text.begin(), text.end()) << "'";
    }
    // A time field that holds another date, or nothing, is not a time.
    const std::vector<std::u16string> badTimes = {u"", u"noon", u"25:99", day};
    for (const auto& text : badTimes) {
        EXPECT_EQ(editors::parseDateAndTime(day, text), std::nullopt)
            << "time '" << std::string(text.begin(), text.end()) << "'";
    }
}

TEST(NumberField, TakesDigitsWithinTheRange) {
    struct Case {
        std::u16string text;
        std::optional<long> value;
    };
    const std::vector<Case> cases = {{u"45", 45},           {u" 0 ", 0},
                                     {u"40320", 40320},     {u"40321", std::nullopt},
                                     {u"-5", std::nullopt}, {u"1e3", std::nullopt},
                                     {u"", std::nullopt},   {u"9999999999999", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(editors::parseNumber(c.text, 0, 40320), c.value)
            << std::string(c.text.begin(), c.text.end());
    }
}

} // namespace
