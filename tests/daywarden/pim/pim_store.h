// A temporary device with its Pocket Outlook store, a frozen clock (Wednesday 13 March 2024,
// 10:00) and the en_US locale, a PimSession over it, and helpers that fill the store through the
// store's own interfaces, as another program would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pimstore.h>

#include "core/app_settings.h"
#include "pim/com_ptr.h"
#include "pim/pim_session.h"
#include "support/temp_device.h"

struct AppointmentSpec {
    const char16_t* subject = u"Meeting";
    SYSTEMTIME start{};
    LONG minutes = 60;
    bool allDay = false;
    const char16_t* categories = nullptr;
    bool reminder = false;
    bool isPrivate = false;
    bool note = false;
};

struct TaskSpec {
    const char16_t* subject = u"Task";
    std::optional<SYSTEMTIME> start = std::nullopt;
    std::optional<SYSTEMTIME> due = std::nullopt;
    bool complete = false;
    LONG importance = olImportanceNormal;
    const char16_t* categories = nullptr;
};

class PimStoreTest : public ::testing::Test {
protected:
    PimStoreTest();
    void SetUp() override;
    void TearDown() override;

    // The frozen day, 13 March 2024, moved by whole days, at the given time.
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);
    static DATE wholeDay(int offset);

    LONG addAppointment(const AppointmentSpec& spec);
    // Makes the appointment a daily series of `count` occurrences from its start.
    void makeDaily(LONG oid, LONG count);
    ComPtr<IAppointment> appointment(LONG oid);
    // The series' occurrence that starts at `start`.
    ComPtr<IAppointment> occurrence(LONG oid, const SYSTEMTIME& start);
    LONG addTask(const TaskSpec& spec);
    ComPtr<ITask> task(LONG oid);
    bool exists(LONG oid);

    // The day's entries as queryDay gives them (empty when it fails).
    std::vector<AppointmentEntry> queryDay(const SYSTEMTIME& date);
    std::vector<std::u16string> dayTexts(const SYSTEMTIME& date);
    std::vector<TaskEntry> queryTasks(DATE selectedDay);
    std::vector<std::u16string> taskSubjects(DATE selectedDay);

    support::TempDevice device;
    AppSettings settings;
    PimSession session{settings};
    ComPtr<IPOutlookApp> app;
};
