// Deleting from the week grid: the question, and what each answer removes from the store.
#include "week_test_fixture.h"

#include <regex>

#include "host/automation.h"

namespace {

// The centre of the open message box's button with the given label, from the screen's dump.
std::optional<POINT> buttonNamed(const std::string& dump, const std::string& label) {
    const std::regex line("button \\d+ \"" + label + "\"[^\\n]* at (-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)");
    std::smatch m;
    if (!std::regex_search(dump, m, line))
        return std::nullopt;
    return POINT{(std::stoi(m[1]) + std::stoi(m[3])) / 2, (std::stoi(m[2]) + std::stoi(m[4])) / 2};
}

class WeekDeleteTest : public WeekViewTest {
protected:
    // Opens the item menu on the row's first entry and closes it, posts Delete as the menu does,
    // and answers the question with `answer`. Returns the question's text as the dump shows it.
    std::string deleteAnswering(int row, const std::string& answer) {
        const POINT entry = lineCentre(row, 0);
        std::string screen;
        act([&] {
            host::automation::hold(entry.x, entry.y);
            host::automation::key("Escape");
            PostMessageW(view->grid().window(), WM_COMMAND, 1110, 0);
            host::automation::idle();
            screen = host::automation::dump();
            if (std::optional<POINT> button = buttonNamed(screen, answer))
                host::automation::tap(button->x, button->y);
            else
                ADD_FAILURE() << "no " << answer << " button in\n" << screen;
        });
        return screen;
    }
};

TEST_F(WeekDeleteTest, ASeriesGoesWholeOnYesByTheDayOnNoAndStaysOnCancel) {
    struct Case {
        const char* answer;
        std::vector<int> daysLeft; // of Monday to Wednesday, after deleting from Tuesday's row
    };
    const Case cases[] = {{"Yes", {}}, {"No", {1, 3}}, {"Cancel", {1, 2, 3}}};
    for (const Case& c : cases) {
        const LONG series = addAppointment(u"Standup", day(1, 9), 15);
        makeDaily(series, 3);
        showView(day(3));
        const std::string screen = deleteAnswering(2, c.answer);
        EXPECT_NE(screen.find("Delete all appointments in the recurring series?"), std::string::npos)
            << screen;
        std::vector<int> left;
        for (int d = 1; d <= 3; ++d)
            if (!appointmentsOn(day(d)).empty())
                left.push_back(d);
        EXPECT_EQ(left, c.daysLeft) << c.answer;
        EXPECT_EQ(view->grid().row(2).entries.size(), 1u) << "the grid waits for the store's notification";
        if (exists(series)) {
            SYSTEMTIME none{};
            session.deleteAppointment(static_cast<DWORD>(series), DeleteWholeItem, none);
        }
    }
}

TEST_F(WeekDeleteTest, ASingleAppointmentGoesOnlyOnYes) {
    const LONG kept = addAppointment(u"Review", day(4, 9), 60);
    showView(day(3));
    const std::string screen = deleteAnswering(4, "No");
    EXPECT_NE(screen.find("The appointment will be permanently deleted. Continue?"), std::string::npos)
        << screen;
    EXPECT_TRUE(exists(kept));
    deleteAnswering(4, "Yes");
    EXPECT_FALSE(exists(kept));
}

} // namespace
