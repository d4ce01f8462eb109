/*
 * Turns an alert text into a message box run by a built-in program, with the text as its command
 * line; installStoreAlerts registers that program before the listener that starts it.
 */
#include "editors/store_alerts.h"

#include <vector>

#include "crt/utf.h"
#include "kernel/alert.h"
#include "kernel/process.h"
#include "windows.h"

namespace editors {
namespace {

constexpr const WCHAR* AlertProgram = u"storealert.exe";

DWORD runAlert(const std::u16string& text) {
    MessageBoxW(nullptr, text.c_str(), u"Storage", MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void listen(const std::string& text) {
    showStoreAlert(text);
}

} // namespace

bool showStoreAlert(const std::string& text) {
    std::u16string line = crt::fromUtf8(text);
    // CreateProcessW wants a writable command line, hence this copy with its own terminator.
    std::vector<WCHAR> commandLine(line.begin(), line.end());
    commandLine.push_back(0);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(AlertProgram, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &started))
        return false;
    // Closing these handles leaves the program running.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

void installStoreAlerts() {
    kernel::process::registerBuiltIn(AlertProgram, runAlert);
    kernel::setAlertListener(listen);
}

} // namespace editors
