/*
 * Registers the dump message once, on first use, and widens a number's decimal digits to UTF-16.
 */
#include "user/automation_dump.h"

#include "winuser.h"

namespace user {

UINT automationDumpMessage() {
    static const UINT message = RegisterWindowMessageW(u"DaywardenAutomationDump");
    return message;
}

std::u16string dumpNumber(long long value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace user
