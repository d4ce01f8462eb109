/*
 * Shortens over-long texts of a parsed calendar in place and adds a line to its problems for each
 * cut. The entry point walks the items by kind, then the overrides, and one helper measures, cuts
 * and reports each text. Lengths count UTF-16 code units, and a text exactly at its limit stays
 * whole.
 */
#include "poom/field_limits.h"

#include <string>

namespace poom {
namespace {

// Cuts text to limit without splitting a surrogate pair; reports what it did.
void cut(std::u16string& text, std::size_t limit, int line, const char* kind, const char* field,
         std::vector<std::string>& problems) {
    if (text.size() <= limit)
        return;
    // Taken before the resize, because the report gives the old length.
    const std::size_t length = text.size();
    std::size_t keep = limit;
    // A high surrogate in the last kept place would lose its low half, so it goes too: with a
    // limit of 4096 and such a unit at index 4095, 4095 units stay.
    if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
        --keep;
    text.resize(keep);
    problems.push_back("line " + std::to_string(line) + ": " + kind + ": " + field + " of " +
                       std::to_string(length) + " characters cut to " + std::to_string(limit));
}

void cutAppointment(AppointmentData& a, int line, const char* kind, std::vector<std::string>& problems) {
    cut(a.subject, maxFieldLength, line, kind, "SUMMARY", problems);
    cut(a.location, maxFieldLength, line, kind, "LOCATION", problems);
    cut(a.categories, maxFieldLength, line, kind, "CATEGORIES", problems);
    cut(a.body, maxNoteLength, line, kind, "DESCRIPTION", problems);
}

} // namespace

void cutLongFields(ParsedCalendar& parsed) {
    for (ParsedItem& item : parsed.items) {
        switch (item.kind) {
        case ItemKind::Appointment:
            cutAppointment(item.appointment, item.line, "VEVENT", parsed.problems);
            // An exception read from an EXDATE or RDATE starts as a copy of the series, so its
            // texts can be just as long.
            for (ExceptionData& e : item.exceptions)
                cutAppointment(e.changed, item.line, "VEVENT", parsed.problems);
            break;
        case ItemKind::Task:
            cut(item.task.subject, maxFieldLength, item.line, "VTODO", "SUMMARY", parsed.problems);
            cut(item.task.categories, maxFieldLength, item.line, "VTODO", "CATEGORIES", parsed.problems);
            cut(item.task.body, maxNoteLength, item.line, "VTODO", "DESCRIPTION", parsed.problems);
            break;
        case ItemKind::Contact:
            for (int f = 0; f < static_cast<int>(ContactField::Count); ++f) {
                const bool note = f == static_cast<int>(ContactField::Body);
                cut(item.contact.fields[f], note ? maxNoteLength : maxFieldLength, item.line, "VCARD",
                    note ? "NOTE" : "a field", parsed.problems);
            }
            break;
        }
    }
    // These found no series in their calendar, so the loop over the items does not reach them;
    // each carries its own line.
    for (ParsedOverride& o : parsed.overrides)
        cutAppointment(o.exception.changed, o.line, "VEVENT", parsed.problems);
}

} // namespace poom
