// A test of the program over a device's Pocket Outlook store: a temporary device with the en_US
// locale and a frozen clock, the store (a file of the device's own when no store is configured),
// the object model logged on and the program's session opened over it. The store is filled through
// the object model, as another program on the device would fill it.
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

namespace support {

struct AppointmentFields {
    const char16_t* subject = u"Meeting";
    SYSTEMTIME start{};
    LONG minutes = 60;
    // From the start day's midnight to the next; `minutes` does not count.
    bool allDay = false;
    const char16_t* categories = nullptr;
    // Unset: what the fixture gives appointments that do not say (see Reminders).
    std::optional<bool> reminder = std::nullopt;
    bool isPrivate = false;
    // A note (a few bytes of ink) in the body.
    bool note = false;
};

struct TaskFields {
    const char16_t* subject = u"Task";
    std::optional<SYSTEMTIME> start = std::nullopt;
    std::optional<SYSTEMTIME> due = std::nullopt;
    bool complete = false;
    LONG importance = olImportanceNormal;
    const char16_t* categories = nullptr;
};

// Whether an appointment that does not ask for a reminder has one: the store sets one on every
// new appointment, which the icons of the day lists show.
enum class Reminders { AsTheStoreSets, OnlyWhenAsked };

// Sets HKLM\System\Locale's User and System values.
void setDeviceLocale(const char16_t* locale);

class StoreTest : public ::testing::Test {
protected:
    // The clock is frozen at `clock`; `storeFile` names the store's file inside the device.
    StoreTest(const SYSTEMTIME& clock, std::string storeFile, Reminders reminders);
    void SetUp() override;
    void TearDown() override;

    LONG addAppointment(const AppointmentFields& fields);
    // Makes the appointment a daily series of `count` occurrences from its start.
    void makeDaily(LONG oid, LONG count);
    ComPtr<IAppointment> appointment(LONG oid);
    LONG addTask(const TaskFields& fields);
    ComPtr<ITask> task(LONG oid);
    bool exists(LONG oid);
    // Names added to the store's categories database.
    void addCategories(const std::vector<std::u16string>& names);

    // The day's entries as the session's queryDay gives them (empty when it fails).
    std::vector<AppointmentEntry> queryDay(const SYSTEMTIME& date);
    std::vector<std::u16string> dayTexts(const SYSTEMTIME& date);

    TempDevice device;
    AppSettings settings;
    PimSession session{settings};
    ComPtr<IPOutlookApp> app;

private:
    std::string storeFile_;
    Reminders reminders_;
};

} // namespace support
