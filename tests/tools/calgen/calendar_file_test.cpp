// The benchmark calendar as calgen writes it: content lines folded between characters, every zone
// named with its VTIMEZONE but the two left to the reader's database, the shares of zoned, UTC and
// floating times and of series without an end, the same bytes for the same options, and an import
// into the store that finds nothing wrong with it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

std::string tool(const char* name) {
    return std::string(DW_BINARY_DIR) + "/tools/" + name;
}

support::RunResult calgen(std::vector<std::string> args) {
    args.insert(args.begin(), tool("calgen"));
    return support::run(args);
}

// The code points of a UTF-8 text; none when it is not well formed.
std::optional<std::vector<char32_t>> decode(std::string_view text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        result.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

// The physical lines of the file, each without its CRLF; a line without one fails the test.
std::vector<std::string> physicalLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CRLF at the end of the file";
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Content lines, unfolded.
std::vector<std::string> contentLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : physicalLines(text)) {
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

std::string parameter(const std::string& line, const std::string& name) {
    const std::size_t colon = line.find(':');
    const std::size_t at = line.find(";" + name + "=");
    if (at == std::string::npos || at > colon)
        return {};
    const std::size_t from = at + name.size() + 2;
    return line.substr(from, std::min(line.find_first_of(";:", from), colon) - from);
}

class CalendarFileTest : public ::testing::Test {
protected:
    // The default calendar, written once for the tests that only read it.
    static const std::string& calendar() {
        static const std::string text = [] {
            support::RunResult written = calgen({"--seed", "1", "-"});
            EXPECT_EQ(written.exitCode, 0) << written.err;
            return written.out;
        }();
        return text;
    }
};

TEST_F(CalendarFileTest, FoldsLongLinesBetweenCharactersOfEveryScript) {
    int foldsAmongMultiByte = 0;
    const std::vector<std::string> lines = physicalLines(calendar());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_LE(line.size(), 75u) << "line " << i + 1;
        ASSERT_TRUE(decode(line)) << "line " << i + 1 << " splits a character: " << line;
        if (i + 1 < lines.size() && lines[i + 1].starts_with(' ') && line.size() > 70 &&
            static_cast<unsigned char>(line.back()) >= 0x80 &&
            static_cast<unsigned char>(lines[i + 1][1]) >= 0x80)
            ++foldsAmongMultiByte;
    }
    EXPECT_GT(foldsAmongMultiByte, 100) << "the folding between multi-byte characters is hardly tried";

    // Each script appears in the unfolded texts: Latin with accents, Greek, Cyrillic, Hebrew,
    // Arabic, Devanagari, Thai, Hangul, kana, Han, emoji.
    struct Script {
        const char* name;
        char32_t first, last;
    } const scripts[] = {
        {"Latin-1", 0xC0, 0xFF},  {"Greek", 0x370, 0x3FF},     {"Cyrillic", 0x400, 0x4FF},
        {"Hebrew", 0x590, 0x5FF}, {"Arabic", 0x600, 0x6FF},    {"Devanagari", 0x900, 0x97F},
        {"Thai", 0xE00, 0xE7F},   {"Hangul", 0xAC00, 0xD7AF},  {"kana", 0x3040, 0x30FF},
        {"Han", 0x4E00, 0x9FFF},  {"emoji", 0x1F300, 0x1FAFF},
    };
    std::set<std::string> seen;
    for (const std::string& line : contentLines(calendar())) {
        if (!line.starts_with("SUMMARY") && !line.starts_with("LOCATION") && !line.starts_with("DESCRIPTION"))
            continue;
        const std::vector<char32_t> characters = decode(line).value_or(std::vector<char32_t>{});
        for (char32_t c : characters)
            for (const Script& s : scripts)
                if (c >= s.first && c <= s.last)
                    seen.insert(s.name);
    }
    for (const Script& s : scripts)
        EXPECT_TRUE(seen.count(s.name)) << "no text in " << s.name;
}

TEST_F(CalendarFileTest, NamesItsZonesWithTheirBlocksButTheTwoLeftToTheDatabase) {
    std::set<std::string> blocks, named;
    std::map<std::string, int> timed; // DTSTART of timed events: "zoned", "UTC", "floating"
    int series = 0, open = 0, openDaily = 0;
    bool inEvent = false;
    for (const std::string& line : contentLines(calendar())) {
        if (line == "BEGIN:VEVENT")
            inEvent = true;
        else if (line == "END:VEVENT")
            inEvent = false;
        if (line.starts_with("TZID:"))
            blocks.insert(line.substr(5));
        if (std::string zone = parameter(line, "TZID"); !zone.empty())
            named.insert(zone);
        if (inEvent && line.starts_with("DTSTART") && parameter(line, "VALUE") != "DATE")
            ++timed[!parameter(line, "TZID").empty() ? "zoned" : line.ends_with("Z") ? "UTC" : "floating"];
        if (inEvent && line.starts_with("RRULE:")) {
            ++series;
            if (line.find("COUNT=") == std::string::npos && line.find("UNTIL=") == std::string::npos) {
                ++open;
                openDaily += line.starts_with("RRULE:FREQ=DAILY");
            }
        }
    }
    std::set<std::string> withoutBlock;
    for (const std::string& zone : named)
        if (!blocks.count(zone))
            withoutBlock.insert(zone);
    EXPECT_EQ(withoutBlock, (std::set<std::string>{"America/Los_Angeles", "Europe/London"}));
    for (const std::string& zone : blocks)
        EXPECT_TRUE(named.count(zone)) << "a VTIMEZONE no time uses: " << zone;
    EXPECT_GE(named.size(), 7u);

    const int all = timed["zoned"] + timed["UTC"] + timed["floating"];
    EXPECT_GT(timed["zoned"] * 2, all);
    EXPECT_GT(timed["UTC"] * 10, all);
    EXPECT_GT(timed["floating"] * 10, all);

    EXPECT_EQ(series, 500);
    EXPECT_GE(open * 3, series);
    EXPECT_GT(openDaily, 5);
}

TEST_F(CalendarFileTest, TheSameOptionsGiveTheSameBytes) {
    const std::vector<std::string> options = {
        "--seed", "7", "--years", "2", "--appointments", "500", "--series", "80", "--tasks", "50", "-"};
    support::RunResult first = calgen(options), second = calgen(options);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    std::vector<std::string> otherSeed = options;
    otherSeed[1] = "8";
    EXPECT_NE(calgen(otherSeed).out, first.out);
}

// Every zone is one the store knows or defines from its block, every rule repeats, every
// exception and every text reads: the store reports nothing.
TEST_F(CalendarFileTest, ImportsIntoTheStoreWithoutAProblem) {
    support::TempDir dir;
    const std::string file = (dir.path() / "calendar.ics").string();
    std::ofstream(file, std::ios::binary) << calendar();
    support::RunResult imported = support::run(
        {tool("cedev"), "--device", (dir.path() / "device").string(), "import", "--tz", "UTC", file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_NE(imported.out.find("20500 appointments, 2000 tasks"), std::string::npos) << imported.out;
}

} // namespace
