// Any bytes given to the calendar and address book readers: they must report, never crash, hang
// or grow without bound. Recurrence rules they accept are expanded too, as a search would: near
// the first start and far from it, in the series' own zone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "poom/calendar_import.h"
#include "poom/series_expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const poom::TimeZonePolicy policy = *poom::TimeZonePolicy::named("Europe/Berlin");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    poom::ParsedCalendar parsed = poom::parseCalendar(text, policy);
    int expanded = 0;
    for (const poom::ParsedItem& item : parsed.items) {
        const poom::AppointmentData& a = item.appointment;
        if (a.rule.empty() || ++expanded > 2)
            continue;
        poom::SeriesDefinition series;
        series.rule = a.rule;
        series.start = a.start;
        series.end = a.end;
        series.allDay = a.allDay;
        series.zone = a.zone.value_or("");
        series.deviceZone = a.deviceZone;
        poom::lastStart(series);
        for (poom::LocalSeconds from :
             {a.start, poom::LocalSeconds{a.start + 80LL * 365 * poom::secondsPerDay}})
            poom::expandSeries(series, from, from + 31 * poom::secondsPerDay, poom::maxStartsPerWindow,
                               [](poom::LocalSeconds) { return true; });
    }
    return 0;
}
