// The benchmark calendar on a temporary device: the iCalendar file calgen writes (20,000 single
// appointments, 500 recurring series with deleted and changed occurrences, 2,000 tasks over ten
// years from 2020), imported into the device's store through the store's import.
//
// The file is $DW_BENCH_CALENDAR when set (scripts/bench passes the one it compares with), else
// calgen, built beside the benchmarks (<build>/tools/calgen), writes it into a temporary folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

#include "objstore/store.h"
#include "poom/calendar_import.h"
#include "poom/server.h"
#include "support/child_process.h"
#include "support/temp_device.h"

namespace bench {

// The device clock while measuring: the middle of the calendar's ten years.
inline SYSTEMTIME benchmarkClock() {
    return support::makeTime(2025, 6, 16, 10, 0);
}

[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "benchmark set-up failed: %s\n", message.c_str());
    std::exit(1);
}

// The calendar file; written into `dir` when not given by the environment.
inline std::filesystem::path calendarFile(const std::filesystem::path& dir) {
    if (const char* given = std::getenv("DW_BENCH_CALENDAR"); given != nullptr && *given != '\0')
        return given;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        fail("cannot find this program's path: " + error.message());
    const std::filesystem::path calgen = self.parent_path().parent_path() / "tools" / "calgen";
    const std::filesystem::path file = dir / "calendar.ics";
    const support::RunResult result = support::run({calgen.string(), file.string()});
    if (result.exitCode != 0)
        fail(calgen.string() + " exited with " + std::to_string(result.exitCode) + ": " + result.err +
             " (build the calgen target, or set DW_BENCH_CALENDAR)");
    return file;
}

// Gives the open device the locale the program's restriction texts are written in, and the
// store's item tables. Once per device, before the store is first used.
inline void prepareDevice() {
    for (const char16_t* name : {u"User", u"System"}) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            fail("cannot create HKLM\\System\\Locale");
        const std::u16string locale = u"en_US";
        const LONG status =
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(locale.c_str()),
                           static_cast<DWORD>((locale.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            fail("cannot set the device locale");
    }
    poom::registerServer();
}

// Imports the file into the open device's store; any refusal ends the program.
inline poom::ImportResult importCalendar(const std::filesystem::path& file) {
    poom::ImportResult result = poom::importFile(file, poom::TimeZonePolicy{});
    if (result.refused)
        fail("the import was refused: " + result.message);
    return result;
}

} // namespace bench
