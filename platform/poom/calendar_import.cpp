/*
 * Turns the text of a calendar or address book into stored appointments, tasks and contacts.
 * importFile and importStream each gather the whole text under one size limit and hand it to
 * importText, which parses it without the store and then saves it in a single items::write
 * callback. saveParsed writes the items first, then the changed occurrences that belong to series
 * only the store has, and last the category names met on the way. A refused text never gets as far
 * as the save.
 */
#include "poom/calendar_import.h"

#include <fstream>
#include <istream>
#include <map>
#include <set>

#include "poom/category_list.h"
#include "poom/field_limits.h"
#include "poom/ical_reader.h"
#include "poom/item_store.h"
#include "poom/vcal_reader.h"
#include "poom/vcard_reader.h"

namespace poom {

namespace {

// 256 shifted left by 20 is 268435456 bytes; a text of exactly this size still passes, as both
// checks use greater-than.
constexpr std::uintmax_t maxFileBytes = 256u << 20;

// The first VERSION line decides: 1.0 sends a calendar to the vCalendar reader, while another
// value, or no such line, leaves it to the iCalendar one.
bool isVersionOne(const ContentBlock& calendar) {
    for (const ContentLine& line : calendar.lines)
        if (line.name == "VERSION")
            return line.value == "1.0";
    return false;
}

// Keeps the earliest start and the earliest due date apart, because an appointment wins even when
// a task is due sooner: a task due on 3 March and an appointment on 10 March give 10 March. Tasks
// without a due date do not count.
std::optional<LocalSeconds> firstDayOf(const ParsedCalendar& parsed) {
    std::optional<LocalSeconds> appointment, task;
    for (const ParsedItem& item : parsed.items) {
        if (item.kind == ItemKind::Appointment && (!appointment || item.appointment.start < *appointment))
            appointment = item.appointment.start;
        if (item.kind == ItemKind::Task && item.task.dueDate && (!task || *item.task.dueDate < *task))
            task = item.task.dueDate;
    }
    std::optional<LocalSeconds> first = appointment ? appointment : task;
    return first ? std::optional(startOfDay(*first)) : std::nullopt;
}

} // namespace

bool saveParsed(sql::Connection& c, ParsedCalendar& parsed, const std::string& name, ImportResult& result,
                objstore::ChangeSet& changes) {
    std::u16string categories;
    // Puts the oid of the stored item with this UID into the item about to be saved, so that the
    // save replaces it; with no match the oid stays as parsed.
    auto replaceByUid = [&](ItemKind kind, const std::string& uid, CEOID& oid) {
        if (std::optional<CEOID> existing = items::findByUid(c, kind, uid)) {
            oid = *existing;
            ++result.replaced;
        }
    };
    // A RECURRENCE-ID override of a series in the same file joins that series' own exceptions,
    // after its EXDATEs, so that the series is written and expanded once with all of them. The
    // last series of a UID is the one a later item of that UID replaced into.
    std::map<std::string, std::size_t> lastSeries;
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        const ParsedItem& item = parsed.items[i];
        if (item.kind == ItemKind::Appointment && !item.appointment.uid.empty())
            lastSeries[item.appointment.uid] = i;
    }
    std::vector<const ParsedOverride*> stored; // overrides of series only the store has
    // The categories list takes the series' own and those of its EXDATE exceptions, as before the
    // overrides were merged in.
    std::vector<std::size_t> ownExceptions(parsed.items.size());
    // Counted before the overrides are appended, so the first ownExceptions[i] entries remain the
    // ones the series came with.
    for (std::size_t i = 0; i < parsed.items.size(); ++i)
        ownExceptions[i] = parsed.items[i].exceptions.size();
    for (const ParsedOverride& o : parsed.overrides) {
        auto found = lastSeries.find(o.uid);
        // An appointment without a rule has no occurrences to change, so its override goes to the
        // stored list although the UID is in the file, and is judged there against the store.
        if (found != lastSeries.end() && !parsed.items[found->second].appointment.rule.empty())
            parsed.items[found->second].exceptions.push_back(o.exception);
        else
            stored.push_back(&o);
    }
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        ParsedItem& item = parsed.items[i];
        switch (item.kind) {
        case ItemKind::Appointment:
            replaceByUid(item.kind, item.appointment.uid, item.appointment.oid);
            if (!items::saveSeries(c, item.appointment, item.exceptions, changes))
                return false;
            // Each text gets a leading comma, even an empty one; splitNames drops the blank parts
            // this leaves.
            categories += u"," + item.appointment.categories;
            for (std::size_t k = 0; k < ownExceptions[i]; ++k)
                categories += u"," + item.exceptions[k].changed.categories;
            ++result.appointments;
            break;
        case ItemKind::Task:
            replaceByUid(item.kind, item.task.uid, item.task.oid);
            if (!items::save(c, item.task, changes))
                return false;
            categories += u"," + item.task.categories;
            ++result.tasks;
            break;
        case ItemKind::Contact:
            replaceByUid(item.kind, item.contact.uid, item.contact.oid);
            if (!items::save(c, item.contact, changes))
                return false;
            categories += u"," + item.contact.field(ContactField::Categories);
            ++result.contacts;
            break;
        }
    }
    // Comes after the items are saved, so the lookups see the store as this import leaves it.
    // Grouping by series means one saveExceptions call for each, with its overrides in file order.
    std::map<CEOID, std::vector<ExceptionData>> bySeries;
    for (const ParsedOverride* o : stored) {
        std::optional<CEOID> series = items::findByUid(c, ItemKind::Appointment, o->uid);
        AppointmentData owner;
        // A UID that is not found, an item that does not load and one that does not repeat are all
        // reported and passed over; none of them fails the import.
        if (!series || !items::load(c, *series, owner) || owner.rule.empty()) {
            result.problems.push_back(name + ":" + std::to_string(o->line) +
                                      ": VEVENT: RECURRENCE-ID of UID '" + o->uid +
                                      "', a series neither in the file nor in the store; it is left out");
            continue;
        }
        bySeries[*series].push_back(o->exception);
    }
    for (const auto& [series, exceptions] : bySeries)
        if (!items::saveExceptions(c, series, exceptions, changes))
            return false;
    // A failure here returns false with the items already written, so the caller's rollback has to
    // cover them too.
    return categories::addFromText(c, categories, changes);
}

ParsedCalendar parseCalendar(std::string_view text, const TimeZonePolicy& policy) {
    ParsedCalendar parsed;
    // UTF-16 text is refused here as well, since its ASCII characters each carry a zero byte.
    if (text.find('\0') != std::string_view::npos) {
        parsed.refusal = "not a calendar or address book (it holds binary data)";
        return parsed;
    }
    ContentFile file = readContentLines(text);
    bool calendars = false, cards = false;
    for (const ContentBlock& block : file.blocks) {
        calendars |= block.kind == "VCALENDAR";
        cards |= block.kind == "VCARD";
    }
    if (!calendars && !cards) {
        parsed.refusal = "not a calendar or address book (it has no BEGIN:VCALENDAR or BEGIN:VCARD)";
        return parsed;
    }
    parsed.problems = file.faults;
    std::vector<ContentBlock> one, other;
    // The kind is part of the test so that a VCARD stays in the second list whatever its VERSION
    // says.
    for (ContentBlock& block : file.blocks)
        (block.kind == "VCALENDAR" && isVersionOne(block) ? one : other).push_back(std::move(block));
    file.blocks = std::move(other);
    readICalendar(file, policy, parsed);
    readVCards(file, parsed);
    // The same file object is refilled with the 1.0 calendars for the last reader. All three
    // readers fill the one parsed result, so cutLongFields has to come after them.
    file.blocks = std::move(one);
    readVCalendar(file, policy, parsed);
    cutLongFields(parsed);
    return parsed;
}

ImportResult importText(std::string_view text, const std::string& name, const TimeZonePolicy& policy) {
    ImportResult result;
    ParsedCalendar parsed = parseCalendar(text, policy);
    if (parsed.refusal) {
        result.refused = true;
        result.message = name + ": " + *parsed.refusal;
        return result;
    }
    for (const std::string& problem : parsed.problems)
        result.problems.push_back(name + ":" + problem.substr(problem.starts_with("line ") ? 5 : 0));
    ImportResult counted = result;
    // database() creates the categories database when it is missing and has to run before the
    // write, because addFromText only looks it up and fails without it.
    bool saved =
        categories::database() != 0 && items::write([&](sql::Connection& c, objstore::ChangeSet& changes) {
            // Counting goes into a copy, so a failed save returns result with zero counts and only
            // the problems found in parsing.
            counted = result;
            return saveParsed(c, parsed, name, counted, changes);
        });
    if (!saved) {
        result.refused = true;
        result.message = name + ": the store could not save it; nothing of it was imported";
        return result;
    }
    counted.firstDay = firstDayOf(parsed);
    return counted;
}

ImportResult importFile(const std::filesystem::path& path, const TimeZonePolicy& policy) {
    ImportResult result;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || std::filesystem::is_directory(path)) {
        result.refused = true;
        result.message = path.string() + ": cannot be read (" + (ec ? ec.message() : "a directory") + ")";
        return result;
    }
    // Tested before a buffer of this size is allocated.
    if (size > maxFileBytes) {
        result.refused = true;
        result.message = path.string() + ": larger than the 256 MiB a calendar file may be";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The read fails when fewer than size bytes arrive, so a file cut short after it was measured
    // is refused rather than imported in part. An empty file passes here and is refused by
    // parseCalendar.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        result.refused = true;
        result.message = path.string() + ": cannot be read";
        return result;
    }
    return importText(text, path.string(), policy);
}

ImportResult importStream(std::istream& in, const std::string& name, const TimeZonePolicy& policy) {
    ImportResult result;
    std::string text;
    char buffer[65536];
    // A last chunk shorter than the buffer makes read fail, so gcount tells whether there are
    // still bytes to append; the next read then gets none and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // A stream's length is not known ahead, so the limit is tested after each chunk, and text
        // exceeds it by at most one buffer.
        if (text.size() > maxFileBytes) {
            result.refused = true;
            result.message = name + ": larger than the 256 MiB a calendar file may be";
            return result;
        }
    }
    // The normal end of the input also sets the fail bit; only bad() marks a real read error.
    if (in.bad()) {
        result.refused = true;
        result.message = name + ": cannot be read";
        return result;
    }
    return importText(text, name, policy);
}

} // namespace poom
