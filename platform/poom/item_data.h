// The Pocket Outlook items as the store keeps them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "poom/local_time.h"
#include "windbase.h"

namespace poom {

struct AppointmentData {
    CEOID oid = 0;
    std::u16string subject, location, categories, body, reminderSound;
    LocalSeconds start = 0;
    LocalSeconds end = 0; // an all-day event ends at the midnight after its last day
    bool allDay = false;
    LONG busyStatus = 2; // olBusy
    LONG sensitivity = 0;
    bool reminderSet = false;
    LONG reminderMinutes = 15;
    LONG reminderOptions = 4 | 8; // dialog and sound
    LONG meetingStatus = 0;
    std::vector<std::uint8_t> ink;
    std::string rule; // the RRULE of a series; empty when not recurring
    std::string uid;  // the iCalendar UID it was imported with, if any
    // The zone its times were written in: "" floating (the device's own time), "UTC", or a zone
    // name; a series repeats in it. Unknown (kept as the store has it) for an item built from a
    // search's row rather than loaded.
    std::optional<std::string> zone;
    std::string deviceZone; // the zone it is shown in; "" the host's
};

// A changed or deleted occurrence of a series, named by its original start.
struct ExceptionData {
    LocalSeconds original = 0;
    bool deleted = false;
    AppointmentData changed; // subject, times and flags of a changed occurrence
};

struct TaskData {
    CEOID oid = 0;
    std::u16string subject, categories, body, reminderSound;
    std::optional<LocalSeconds> startDate, dueDate, dateCompleted, reminderTime;
    LONG importance = 1;
    bool complete = false;
    LONG sensitivity = 0;
    bool teamTask = false;
    bool reminderSet = false;
    LONG reminderOptions = 4 | 8;
    std::vector<std::uint8_t> ink;
    std::string rule;
    std::string uid;
};

// A contact's texts by field; dates by field too.
enum class ContactField : int {
    FirstName,
    MiddleName,
    LastName,
    Title,
    Suffix,
    FileAs,
    CompanyName,
    Department,
    JobTitle,
    BusinessTelephoneNumber,
    HomeTelephoneNumber,
    MobileTelephoneNumber,
    BusinessFaxNumber,
    PagerNumber,
    Email1Address,
    Email2Address,
    Email3Address,
    WebPage,
    Categories,
    Body,
    Count
};

struct ContactData {
    CEOID oid = 0;
    std::u16string fields[static_cast<int>(ContactField::Count)];
    std::optional<LocalSeconds> birthday, anniversary;
    LONG sensitivity = 0;
    std::vector<std::uint8_t> ink;
    std::string uid;

    std::u16string& field(ContactField f) { return fields[static_cast<int>(f)]; }
    const std::u16string& field(ContactField f) const { return fields[static_cast<int>(f)]; }
};

enum class ItemKind { Appointment, Task, Contact };

} // namespace poom
