// The daywarden executable headless on a temporary device: a person's action the program refuses
// beeps, and the dump's beep count shows it; actions it takes do not beep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The dump's beep count.
std::optional<int> beepsIn(const std::string& dump) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("(^|\n)beeps=([0-9]+)\n$"))) {
        return std::nullopt;
    }
    return std::stoi(m[2]);
}

// The text of the edit control with the given id.
std::string editText(const std::string& dump, int id) {
    std::smatch m;
    std::regex line("EDIT id=" + std::to_string(id) + " text=\"([^\"]*)\"");
    return std::regex_search(dump, m, line) ? m[1].str() : "<no such field>";
}

class ProgramBeep : public ::testing::Test {
protected:
    static std::string program() { return std::string(DW_BINARY_DIR) + "/daywarden/daywarden"; }
    fs::path file(const std::string& name) const { return work.path() / name; }

    support::TempDir work;
};

// Where the new appointment's fields are on the 240 x 320 screen.
constexpr int kSubjectId = 1001;
constexpr int kReminderMinutesId = 1010;

TEST_F(ProgramBeep, ALetterInTheNumbersOnlyReminderFieldBeepsAndTypingThatFitsDoesNot) {
    ASSERT_TRUE(fs::exists(program())) << "build the daywarden target first: " << program();
    std::ofstream(file("script.txt")) << "tap 16 307\n" // New
                                      << "tap 50 245\n" // Appointment...
                                      << "type Lunch\n" // into the subject, which has the focus
                                      << "dump " << file("typed.txt").string() << "\n"
                                      << "tap 110 168\n" // the reminder's minutes: digits only
                                      << "type x\n"
                                      << "dump " << file("letter.txt").string() << "\n"
                                      << "type 5\n"
                                      << "dump " << file("digit.txt").string() << "\n"
                                      << "tap 22 307\n"; // Cancel
    auto result = support::run({"/usr/bin/timeout", "-s", "KILL", "60", program(), "--headless", "--device",
                                file("device").string(), "--clock", "2026-12-22T09:00", "--script",
                                file("script.txt").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::string typed = support::readFile(file("typed.txt"));
    EXPECT_EQ(editText(typed, kSubjectId), "Lunch") << typed;
    EXPECT_EQ(beepsIn(typed), 0) << "opening the editor and typing a subject do not beep\n" << typed;

    std::string letter = support::readFile(file("letter.txt"));
    EXPECT_EQ(editText(letter, kReminderMinutesId).find('x'), std::string::npos) << letter;
    EXPECT_EQ(beepsIn(letter), 1) << "the refused letter beeped once\n" << letter;

    std::string digit = support::readFile(file("digit.txt"));
    EXPECT_NE(editText(digit, kReminderMinutesId).find('5'), std::string::npos) << digit;
    EXPECT_EQ(beepsIn(digit), 1) << "the digit went in without a beep\n" << digit;
}

} // namespace
