// The week view's screens against golden PNGs. Set DW_UPDATE_GOLDEN=1 to write them again after a
// deliberate change of the drawing, and look at the new files before committing them.
#include "week_test_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "gdi/png_codec.h"
#include "gdi/surface.h"
#include "host/automation.h"

namespace {

const std::filesystem::path goldenDir = std::filesystem::path(DW_SOURCE_DIR) / "tests/daywarden/views/golden";

class WeekGoldenTest : public WeekViewTest {
protected:
    void fillBusyWeek() {
        addAppointment(u"Holiday", day(0), 0, true);
        addAppointment(u"Review", day(1, 9, 30), 90);
        addAppointment(u"Lunch with Sam", day(1, 12), 60);
        addAppointment(u"Night shift", day(1, 22), 480);
        for (WORD hour = 8; hour < 13; ++hour)
            addAppointment(u"Slot", day(2, hour), 30);
        const LONG standup = addAppointment(u"Standup", day(3, 9), 15);
        makeDaily(standup, 3);
        addAppointment(u"Conference", day(3, 20), 36 * 60);
        addAppointment(u"Late call", day(6, 23), 60);
    }
    void expectScreen(const char* name) {
        const std::filesystem::path golden = goldenDir / name;
        const std::filesystem::path actual = std::filesystem::path(DW_BINARY_DIR) / name;
        ASSERT_TRUE(host::automation::shot(actual));
        if (std::getenv("DW_UPDATE_GOLDEN") != nullptr) {
            std::filesystem::create_directories(goldenDir);
            std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
            return;
        }
        std::optional<gdi::Surface> expected = gdi::readPng(golden);
        std::optional<gdi::Surface> shown = gdi::readPng(actual);
        ASSERT_TRUE(expected) << "no golden " << golden << "; run with DW_UPDATE_GOLDEN=1";
        ASSERT_TRUE(shown);
        EXPECT_TRUE(*expected == *shown) << "the screen differs from " << golden << "; see " << actual;
    }
};

TEST_F(WeekGoldenTest, BusyWeek) {
    fillBusyWeek();
    showView(day(3));
    tap(arrowPoint(2, 2)); // scrolled by one: both arrows
    tap(lineCentre(3, 0)); // the series selected on its three days
    settle();
    expectScreen("week_busy.png");
}

TEST_F(WeekGoldenTest, HiddenFreeTimeWithWeekNumbers) {
    fillBusyWeek();
    settings.Flags |= AppSettings::HideFreeTime | AppSettings::WeekNumbers;
    showView(day(3));
    expectScreen("week_hidden_free_time.png");
}

} // namespace
