// What the device keeps about its reminders, shared by every process of the device: which ones
// have fired (so that each fires once, whichever process shows it), which are snoozed until when,
// and the time up to which reminders were last looked for (what was due after it while nothing of
// the device ran is missed). One SQLite file of the device; every call is one transaction.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "poom/local_time.h"
#include "sql/connection.h"

namespace notify {

class ReminderLog {
public:
    // Nothing, with `error` naming the file and the fault, when it cannot be opened.
    static std::unique_ptr<ReminderLog> open(const std::string& path, std::string& error);

    // True for the one caller that fires the reminder of `key` due at `due`; false for every later
    // one, in this process or another.
    bool claim(const std::string& key, poom::LocalSeconds due);
    bool fired(const std::string& key, poom::LocalSeconds due);

    struct Snooze {
        std::string key;
        poom::LocalSeconds until = 0;
    };
    // A later snooze of the same reminder replaces an earlier one.
    void snooze(const std::string& key, poom::LocalSeconds until);
    void dropSnooze(const std::string& key);
    std::vector<Snooze> snoozes();

    std::optional<poom::LocalSeconds> lookedUntil();
    void setLookedUntil(poom::LocalSeconds time);

private:
    explicit ReminderLog(std::unique_ptr<sql::Connection> connection);
    std::unique_ptr<sql::Connection> db_;
};

} // namespace notify
