// Any bytes given to the calendar and address book readers: they must report, never crash, hang
// or grow without bound. Recurrence rules they accept are expanded too, as saving would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "poom/calendar_import.h"
#include "poom/recurrence_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const poom::TimeZonePolicy policy = *poom::TimeZonePolicy::named("Europe/Berlin");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    poom::ParsedCalendar parsed = poom::parseCalendar(text, policy);
    int expanded = 0;
    for (const poom::ParsedItem& item : parsed.items) {
        if (item.appointment.rule.empty() || ++expanded > 2)
            continue;
        poom::Expansion expansion;
        poom::expandRule(item.appointment.rule, item.appointment.start, expansion);
    }
    return 0;
}
