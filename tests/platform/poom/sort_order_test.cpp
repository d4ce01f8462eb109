// A search bounded in time (recurrences included) sorts its rows itself; it must give the order
// that SQLite gives the same search over the single appointments, for every kind of sort key.
#include "poom_fixture.h"

namespace poomtest {
namespace {

struct SortCase {
    const char16_t* property;
    bool descending;
};

class SortOrderTest : public StoreTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortOrderTest, BoundedSearchSortsAsTheStoreDoes) {
    // Case-only differences, a letter outside ASCII, equal subjects with different starts, equal
    // starts, all-day and timed, short and long: every key has ties and near-ties.
    struct Item {
        const char16_t* subject;
        int hour, minutes;
        bool allDay;
    } const items[] = {
        {u"apple", 9, 30, false},  {u"Apple", 8, 60, false},      {u"APPLE", 9, 30, false},
        {u"banana", 7, 15, false}, {u"\u00c9mile", 9, 45, false}, {u"Zebra", 0, 0, true},
        {u"zebra", 10, 30, false}, {u"", 11, 90, false},          {u"Banana", 7, 15, false},
    };
    for (const Item& item : items) {
        poom::LocalSeconds start = at(2024, 5, 14, item.hour);
        poom::LocalSeconds end = item.allDay ? at(2024, 5, 15) : start + item.minutes * 60;
        IAppointment* saved = newAppointment(item.subject, start, end, item.allDay);
        saved->Release();
    }
    const SortCase order = GetParam();
    auto findSorted = [&](bool includeRecurrences) {
        IPOutlookItemCollection* calendarItems = calendar(includeRecurrences);
        BSTR property = SysAllocString(order.property);
        EXPECT_EQ(calendarItems->Sort(property, order.descending ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
        SysFreeString(property);
        auto found = findAll(calendarItems, dayRestriction(at(2024, 5, 14)));
        calendarItems->Release();
        return found;
    };
    auto bySqlite = findSorted(false); // no span window: SQLite's ORDER BY
    auto bounded = findSorted(true);   // the span window: sorted in memory
    EXPECT_EQ(bySqlite.size(), std::size(items));
    EXPECT_EQ(bounded, bySqlite);
}

INSTANTIATE_TEST_SUITE_P(Orders, SortOrderTest,
                         ::testing::Values(SortCase{u"[Subject]", false}, SortCase{u"[Subject]", true},
                                           SortCase{u"[Start]", false}, SortCase{u"[Start]", true},
                                           SortCase{u"[Duration]", false}, SortCase{u"[AllDayEvent]", true},
                                           SortCase{u"[End]", false}),
                         [](const ::testing::TestParamInfo<SortCase>& info) {
                             std::string name;
                             for (const char16_t* c = info.param.property; *c; ++c)
                                 if (*c != u'[' && *c != u']')
                                     name += static_cast<char>(*c);
                             return name + (info.param.descending ? "Descending" : "Ascending");
                         });

} // namespace
} // namespace poomtest
