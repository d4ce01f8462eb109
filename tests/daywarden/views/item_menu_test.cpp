// The item menus' own commands on the agenda: the Priority sub-menu with its radio mark and Beam
// through the infrared folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "agenda_test_fixture.h"
#include "kernel/file_system.h"
#include "views/item_menu.h"

namespace {

TEST_F(AgendaViewTest, ThePriorityMenuMarksTheTasksPriorityAndSetsTheChosenOne) {
    const LONG oid = addTask(u"Call Bob");
    showView(day(0));
    struct Case {
        UINT choose;
        const char* marked; // the entry marked when the menu opens
        LONG importance;    // in the store afterwards
    };
    const Case cases[] = {
        {ID_ITEM_PRIORITY_HIGH, "item 2111 \"Normal\" radio", olImportanceHigh},
        {ID_ITEM_PRIORITY_LOW, "item 2110 \"High\" radio", olImportanceLow},
        {ID_ITEM_PRIORITY_NORMAL, "item 2112 \"Low\" radio", olImportanceNormal},
    };
    for (const Case& c : cases) {
        const std::string menu = holdAndChoose(rowCentre(view->taskWindow(), 0), c.choose, "Priority");
        EXPECT_NE(menu.find(c.marked), std::string::npos) << menu;
        EXPECT_EQ(menu.find(" radio"), menu.rfind(" radio")) << "one radio mark\n" << menu;
        LONG importance = -1;
        task(oid)->get_Importance(&importance);
        EXPECT_EQ(importance, c.importance);
        settle();
    }
}

TEST_F(AgendaViewTest, BeamWritesTheItemToTheOutbox) {
    addAppointment({.subject = u"Review", .start = day(0, 11)});
    addTask(u"Call Bob");
    showView(day(0));
    const std::filesystem::path outbox = *kernel::hostPath(u"\\Windows\\Outbox");
    holdAndChoose(rowCentre(view->appointmentWindow(), 0), ID_ITEM_BEAM);
    holdAndChoose(rowCentre(view->taskWindow(), 0), ID_ITEM_BEAM);
    EXPECT_TRUE(std::filesystem::exists(outbox / "Review.vcs"));
    EXPECT_TRUE(std::filesystem::exists(outbox / "Call Bob.vcs"));
}

} // namespace
