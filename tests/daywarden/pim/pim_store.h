// The program's session over a temporary device's Pocket Outlook store (support/program/
// store_test.h) with the clock frozen at Wednesday 13 March 2024, 10:00, and the session's queries
// as plain lists.
#pragma once

#include <string>
#include <vector>

#include "support/program/store_test.h"

class PimStoreTest : public support::StoreTest {
protected:
    PimStoreTest();

    // The frozen day, 13 March 2024, moved by whole days, at the given time.
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);
    static DATE wholeDay(int offset);

    // The series' occurrence that starts at `start`.
    ComPtr<IAppointment> occurrence(LONG oid, const SYSTEMTIME& start);

    std::vector<TaskEntry> queryTasks(DATE selectedDay);
    std::vector<std::u16string> taskSubjects(DATE selectedDay);
};
