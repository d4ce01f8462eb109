// Any text as a restriction of Find: parsed and compiled against the appointments' properties
// with the locale's date reader; a malformed one must fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "poom/date_text.h"
#include "poom/restriction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes a UTF-16 code unit, as the program's BSTRs are.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    static const poom::LocalePictures pictures = poom::LocalePictures::systemDefault();
    std::string error;
    std::optional<poom::Restriction> restriction = poom::Restriction::parse(text, error);
    if (!restriction)
        return 0;
    auto resolve = [](std::u16string_view name) -> std::optional<poom::PropertyColumn> {
        if (name == u"Start" || name == u"End")
            return poom::PropertyColumn{"a.start", poom::ValueKind::Date};
        if (name == u"Subject" || name == u"Categories")
            return poom::PropertyColumn{"a.subject", poom::ValueKind::Text};
        if (name == u"Duration" || name == u"Importance")
            return poom::PropertyColumn{"a.busy", poom::ValueKind::Integer};
        if (name == u"AllDayEvent" || name == u"Complete")
            return poom::PropertyColumn{"a.all_day", poom::ValueKind::Boolean};
        return std::nullopt;
    };
    auto parseDate = [](std::u16string_view value) { return poom::parseDateTimeText(value, pictures); };
    poom::CompiledRestriction compiled;
    restriction->compile(resolve, parseDate, 1, compiled, error);
    return 0;
}
