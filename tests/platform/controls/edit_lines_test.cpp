/*
 * Checks how breakEditLines cuts a text into lines. Measuring 5 pixels a character turns widths
 * into counts, so 40 pixels hold 8 characters. The lines come back as a start and a length within
 * the text, which `split` turns into strings to compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/edit_lines.h"

namespace controls {
namespace {

// Every character is 5 pixels wide.
int fiveEach(std::u16string_view text) {
    return static_cast<int>(text.size()) * 5;
}

std::vector<std::u16string> split(std::u16string_view text, bool multiLine, int width) {
    std::vector<std::u16string> out;
    for (const EditLine& line : breakEditLines(text, multiLine, width, fiveEach)) {
        out.emplace_back(text.substr(line.start, line.length));
    }
    return out;
}

TEST(EditLines, WrapsWordsAtTheWidthAndKeepsLineEnds) {
    using Lines = std::vector<std::u16string>;
    // At 50 pixels "Bring the " fills its ten places with its last space. At 40 the 20-letter word
    // falls into 8, 8 and 4.
    struct Case {
        const char* name;
        std::u16string text;
        bool multiLine;
        int width;
        Lines lines;
    } cases[] = {
        {"single line never wraps", u"Bring the slides", false, 20, {u"Bring the slides"}},
        {"fits", u"Bring the slides", true, 200, {u"Bring the slides"}},
        {"words wrap after their spaces", u"Bring the slides and", true, 50, {u"Bring the ", u"slides and"}},
        {"line ends stay", u"one\r\ntwo three", true, 40, {u"one", u"two ", u"three"}},
        {"empty paragraphs", u"a\r\n\r\nb", true, 40, {u"a", u"", u"b"}},
        {"a long word is cut", u"Supercalifragilistic", true, 40, {u"Supercal", u"ifragili", u"stic"}},
        {"no width: only line ends", u"Bring the slides\r\nx", true, 0, {u"Bring the slides", u"x"}},
        {"empty", u"", true, 40, {u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(c.text, c.multiLine, c.width), c.lines);
    }
}

TEST(EditLines, LinesCoverTheTextInOrder) {
    const std::u16string text = u"Call the dentist about Tuesday\r\nthen the   garage";
    size_t next = 0;
    for (const EditLine& line : breakEditLines(text, true, 45, fiveEach)) {
        // A wrapped line begins right where the one before ended; a gap is allowed just for
        // "\r\n".
        if (line.start != next) {
            EXPECT_EQ(text.substr(next, line.start - next), u"\r\n") << "only line ends lie between lines";
        }
        std::u16string words = text.substr(line.start, line.length);
        // Spaces at the end may hang over the width, so they are not measured. For a line of
        // spaces alone npos + 1 is 0 and everything is erased.
        words.erase(words.find_last_not_of(u' ') + 1);
        EXPECT_LE(fiveEach(words), 45) << "the words of a line fit";
        next = line.start + line.length;
    }
    EXPECT_EQ(next, text.size());
}

} // namespace
} // namespace controls
