/*
 * Turns the VEVENT and VTODO blocks of each VCALENDAR into appointments and tasks, leaving out an
 * entry it cannot read and noting why in the problem list. readVCalendar walks the blocks in file
 * order and gives each its own EntryReader, which finds properties by name, decodes them and
 * reports trouble with the line number. readEvent and readTask fill an item through that reader,
 * and the item joins the output only when they return true. An event's recurrence is first
 * translated by ruleFromVCalendar, which works on text alone, and then checked by isValidRule.
 */
#include "poom/vcal_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "crt/utf.h"
#include "pimstore.h"
#include "poom/charset_decoder.h"
#include "poom/import_fields.h"
#include "poom/recurrence_rule.h"

namespace poom {

namespace {

// True only when the whole text is a number that fits an int: empty text, a leading '+' or
// trailing characters fail. A failure may still have changed `value`: "12x" stores 12.
bool number(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// YYYYMMDD[THHMMSS[Z]] (dashes and colons allowed); `utc` tells whether it ended in Z.
std::optional<LocalSeconds> parseTime(std::string_view text, const TimeZonePolicy& policy,
                                      bool* isDate = nullptr) {
    std::string digits;
    bool utc = false, hasTime = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c == 'T' || c == 't')
            hasTime = true;
        else if ((c == 'Z' || c == 'z'))
            utc = true;
        else if (c != '-' && c != ':' && c != ' ')
            return std::nullopt;
    }
    int y, mo, d, h = 0, mi = 0, s = 0;
    // A time may lack its seconds: "20240305T0930" leaves 12 digits and `s` stays 0. A T without
    // time digits is refused, and so are time digits without a T.
    if (digits.size() != (hasTime ? 14u : 8u) && !(hasTime && digits.size() == 12))
        return std::nullopt;
    // The results go unchecked because `digits` holds nothing but digits and its length is now
    // known to cover each field read.
    number(std::string_view(digits).substr(0, 4), y);
    number(std::string_view(digits).substr(4, 2), mo);
    number(std::string_view(digits).substr(6, 2), d);
    if (hasTime) {
        number(std::string_view(digits).substr(8, 2), h);
        number(std::string_view(digits).substr(10, 2), mi);
        if (digits.size() == 14)
            number(std::string_view(digits).substr(12, 2), s);
    }
    // Written only once the length fits, so callers give their flag a starting value for text that
    // is refused earlier.
    if (isDate)
        *isDate = !hasTime;
    std::optional<LocalSeconds> civil = secondsFromCivil({y, mo, d, h, mi, s});
    if (!civil || !utc)
        return civil;
    return policy.fromUtc(*civil); // the civil fields of a UTC time count like seconds since 1970 in UTC
}

class EntryReader {
public:
    EntryReader(const ContentBlock& block, const TimeZonePolicy& policy, ParsedCalendar& out)
        : block_(block), policy_(policy), out_(out) {}

    // The first line of that name wins; later ones are not looked at. The pointer leads into the
    // block's own lines and is good only as long as they are.
    const ContentLine* find(std::string_view name) const {
        for (const ContentLine& line : block_.lines)
            if (line.name == name)
                return &line;
        return nullptr;
    }
    std::string text(std::string_view name) const {
        const ContentLine* line = find(name);
        // Charset decoding comes before unescaping. It can add to the problems although this
        // method is const, because out_ is a reference. A missing property and an empty one both
        // read as an empty string.
        return line ? unescapeText(charsetDecoded(*line, block_.kind, out_.problems)) : std::string();
    }
    std::u16string wide(std::string_view name) const { return crt::fromUtf8(text(name)); }
    void problem(int line, const std::string& what) {
        out_.problems.push_back("line " + std::to_string(line) + ": " + block_.kind + ": " + what);
    }
    // Nothing when missing, false (reported) when unreadable.
    bool time(std::string_view name, std::optional<LocalSeconds>& value, bool* isDate = nullptr) {
        // Cleared first, so that a missing property, which also returns true, cannot leave an old
        // value behind.
        value.reset();
        const ContentLine* line = find(name);
        if (!line)
            return true;
        value = parseTime(line->value, policy_, isDate);
        if (!value)
            problem(line->line, std::string(name) + " '" + line->value + "' is not a date or time");
        return value.has_value();
    }
    std::u16string categories() const {
        const ContentLine* line = find("CATEGORIES");
        if (!line)
            return {};
        // vCalendar 1.0 separates them with ';', later writers with ','.
        std::vector<std::string> names;
        for (std::string& part : splitText(charsetDecoded(*line, block_.kind, out_.problems), ';'))
            for (std::string& name : splitText(part, ','))
                names.push_back(std::move(name));
        return joinCategories(names);
    }
    // An AALARM or DALARM: its first field is the alarm's time.
    std::optional<LocalSeconds> alarm() {
        // AALARM goes first; if its time cannot be read, that is reported and DALARM still gets
        // its turn.
        for (const char* name : {"AALARM", "DALARM"})
            if (const ContentLine* line = find(name)) {
                // Taking element 0 relies on splitText returning at least one piece, even for an
                // empty value.
                std::string first = splitText(line->value, ';')[0];
                if (auto at = parseTime(first, policy_))
                    return at;
                problem(line->line, std::string(name) + " has no time; it is ignored");
            }
        return std::nullopt;
    }

    // References, not copies: the block, the policy and the output must outlive the reader.
    const ContentBlock& block_;
    const TimeZonePolicy& policy_;
    ParsedCalendar& out_;
};

// On false, `a` may be partly filled, so the caller must discard the item. `exceptions` is only
// added to for an event with a rule.
bool readEvent(EntryReader& r, AppointmentData& a, std::vector<ExceptionData>& exceptions) {
    std::optional<LocalSeconds> start, end;
    bool isDate = false;
    if (!r.time("DTSTART", start, &isDate) || !r.time("DTEND", end))
        return false;
    if (!start) {
        r.problem(r.block_.line, "no DTSTART; the event is left out");
        return false;
    }
    a.start = *start;
    // Without a DTEND, a date-only start lasts one day and a start with a time gets a length of
    // zero.
    a.end = end.value_or(isDate ? *start + secondsPerDay : *start);
    a.allDay = isDate;
    if (a.end < a.start) {
        // DTEND is sure to exist here, since neither of the default ends above lies before the
        // start.
        r.problem(r.find("DTEND")->line, "it ends before it starts; the event is left out");
        return false;
    }
    // Writers of 1.0 mark an all-day event as midnight to midnight (or 23:59).
    if (!isDate && a.start == startOfDay(a.start) && a.end > a.start &&
        (a.end == startOfDay(a.end) || (a.end + 60) == startOfDay(a.end + 60))) {
        a.allDay = true;
        // The added minute brings both forms to the same midnight: 23:59 becomes 00:00 of the next
        // day, while an end already at 00:00 becomes 00:01 and is cut back to 00:00.
        a.end = startOfDay(a.end + 60);
    }
    a.subject = r.wide("SUMMARY");
    a.location = r.wide("LOCATION");
    a.body = r.wide("DESCRIPTION");
    a.categories = r.categories();
    a.sensitivity = sensitivityFromClass(r.text("CLASS"));
    std::string transp = r.text("TRANSP");
    a.busyStatus = transp == "1" || transp == "TRANSPARENT" ? olFree : olBusy;
    a.uid = r.text("UID");
    // An alarm after the start gives no reminder. Minutes are rounded down: an alarm at 08:45:30
    // for a 09:00 start is 870 seconds ahead and gives 14.
    if (auto at = r.alarm(); at && *at <= a.start) {
        a.reminderSet = true;
        a.reminderMinutes = static_cast<LONG>((a.start - *at) / 60);
    }
    if (const ContentLine* rule = r.find("RRULE")) {
        std::optional<std::string> converted = ruleFromVCalendar(rule->value);
        // Both tests are needed: the first refuses text outside the 1.0 grammar, the second a
        // translated result that is not a valid rule. Either way the whole event goes, rather than
        // being kept as a single occurrence.
        if (!converted || !isValidRule(*converted)) {
            r.problem(rule->line,
                      "RRULE '" + rule->value + "' is not a vCalendar rule; the event is left out");
            return false;
        }
        a.rule = *converted;
        if (const ContentLine* exdate = r.find("EXDATE"))
            for (const std::string& each : splitText(exdate->value, ';')) {
                bool dateOnly = false;
                std::optional<LocalSeconds> when = parseTime(each, r.policy_, &dateOnly);
                if (!when) {
                    r.problem(exdate->line, "EXDATE '" + each + "' is not a date; it is ignored");
                    continue;
                }
                ExceptionData e;
                // An exception must name the occurrence's own start. For an event at 09:30, a bare
                // 20240312 is midnight plus 34200 seconds, so 09:30 on that day; an all-day event
                // keeps the date as it is.
                e.original = dateOnly && !a.allDay ? *when + (a.start - startOfDay(a.start)) : *when;
                e.deleted = true;
                exceptions.push_back(std::move(e));
            }
    }
    return true;
}

bool readTask(EntryReader& r, TaskData& t) {
    std::optional<LocalSeconds> start, due, completed;
    // Stops at the first unreadable date, so only that one is reported. Missing dates are fine; a
    // task needs none of them.
    if (!r.time("DTSTART", start) || !r.time("DUE", due) || !r.time("COMPLETED", completed))
        return false;
    setTaskDates(t, start, due);
    t.subject = r.wide("SUMMARY");
    t.body = r.wide("DESCRIPTION");
    t.categories = r.categories();
    t.sensitivity = sensitivityFromClass(r.text("CLASS"));
    int priority = 0;
    // A missing or non-numeric PRIORITY leaves the importance at its default.
    if (number(r.text("PRIORITY"), priority))
        t.importance = importanceFromPriority(priority);
    std::string status = r.text("STATUS");
    t.complete = status == "COMPLETED" || completed.has_value();
    // COMPLETED is reduced to its day; a task marked done by STATUS alone takes its due date,
    // which may itself be empty.
    if (t.complete)
        t.dateCompleted = completed ? std::optional(startOfDay(*completed)) : t.dueDate;
    t.uid = r.text("UID");
    if (auto at = r.alarm()) {
        t.reminderSet = true;
        t.reminderTime = at;
    }
    return true;
}

} // namespace

// Builds the rule piece by piece in the order FREQ, INTERVAL, BY list, then COUNT or UNTIL. "MP2
// 1+ MO 1- FR #6" becomes "FREQ=MONTHLY;INTERVAL=2;BYDAY=1MO,-1FR;COUNT=6".
std::optional<std::string> ruleFromVCalendar(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    if (tokens.empty() || tokens.size() > 64)
        return std::nullopt;
    std::string head = tokens[0];
    std::size_t letters = 0;
    while (letters < head.size() && std::isalpha(static_cast<unsigned char>(head[letters])))
        ++letters;
    std::string kind = head.substr(0, letters);
    int interval = 1;
    // The digits after the letters are the interval, so "MP12" is kind MP every 12 months; letters
    // alone mean 1.
    if (letters < head.size() &&
        (!number(std::string_view(head).substr(letters), interval) || interval < 1 || interval > 1000))
        return std::nullopt;
    std::string rule;
    if (kind == "D")
        rule = "FREQ=DAILY";
    else if (kind == "W")
        rule = "FREQ=WEEKLY";
    else if (kind == "MP" || kind == "MD")
        rule = "FREQ=MONTHLY";
    else if (kind == "YM" || kind == "YD")
        rule = "FREQ=YEARLY";
    else
        return std::nullopt;
    if (interval != 1)
        rule += ";INTERVAL=" + std::to_string(interval);

    // The last token may say how long: "#N" (0: for ever) or an end date; without one, two times.
    std::string duration = "#2";
    std::size_t last = tokens.size();
    // A last token that starts with a digit is an end date only from 8 characters on; in "MD1 15"
    // the 15 is a day of the month and stays in the list.
    if (tokens.size() > 1 &&
        (tokens.back()[0] == '#' || std::isdigit(static_cast<unsigned char>(tokens.back()[0]))) &&
        (tokens.back()[0] == '#' || tokens.back().size() >= 8)) {
        duration = tokens.back();
        last = tokens.size() - 1;
    }
    static const char* const weekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    auto isWeekday = [&](const std::string& t) {
        for (const char* w : weekdays)
            if (t == w)
                return true;
        return false;
    };
    std::string days, numbers, position;
    for (std::size_t i = 1; i < last; ++i) {
        const std::string& t = tokens[i];
        if (t.find('$') != std::string::npos || t.find(':') != std::string::npos ||
            (t.size() == 4 && std::all_of(t.begin(), t.end(), ::isdigit) && kind == "D"))
            continue; // a time of day list: the start's own time is used
        if (isWeekday(t)) {
            days += (days.empty() ? "" : ",") + position + t;
            continue;
        }
        int value = 0;
        // The sign trails the number: "1-" counts from the end and becomes -1, while "1+" and "1"
        // are the same.
        bool negative = !t.empty() && t.back() == '-';
        std::string digits = t;
        if (!digits.empty() && (digits.back() == '-' || digits.back() == '+'))
            digits.pop_back();
        if (digits == "LD") {
            // LD is the last day, which RRULE writes as -1.
            numbers += std::string(numbers.empty() ? "" : ",") + "-1";
            continue;
        }
        // 366 is the widest bound a list needs, that of the days of a year.
        if (!number(digits, value) || value < 1 || value > 366)
            return std::nullopt;
        if (kind == "MP") {
            // The position holds for each weekday up to the next number: "2+ MO TU" gives 2MO,2TU.
            position = std::to_string(negative ? -value : value);
            continue;
        }
        numbers += (numbers.empty() ? "" : ",") + std::to_string(negative ? -value : value);
    }
    if (!days.empty())
        rule += ";BYDAY=" + days;
    // What the numbers mean depends on the kind. Daily, weekly and MP rules have no list for them,
    // so they get the marker ";X=", which the test below turns into a refusal.
    if (!numbers.empty())
        rule += (kind == "MD"   ? ";BYMONTHDAY="
                 : kind == "YM" ? ";BYMONTH="
                 : kind == "YD" ? ";BYYEARDAY="
                                : ";X=") +
                numbers;
    if (rule.find(";X=") != std::string::npos)
        return std::nullopt;
    if (duration[0] == '#') {
        int count = 0;
        // A bare "#" fails here because number() refuses empty text; "#0" passes and adds no
        // COUNT, which leaves the rule endless.
        if (!number(std::string_view(duration).substr(1), count) || count < 0)
            return std::nullopt;
        if (count > 0)
            rule += ";COUNT=" + std::to_string(count);
    } else {
        std::string until;
        for (char c : duration)
            if (std::isdigit(static_cast<unsigned char>(c)) || c == 'T')
                until += c;
        // Dashes and colons are gone by now, so 8 characters are a date (2025-12-24 gives
        // 20251224) and 15 a date, a T and a time.
        if (until.size() != 8 && until.size() != 15)
            return std::nullopt;
        rule += ";UNTIL=" + until;
    }
    return rule;
}

void readVCalendar(const ContentFile& file, const TimeZonePolicy& policy, ParsedCalendar& out) {
    for (const ContentBlock& calendar : file.blocks) {
        if (calendar.kind != "VCALENDAR")
            continue;
        for (const ContentBlock& block : calendar.children) {
            if (block.kind != "VEVENT" && block.kind != "VTODO")
                continue;
            EntryReader reader(block, policy, out);
            ParsedItem item;
            item.line = block.line;
            if (block.kind == "VTODO") {
                item.kind = ItemKind::Task;
                // The item is moved out only after a successful read, so a refused entry leaves
                // nothing but its problem line.
                if (readTask(reader, item.task))
                    out.items.push_back(std::move(item));
            } else if (readEvent(reader, item.appointment, item.exceptions)) {
                item.kind = ItemKind::Appointment;
                out.items.push_back(std::move(item));
            }
        }
    }
}

} // namespace poom
