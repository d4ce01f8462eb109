/*
 * Builds the vCalendar and vCard texts from item data alone, one CRLF-ended line after another,
 * without reading the store. Text values pass through line(), which chooses for each value between
 * plain and quoted-printable form and escapes semicolons in both. Where semicolons separate the
 * parts of a value, the finished line then goes through unescapeStructure. Recurrence rules are
 * translated by vCalendarRule, and an empty answer from it means that the RRULE line is left out.
 */
#include "poom/beam_writer.h"

#include <cstdio>

#include "crt/utf.h"
#include "pimstore.h"
#include "poom/category_list.h"
#include "poom/import_fields.h"
#include "poom/recurrence_rule.h"

namespace poom {

namespace {

// Local time with no zone mark: 20240305T140000, or 20240305 when only the date is asked for.
std::string stamp(LocalSeconds seconds, bool date = false) {
    CivilTime c = civilFromSeconds(seconds);
    char text[32];
    if (date)
        std::snprintf(text, sizeof text, "%04d%02d%02d", c.year, c.month, c.day);
    else
        std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", c.year, c.month, c.day, c.hour,
                      c.minute, c.second);
    return text;
}

// NAME:value, or quoted-printable UTF-8 when the text is not plain one-line ASCII.
std::string line(const std::string& name, const std::u16string& text) {
    std::string value = crt::toUtf8(text);
    // One control character, line break, non-ASCII byte or '=' is enough to send the whole value
    // to the encoded form.
    bool plain = true;
    for (unsigned char c : value)
        plain &= c >= 0x20 && c < 0x7F && c != '=';
    if (plain) {
        std::string escaped;
        for (char c : value)
            escaped += c == ';' ? std::string("\\;") : std::string(1, c);
        return name + ":" + escaped + "\r\n";
    }
    std::string encoded;
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : value) {
        // The range starts above the space, so a space becomes =20; ';' becomes =3B and '='
        // becomes =3D.
        if (c >= 0x21 && c < 0x7F && c != '=' && c != ';') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '=';
            // High half of the byte first: an e with acute accent is the UTF-8 bytes C3 A9 and
            // comes out as =C3=A9.
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return name + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + encoded + "\r\n";
}

// Undoes the escaping line() gave to ';' where it separates the parts of a value.
std::string unescapeStructure(std::string text) {
    // Both loops are needed, since line() may have used either form. A typed "=3B" is not mistaken
    // for a separator, because its '=' was itself encoded and it reads "=3D3B". Each replacement
    // shortens the text, so the loops end.
    for (std::size_t at; (at = text.find("\\;")) != std::string::npos;)
        text.replace(at, 2, ";");
    for (std::size_t at; (at = text.find("=3B")) != std::string::npos;)
        text.replace(at, 3, ";");
    return text;
}

std::string categoriesLine(const std::u16string& text) {
    std::u16string joined;
    for (const std::u16string& name : categories::splitNames(text))
        joined += (joined.empty() ? u"" : u";") + name;
    // No names give no line at all. The names are joined with ';', which line() escapes, so the
    // separators have to be restored.
    return joined.empty() ? std::string() : unescapeStructure(line("CATEGORIES", joined));
}

// Indexed by the bit number in dayOfWeekMask, so bit 0 is Sunday.
const char* const weekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

} // namespace

// Puts together the frequency and interval, the days or position, and the end. Every second week
// on Monday and Wednesday, five times, becomes "W2 MO WE #5".
std::string vCalendarRule(const std::string& rule, LocalSeconds start) {
    RecurrenceFields f;
    if (!fieldsFromRule(rule, f))
        return {};
    CivilTime c = civilFromSeconds(start);
    std::string interval = std::to_string(f.interval);
    // Each day brings its own leading space, so the list can follow directly: mask 42 is 2 + 8 +
    // 32 and gives " MO WE FR".
    auto days = [&] {
        std::string list;
        for (int i = 0; i < 7; ++i)
            if (f.dayOfWeekMask & (1 << i))
                list += std::string(" ") + weekdays[i];
        return list;
    };
    std::string out;
    switch (f.type) {
    case 0:
        out = "D" + interval;
        break;
    case 1:
        out = "W" + interval + days();
        break;
    case 2:
        // A rule without a day of the month repeats on the day of the start; the yearly case below
        // treats a missing month the same way.
        out = "MD" + interval + " " + std::to_string(f.dayOfMonth ? f.dayOfMonth : c.day);
        break;
    case 3:
        // An instance of 5 or more means the last such weekday, counted from the month's end as
        // "1-". The second Tuesday of each month is "MP1 2+ TU", the last one "MP1 1- TU".
        out = "MP" + interval + " " +
              (f.instance >= 5 ? std::string("1-") : std::to_string(f.instance) + "+") + days();
        break;
    case 5:
        out = "YM" + interval + " " + std::to_string(f.monthOfYear ? f.monthOfYear : c.month);
        break;
    default:
        // The other types have no translation here, and the caller then writes no RRULE.
        return {};
    }
    // The three endings are tested in this order: no end, written as "#0", then a count, then a
    // date.
    if (f.noEndDate)
        return out + " #0";
    if (f.occurrences > 0)
        return out + " #" + std::to_string(f.occurrences);
    // Moves an end date held as midnight to 23:59:59 of the same day, so that an occurrence later
    // on that last day still falls within the rule.
    return out + " " + stamp(f.patternEnd + secondsPerDay - 1);
}

std::string vCalendarOf(const AppointmentData& a, const std::vector<ExceptionData>& exceptions) {
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
    if (!a.uid.empty())
        out += "UID:" + a.uid + "\r\n";
    out += line("SUMMARY", a.subject);
    if (!a.location.empty())
        out += line("LOCATION", a.location);
    if (!a.body.empty())
        out += line("DESCRIPTION", a.body);
    // 1.0 has no all-day value: midnight to midnight says it.
    out += "DTSTART:" + stamp(a.start) + "\r\nDTEND:" + stamp(a.end) + "\r\n";
    out += categoriesLine(a.categories);
    out += std::string("CLASS:") + (a.sensitivity == olPrivate ? "PRIVATE" : "PUBLIC") + "\r\n";
    // In vCalendar 1.0 a 1 means that the event does not block time, and 0 that it does.
    out += std::string("TRANSP:") + (a.busyStatus == olFree ? "1" : "0") + "\r\n";
    // The alarm is an absolute time: a 14:00 start with 15 minutes' notice gives 13:45:00.
    if (a.reminderSet)
        out += "AALARM:" + stamp(a.start - a.reminderMinutes * 60LL) + "\r\n";
    if (!a.rule.empty()) {
        if (std::string rule = vCalendarRule(a.rule, a.start); !rule.empty())
            out += "RRULE:" + rule + "\r\n";
        std::string deleted;
        // Only deleted occurrences are listed, by their original times.
        for (const ExceptionData& e : exceptions)
            if (e.deleted)
                deleted += (deleted.empty() ? "" : ";") + stamp(e.original);
        if (!deleted.empty())
            out += "EXDATE:" + deleted + "\r\n";
    }
    return out + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string vCalendarOf(const TaskData& t) {
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n";
    if (!t.uid.empty())
        out += "UID:" + t.uid + "\r\n";
    out += line("SUMMARY", t.subject);
    if (!t.body.empty())
        out += line("DESCRIPTION", t.body);
    if (t.startDate)
        out += "DTSTART:" + stamp(*t.startDate) + "\r\n";
    if (t.dueDate)
        out += "DUE:" + stamp(*t.dueDate) + "\r\n";
    out += categoriesLine(t.categories);
    out += std::string("CLASS:") + (t.sensitivity == olPrivate ? "PRIVATE" : "PUBLIC") + "\r\n";
    out += "PRIORITY:" + std::to_string(priorityFromImportance(t.importance)) + "\r\n";
    out += std::string("STATUS:") + (t.complete ? "COMPLETED" : "NEEDS ACTION") + "\r\n";
    // Needs both the flag and a date; a date alone on an open task is not written.
    if (t.complete && t.dateCompleted)
        out += "COMPLETED:" + stamp(*t.dateCompleted) + "\r\n";
    // A task's reminder has its own moment and is not counted back from a start.
    if (t.reminderSet && t.reminderTime)
        out += "AALARM:" + stamp(*t.reminderTime) + "\r\n";
    return out + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

std::string vCardOf(const ContactData& c) {
    auto f = [&](ContactField field) { return c.field(field); };
    std::string out = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    // The parts are told apart by position, so empty ones keep their separators: a contact with
    // only the first name Ann gives "N:;Ann;;;".
    out += line("N", f(ContactField::LastName) + u";" + f(ContactField::FirstName) + u";" +
                         f(ContactField::MiddleName) + u";" + f(ContactField::Title) + u";" +
                         f(ContactField::Suffix));
    // The separators of N and ORG are structure, not text.
    out = unescapeStructure(out);
    if (!f(ContactField::FileAs).empty())
        out += line("FN", f(ContactField::FileAs));
    if (!f(ContactField::CompanyName).empty() || !f(ContactField::Department).empty())
        out +=
            unescapeStructure(line("ORG", f(ContactField::CompanyName) + u";" + f(ContactField::Department)));
    struct Field {
        ContactField field;
        const char* name;
    };
    // Written in this order. The semicolons in the names introduce parameters, and line() leaves
    // names unescaped. The three addresses share one name, so only their order distinguishes them.
    static const Field fields[] = {{ContactField::JobTitle, "TITLE"},
                                   {ContactField::BusinessTelephoneNumber, "TEL;WORK;VOICE"},
                                   {ContactField::HomeTelephoneNumber, "TEL;HOME;VOICE"},
                                   {ContactField::MobileTelephoneNumber, "TEL;CELL"},
                                   {ContactField::BusinessFaxNumber, "TEL;WORK;FAX"},
                                   {ContactField::PagerNumber, "TEL;PAGER"},
                                   {ContactField::Email1Address, "EMAIL;INTERNET"},
                                   {ContactField::Email2Address, "EMAIL;INTERNET"},
                                   {ContactField::Email3Address, "EMAIL;INTERNET"},
                                   {ContactField::WebPage, "URL"},
                                   {ContactField::Body, "NOTE"}};
    for (const Field& field : fields)
        if (!f(field.field).empty())
            out += line(field.name, f(field.field));
    if (c.birthday)
        out += "BDAY:" + stamp(*c.birthday, true) + "\r\n";
    if (c.anniversary)
        out += "X-ANNIVERSARY:" + stamp(*c.anniversary, true) + "\r\n";
    if (!f(ContactField::Categories).empty()) {
        // vCard separates categories with ',', which line() does not escape, so nothing has to be
        // undone here as in categoriesLine.
        std::u16string joined;
        for (const std::u16string& name : categories::splitNames(f(ContactField::Categories)))
            joined += (joined.empty() ? u"" : u",") + name;
        out += line("CATEGORIES", joined);
    }
    if (c.sensitivity == olPrivate)
        out += "CLASS:PRIVATE\r\n";
    return out + "END:VCARD\r\n";
}

} // namespace poom
