// The month view as a person sees it, against golden screenshots: a month with busy days and week
// numbers, an all-day event selected in the day list. The pictures are regenerated with
// DW_UPDATE_GOLDEN=1 in the environment (the test then writes them and passes); otherwise a
// differing screen fails and is kept beside the test program for a look.
#include "month_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/automation.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"

namespace {

using support::makeTime;

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expectScreen(const char* name) {
    const std::filesystem::path golden =
        std::filesystem::path(DW_SOURCE_DIR) / "tests/daywarden/views/golden" / name;
    support::TempDir dir;
    const std::filesystem::path actual = dir.path() / name;
    ASSERT_TRUE(host::automation::shot(actual));
    if (const char* update = std::getenv("DW_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing: run with DW_UPDATE_GOLDEN=1";
    if (contents(actual) != contents(golden)) {
        const std::filesystem::path kept = std::filesystem::path(DW_BINARY_DIR) / "tests" / name;
        std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "the screen differs from " << golden << "; it is kept as " << kept;
    }
}

TEST_F(MonthViewTest, GoldenMonthWithBusyDaysWeekNumbersAndASelectedAllDayEvent) {
    settings.Flags |= AppSettings::WeekNumbers | AppSettings::RecurIcon | AppSettings::NoteIcon;
    addAppointment({.subject = u"Dentist", .start = makeTime(2003, 1, 7, 8, 30), .minutes = 45});
    const LONG course = addAppointment({.subject = u"Course", .start = makeTime(2003, 1, 13, 18, 0)});
    makeDaily(course, 3);
    addAppointment({.subject = u"Conference", .start = makeTime(2003, 1, 31), .allDay = true});
    addAppointment(
        {.subject = u"Review of the quarter's figures with everyone", .start = makeTime(2003, 1, 31, 14, 0)});
    addAppointment({.subject = u"Party", .start = makeTime(2003, 2, 1, 20, 0)});
    showView(makeTime(2003, 1, 31));
    ASSERT_EQ(boldDays(), "2003-01-07 2003-01-13 2003-01-14 2003-01-15 2003-01-31 2003-02-01");
    tap(rowPoint(0));
    ASSERT_EQ(view->dayList().send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    expectScreen("month_busy_week_numbers.png");
}

} // namespace
