/*
 * Walks the lines once to gather whole components, time zones apart from items grouped by UID, and
 * writes the files only afterwards, so that a zone standing after an event still reaches that
 * event's file.
 */
#include "support/calendar_split.h"

#include <map>
#include <sstream>

namespace support {

std::vector<std::string> splitCalendar(const std::string& text) {
    std::vector<std::string> zones, order;
    std::map<std::string, std::string> byUid;
    std::string block, uid, kind;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // While a component is open, nested BEGIN lines, such as a VALARM's in a VEVENT, are kept
        // as plain content.
        if (kind.empty() && line.starts_with("BEGIN:") && line != "BEGIN:VCALENDAR") {
            kind = line.substr(6);
            block.clear();
            uid.clear();
        }
        if (kind.empty())
            continue;
        block += line + "\r\n";
        if (line.starts_with("UID:") && uid.empty())
            uid = line.substr(4);
        if (line == "END:" + kind) {
            if (kind == "VTIMEZONE") {
                zones.push_back(block);
            } else {
                if (!byUid.count(uid))
                    order.push_back(uid);
                // A changed occurrence shares its series' UID and so lands in the same file.
                byUid[uid] += block;
            }
            kind.clear();
        }
    }
    std::vector<std::string> files;
    for (const std::string& id : order) {
        std::string file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
        for (const std::string& zone : zones)
            file += zone;
        files.push_back(file + byUid[id] + "END:VCALENDAR\r\n");
    }
    return files;
}

} // namespace support
