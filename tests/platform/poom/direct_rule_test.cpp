// The rules expanded without libical give exactly what libical gives: each rule is run once by
// libical from its first start, and every window's starts are compared with that run's.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "poom/direct_rule.h"
#include "poom/ical_time.h"

namespace poomtest {
namespace {

using poom::LocalSeconds;
using poom::secondsPerDay;

LocalSeconds at(int year, int month, int day, int hour = 0, int minute = 0) {
    return *poom::secondsFromCivil({year, month, day, hour, minute, 0});
}

icalrecurrencetype parse(const std::string& text) {
    icalrecurrencetype rule = icalrecurrencetype_from_string(text.c_str());
    rule.until.zone = nullptr; // an UNTIL is a wall-clock time of the rule's own zone
    icalerror_clear_errno();
    return rule;
}

// libical's starts after `first` up to `end`, from the first start.
std::vector<LocalSeconds> libicalStarts(const icalrecurrencetype& rule, LocalSeconds first,
                                        LocalSeconds end) {
    std::vector<LocalSeconds> starts;
    std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> iterator(
        icalrecur_iterator_new(rule, poom::floatingIcalTime(first)), icalrecur_iterator_free);
    if (!iterator)
        return starts;
    for (;;) {
        icaltimetype t = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(t))
            break;
        LocalSeconds s = *poom::secondsFromCivil({t.year, t.month, t.day, t.hour, t.minute, t.second});
        if (s > end)
            break;
        if (s > first)
            starts.push_back(s);
    }
    icalerror_clear_errno();
    return starts;
}

struct Window {
    LocalSeconds from, to; // both included
};

// Compares every window; the windows must lie before `end` of the libical run.
void compare(const std::string& text, LocalSeconds first, const std::vector<Window>& windows) {
    icalrecurrencetype rule = parse(text);
    std::optional<poom::DirectRule> direct = poom::DirectRule::of(rule, first);
    ASSERT_TRUE(direct) << text << " is left to libical";
    LocalSeconds end = first;
    for (const Window& w : windows)
        end = std::max(end, w.to);
    const std::vector<LocalSeconds> reference = libicalStarts(rule, first, end);
    for (const Window& w : windows) {
        std::vector<LocalSeconds> expected, found;
        for (LocalSeconds s : reference)
            if (s >= w.from && s <= w.to)
                expected.push_back(s);
        direct->starts(w.from, w.to, [&](LocalSeconds s) {
            found.push_back(s);
            return true;
        });
        ASSERT_EQ(found, expected) << text << " first " << first << " window " << w.from << " to " << w.to;
    }
}

std::vector<Window> windowsAround(LocalSeconds first) {
    std::vector<Window> windows;
    for (LocalSeconds offset : {-30 * secondsPerDay, LocalSeconds{0}, 40 * secondsPerDay, 400 * secondsPerDay,
                                3652 * secondsPerDay, 29220 * secondsPerDay})
        for (LocalSeconds length : {secondsPerDay, 7 * secondsPerDay, 62 * secondsPerDay})
            windows.push_back(
                {poom::startOfDay(first) + offset, poom::startOfDay(first) + offset + length - 1});
    windows.push_back({first - 3600, first + 800 * secondsPerDay}); // every start of two years and more
    return windows;
}

TEST(DirectRuleTest, ShapesRealCalendarsWriteGiveWhatLibicalGives) {
    // As Google Calendar, Outlook and Apple's Calendar write them (a COUNT has become the UNTIL of
    // its last start before a rule is expanded).
    const char* rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=2",
        "FREQ=DAILY;UNTIL=20260315T093000",
        "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR",
        "FREQ=DAILY;INTERVAL=3;BYDAY=SA,SU",
        "FREQ=WEEKLY",
        "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
        "FREQ=WEEKLY;WKST=SU;BYDAY=TU,TH",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE",
        "FREQ=WEEKLY;WKST=MO;INTERVAL=2;BYDAY=MO,WE",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,SA;WKST=SU",
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,SU;WKST=MO",
        "FREQ=WEEKLY;UNTIL=20270101T000000;INTERVAL=1;BYDAY=MO,WE,FR;WKST=SU",
        "FREQ=MONTHLY",
        "FREQ=MONTHLY;BYMONTHDAY=15",
        "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=MONTHLY;BYMONTHDAY=-1",
        "FREQ=MONTHLY;BYMONTHDAY=1,15;INTERVAL=3",
        "FREQ=MONTHLY;BYDAY=2TU",
        "FREQ=MONTHLY;BYDAY=-1FR",
        "FREQ=MONTHLY;INTERVAL=1;BYDAY=1MO",
        "FREQ=MONTHLY;BYDAY=5TH",
        "FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1",
        "FREQ=MONTHLY;BYSETPOS=-1;BYDAY=SU,MO,TU,WE,TH,FR,SA",
        "FREQ=MONTHLY;INTERVAL=6;BYDAY=-2MO",
        "FREQ=YEARLY",
        "FREQ=YEARLY;INTERVAL=2",
        "FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=15",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
        "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
        "FREQ=YEARLY;BYMONTH=1,7",
    };
    // Starts on ordinary days, on month ends, on a leap day, on a week's first and last days.
    const LocalSeconds firsts[] = {at(2024, 1, 15, 9, 30),   at(2024, 1, 31, 18), at(2024, 2, 29, 7),
                                   at(2023, 12, 31, 23, 59), at(2025, 6, 1, 0),   at(2027, 3, 28, 2, 30),
                                   at(2021, 11, 7, 12)};
    for (const char* rule : rules)
        for (LocalSeconds first : firsts)
            compare(rule, first, windowsAround(first));
}

TEST(DirectRuleTest, WeeklyRulesOnEveryWeekdaySetAndWeekStart) {
    // Which week every N weeks counts from depends on the weekdays, the week's first day and
    // the first start's weekday together: every combination of them.
    const char* weekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (int interval : {2, 3})
        for (int weekStart = 0; weekStart < 7; ++weekStart)
            for (unsigned mask = 1; mask < 128; ++mask) {
                std::string rule = "FREQ=WEEKLY;INTERVAL=" + std::to_string(interval) +
                                   ";WKST=" + weekdays[weekStart] + ";BYDAY=";
                for (int d = 0; d < 7; ++d)
                    if (mask & (1u << d))
                        rule += std::string(rule.back() == '=' ? "" : ",") + weekdays[d];
                for (int weekday = 0; weekday < 7; ++weekday) {
                    LocalSeconds first = at(2000, 5, 28, 8) + weekday * secondsPerDay; // from a Sunday
                    compare(rule, first, {{first, first + 50 * secondsPerDay}});
                    if (HasFatalFailure())
                        return;
                }
            }
}

TEST(DirectRuleTest, EndsWhereLibicalEnds) {
    // UNTIL on a start and just before one; no start after libical's last year.
    compare("FREQ=DAILY;UNTIL=20240120T093000", at(2024, 1, 15, 9, 30), {{at(2024, 1, 1), at(2024, 3, 1)}});
    compare("FREQ=DAILY;UNTIL=20240120T092959", at(2024, 1, 15, 9, 30), {{at(2024, 1, 1), at(2024, 3, 1)}});
    compare("FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20231231T000000", at(2024, 1, 15, 9, 30),
            {{at(2024, 1, 1), at(2025, 1, 1)}});
    for (const char* rule :
         {"FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,SU", "FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=YEARLY"})
        compare(rule, at(2575, 12, 31, 23),
                {{at(2582, 12, 1), at(2583, 2, 1)}, {at(2590, 1, 1), at(2590, 2, 1)}});
}

TEST(DirectRuleTest, OtherShapesStayWithLibical) {
    const char* rules[] = {
        "FREQ=HOURLY",                         // finer than a day
        "FREQ=DAILY;BYHOUR=9,17",              // more than one start a day
        "FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR", // both lists
        "FREQ=YEARLY;BYDAY=20MO",              // a position in the year
        "FREQ=YEARLY;BYMONTH=3,9;BYSETPOS=-1", // a position in the year's set
        "FREQ=YEARLY;BYWEEKNO=20",
        "FREQ=WEEKLY;BYDAY=1MO",
        "FREQ=WEEKLY;BYDAY=MO,MO",   // each start twice
        "FREQ=DAILY;UNTIL=20250101", // a date: the caller makes it the day's last second
    };
    for (const char* rule : rules)
        EXPECT_FALSE(poom::DirectRule::of(parse(rule), at(2024, 1, 15, 9, 30))) << rule;
    EXPECT_FALSE(poom::DirectRule::of(parse("FREQ=DAILY"), at(2583, 1, 1))) << "after libical's last year";
}

// A seeded walk over the shapes: intervals, weekday sets, month days from both ends, positions,
// first starts near month ends and in leap years, windows decades on and across year ends.
TEST(DirectRuleTest, RandomRulesGiveWhatLibicalGives) {
    std::mt19937 random(20270101);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* weekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    auto weekdaySet = [&](bool positions) {
        std::string set;
        int mask = pick(1, 127);
        for (int d = 0; d < 7; ++d) {
            if (!(mask & (1 << d)))
                continue;
            if (!set.empty())
                set += ",";
            if (positions) {
                int position = pick(-5, 5);
                set += position == 0 ? "" : std::to_string(position);
            }
            set += weekdays[d];
            if (positions && pick(0, 1) == 0)
                break; // mostly one position
        }
        return set;
    };
    auto monthDays = [&]() {
        std::string set;
        for (int n = pick(1, 3); n > 0; --n) {
            int day = pick(0, 3) == 0 ? -pick(1, 31) : pick(pick(0, 1) ? 28 : 1, 31);
            set += (set.empty() ? "" : ",") + std::to_string(day);
        }
        return set;
    };
    for (int n = 0; n < 600; ++n) {
        std::string rule;
        int interval = pick(0, 2) == 0 ? 1 : pick(1, pick(0, 3) == 0 ? 13 : 4);
        switch (pick(0, 3)) {
        case 0:
            rule = "FREQ=DAILY";
            if (pick(0, 1))
                rule += ";BYDAY=" + weekdaySet(false);
            break;
        case 1:
            rule = "FREQ=WEEKLY";
            if (pick(0, 3))
                rule += ";BYDAY=" + weekdaySet(false);
            if (pick(0, 1))
                rule += std::string(";WKST=") + weekdays[pick(0, 6)];
            break;
        case 2:
            rule = "FREQ=MONTHLY";
            switch (pick(0, 3)) {
            case 0:
                rule += ";BYMONTHDAY=" + monthDays();
                if (pick(0, 3) == 0)
                    rule += ";BYSETPOS=" + std::to_string(pick(0, 1) ? pick(1, 2) : -pick(1, 2));
                break;
            case 1:
                rule += ";BYDAY=" + weekdaySet(true);
                break;
            case 2:
                rule += ";BYDAY=" + weekdaySet(false) +
                        ";BYSETPOS=" + std::to_string(pick(0, 1) ? pick(1, 3) : -pick(1, 3));
                break;
            default:
                break;
            }
            break;
        default:
            rule = "FREQ=YEARLY";
            if (pick(0, 2)) {
                int month = pick(1, 12);
                rule += ";BYMONTH=" + std::to_string(month);
                if (pick(0, 3) == 0)
                    rule += "," + std::to_string(month % 12 + 1);
                if (pick(0, 1))
                    rule += ";BYMONTHDAY=" + (month == 2 && pick(0, 1) ? std::string("29") : monthDays());
                else if (pick(0, 2))
                    rule += ";BYDAY=" + weekdaySet(true);
            }
            break;
        }
        if (interval > 1)
            rule += ";INTERVAL=" + std::to_string(interval);
        // First starts mostly near a month's end, some on a leap day.
        int year = pick(1995, 2035), month = pick(1, 12);
        int length = poom::civilFromSeconds(at(month == 12 ? year + 1 : year, month % 12 + 1, 1) - 1).day;
        int day = pick(0, 2) ? pick(length - 3, length) : pick(1, length);
        if (pick(0, 20) == 0) {
            year = 2024;
            month = 2;
            day = 29;
        }
        LocalSeconds first = at(year, month, day, pick(0, 23), pick(0, 3) * 15);
        if (pick(0, 3) == 0)
            rule += ";UNTIL=" + std::string(icaltime_as_ical_string(
                                    poom::floatingIcalTime(first + pick(1, 3000) * secondsPerDay)));
        std::vector<Window> windows;
        for (int w = 0; w < 12; ++w) {
            LocalSeconds from = poom::startOfDay(first) + pick(-40, pick(0, 1) ? 800 : 30000) * secondsPerDay;
            if (pick(0, 3) == 0) // across a year's end
                from = at(poom::civilFromSeconds(from).year, 12, pick(20, 31));
            LocalSeconds length = pick(0, 2) ? secondsPerDay : pick(2, 62) * secondsPerDay;
            windows.push_back({from, from + length - 1});
        }
        SCOPED_TRACE(rule);
        compare(rule, first, windows);
        if (HasFatalFailure())
            return;
    }
}

// Any mix of the parts: what is not left to libical gives what libical gives.
TEST(DirectRuleTest, MixedPartsAreLeftToLibicalOrGiveWhatItGives) {
    std::mt19937 random(5545);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* frequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    const char* weekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    int direct = 0;
    for (int n = 0; n < 1500; ++n) {
        std::string rule = std::string("FREQ=") + frequencies[pick(0, 3)];
        auto list = [&](int count, auto item) {
            std::string text;
            for (int i = 0; i < count; ++i)
                text += (i ? "," : "") + item();
            return text;
        };
        if (pick(0, 1))
            rule += ";BYDAY=" + list(pick(1, 3), [&] {
                        int position = pick(0, 2) ? 0 : pick(-5, 5);
                        return (position ? std::to_string(position) : "") + weekdays[pick(0, 6)];
                    });
        if (pick(0, 2) == 0)
            rule += ";BYMONTHDAY=" +
                    list(pick(1, 2), [&] { return std::to_string(pick(0, 1) ? pick(1, 31) : -pick(1, 31)); });
        if (pick(0, 2) == 0)
            rule += ";BYMONTH=" + list(pick(1, 2), [&] { return std::to_string(pick(1, 12)); });
        if (pick(0, 3) == 0)
            rule += ";BYSETPOS=" +
                    list(pick(1, 2), [&] { return std::to_string(pick(0, 1) ? pick(1, 4) : -pick(1, 4)); });
        if (pick(0, 2) == 0)
            rule += std::string(";WKST=") + weekdays[pick(0, 6)];
        if (pick(0, 1))
            rule += ";INTERVAL=" + std::to_string(pick(1, 5));
        LocalSeconds first =
            at(pick(2000, 2030), pick(1, 12), pick(1, 28), pick(0, 23)) + pick(0, 3) * secondsPerDay;
        if (!poom::DirectRule::of(parse(rule), first))
            continue;
        ++direct;
        SCOPED_TRACE(rule);
        LocalSeconds from = poom::startOfDay(first) + pick(0, 3000) * secondsPerDay;
        compare(rule, first,
                {{first - secondsPerDay, first + 400 * secondsPerDay}, {from, from + 40 * secondsPerDay}});
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(direct, 300); // most mixes of these parts are common shapes
}

} // namespace
} // namespace poomtest
