// The note icon in the running program: an item with a typed or imported note shows it, in the
// agenda's lists and in the month's day list, as one with an ink note does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/program/program_script.h"
#include "support/program/screen_pixels.h"

namespace {

using NoteIconRun = support::ProgramScriptTest;

// The right end of a row, where the status icons stand; short subjects never reach it.
RECT iconEnd(int top, int bottom) {
    return RECT{180, top, 240, bottom};
}

TEST_F(NoteIconRun, NotesFromTheDeviceToolAndFromAnImportedDescriptionShowTheIcon) {
    cedev({"add", "appointment", "Call", "--start", "2026-12-22T10:00"});
    std::ofstream(file("lunch.ics")) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                                        "BEGIN:VEVENT\r\nUID:lunch-1\r\nDTSTART:20261222T120000\r\n"
                                        "DTEND:20261222T130000\r\nSUMMARY:Lunch\r\n"
                                        "DESCRIPTION:Bring the figures\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    cedev({"import", file("lunch.ics").string()});
    cedev({"add", "task", "Report", "--notes", "Outline first"});
    cedev({"add", "task", "Stamps"});

    auto result = runScript({"tap 82 307", "shot agenda.png", "tap 130 307", "shot month.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Row {
        const char* what;
        const char* shot;
        RECT end;
        bool note;
    };
    const Row rows[] = {
        {"agenda: Call, no note", "agenda.png", iconEnd(50, 78), false},
        {"agenda: Lunch, imported description", "agenda.png", iconEnd(82, 110), true},
        {"task pane: Report, notes", "agenda.png", iconEnd(214, 229), true},
        {"task pane: Stamps, no note", "agenda.png", iconEnd(230, 245), false},
        {"month: Call, no note", "month.png", iconEnd(161, 176), false},
        {"month: Lunch, imported description", "month.png", iconEnd(177, 192), true},
    };
    for (const Row& row : rows) {
        int dark = support::darkPixels(file(row.shot), row.end);
        ASSERT_GE(dark, 0) << row.shot;
        if (row.note)
            EXPECT_GT(dark, 10) << row.what << ": the note icon; see " << file(row.shot);
        else
            EXPECT_EQ(dark, 0) << row.what << ": no icon; see " << file(row.shot);
    }
}

} // namespace
