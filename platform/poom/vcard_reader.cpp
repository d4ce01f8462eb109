/*
 * Turns each VCARD block of a file into a contact item. readCard goes through the card's lines
 * once, decoding each value and storing it under the matching contact field. The categories and
 * the name to file under wait until the loop ends, because they depend on lines that may come in
 * any order. An unreadable date costs only that date, while a card with nothing to be known by is
 * reported and left out.
 */
#include "poom/vcard_reader.h"

#include <cctype>

#include "crt/utf.h"
#include "poom/charset_decoder.h"
#include "poom/import_fields.h"

namespace poom {

namespace {

std::u16string wide(const std::string& text) {
    return crt::fromUtf8(text);
}

// BDAY and ANNIVERSARY: YYYY-MM-DD or YYYYMMDD, maybe with a time that is dropped.
std::optional<LocalSeconds> parseDay(const std::string& value) {
    std::string digits;
    for (char c : value) {
        if (c == 'T')
            break;
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    // Anything but eight digits is refused, such as a date without its year ("--0412" has four).
    // The check also keeps the std::stoi calls below from throwing, as each gets two or four
    // digits.
    if (digits.size() != 8)
        return std::nullopt;
    return secondsFromCivil({std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                             std::stoi(digits.substr(6, 2)), 0, 0, 0});
}

void readCard(const ContentBlock& card, ParsedCalendar& out) {
    ParsedItem item;
    item.kind = ItemKind::Contact;
    item.line = card.line;
    ContactData& c = item.contact;
    std::string formatted;
    int emails = 0;
    std::vector<std::string> categories;
    // The first non-empty value of a field wins, so a second home number, say, does not replace
    // the first. UID, CLASS, FN and the dates bypass this, and there the last line counts.
    auto set = [&](ContactField field, const std::string& value) {
        if (c.field(field).empty())
            c.field(field) = wide(value);
    };
    for (const ContentLine& line : card.lines) {
        std::string value = charsetDecoded(line, "VCARD", out.problems);
        if (line.name == "N") {
            std::vector<std::string> parts = splitText(value, ';');
            // Pads a short N with empty parts, so that the five indexes below exist even when just
            // a last and a first name are given.
            parts.resize(5);
            set(ContactField::LastName, parts[0]);
            set(ContactField::FirstName, parts[1]);
            set(ContactField::MiddleName, parts[2]);
            set(ContactField::Title, parts[3]);
            set(ContactField::Suffix, parts[4]);
        } else if (line.name == "FN") {
            formatted = unescapeText(value);
        } else if (line.name == "ORG") {
            std::vector<std::string> parts = splitText(value, ';');
            // Only the company and its first unit are kept; deeper units are cut off.
            parts.resize(2);
            set(ContactField::CompanyName, parts[0]);
            set(ContactField::Department, parts[1]);
        } else if (line.name == "TITLE") {
            set(ContactField::JobTitle, unescapeText(value));
        } else if (line.name == "TEL") {
            std::string number = unescapeText(value);
            if (number.starts_with("tel:"))
                number = number.substr(4);
            // The order decides when a line has several types: HOME with FAX goes to the fax
            // field. A number with none of these types counts as a business phone.
            ContactField field = line.hasType("FAX")     ? ContactField::BusinessFaxNumber
                                 : line.hasType("PAGER") ? ContactField::PagerNumber
                                 : line.hasType("CELL")  ? ContactField::MobileTelephoneNumber
                                 : line.hasType("HOME")  ? ContactField::HomeTelephoneNumber
                                                         : ContactField::BusinessTelephoneNumber;
            set(field, number);
        } else if (line.name == "EMAIL") {
            // The slot is computed from Email1Address, so the three address fields must stay
            // consecutive in ContactField. An empty address uses up a slot too, and a fourth is
            // ignored.
            if (emails < 3)
                set(static_cast<ContactField>(static_cast<int>(ContactField::Email1Address) + emails++),
                    unescapeText(value));
        } else if (line.name == "URL") {
            set(ContactField::WebPage, unescapeText(value));
        } else if (line.name == "NOTE") {
            set(ContactField::Body, unescapeText(value));
        } else if (line.name == "CATEGORIES") {
            // Collected over all CATEGORIES lines and joined after the loop.
            for (std::string& name : splitText(value, ','))
                categories.push_back(std::move(name));
        } else if (line.name == "CLASS") {
            c.sensitivity = sensitivityFromClass(value);
        } else if (line.name == "UID") {
            c.uid = unescapeText(value);
        } else if (line.name == "BDAY" || line.name == "ANNIVERSARY" || line.name == "X-ANNIVERSARY") {
            std::optional<LocalSeconds> day = parseDay(value);
            if (!day) {
                out.problems.push_back("line " + std::to_string(line.line) + ": VCARD: " + line.name + " '" +
                                       value + "' is not a date; it is ignored");
                // Skips the assignment, so a good date from an earlier line stays.
                continue;
            }
            (line.name == "BDAY" ? c.birthday : c.anniversary) = day;
        }
    }
    if (!categories.empty())
        c.field(ContactField::Categories) = joinCategories(categories);
    // FN comes first; without it the fallbacks are "Last, First", then whichever of the two
    // exists, then the company.
    c.field(ContactField::FileAs) = wide(formatted);
    if (c.field(ContactField::FileAs).empty()) {
        std::u16string last = c.field(ContactField::LastName), first = c.field(ContactField::FirstName);
        c.field(ContactField::FileAs) = !last.empty() && !first.empty() ? last + u", " + first : last + first;
    }
    if (c.field(ContactField::FileAs).empty())
        c.field(ContactField::FileAs) = c.field(ContactField::CompanyName);
    // An e-mail address alone is enough to keep the card, though its FileAs then stays empty.
    if (c.field(ContactField::FileAs).empty() && c.field(ContactField::Email1Address).empty()) {
        out.problems.push_back("line " + std::to_string(card.line) + ": VCARD has no name; it is left out");
        return;
    }
    out.items.push_back(std::move(item));
}

} // namespace

void readVCards(const ContentFile& file, ParsedCalendar& out) {
    for (const ContentBlock& block : file.blocks)
        if (block.kind == "VCARD")
            readCard(block, out);
}

} // namespace poom
