/*
 * Imports a calendar file into the device's store and passes the outcome to the program's frame.
 * The import is condensed into a day and a report text, which are then packed into one WM_COPYDATA
 * message. The frame comes from one of two lookups: a search by class and title, or a walk over
 * the top-level windows that also wants the frame visible. The import needs the device open
 * already.
 */
#include "host/open_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "crt/utf.h"
#include "objstore/store.h"
#include "poom/calendar_import.h"
#include "poom/item_store.h"
#include "showday.h"
#include "user/window.h"

namespace host {

namespace {

// The box shows this many problems; the rest are on stderr.
constexpr std::size_t problemsShown = 8;

// Only a count of 1 stays singular: "1 task", but "0 tasks" and "2 tasks".
std::string counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The importer names the file as it was given; the small screen gets its name alone.
std::string shortened(const std::string& text, const std::string& given, const std::string& name) {
    // With "/tmp/a.ics" given, "/tmp/a.ics:3: text" becomes "a.ics:3: text". The colon in the test
    // keeps a longer path that merely begins alike from matching; other text passes unchanged.
    return text.starts_with(given + ":") ? name + text.substr(given.size()) : text;
}

// An empty result means that no box is needed: something was saved and there were no problems. An
// import that saved nothing gets a text even when it met no problem.
std::string report(const poom::ImportResult& result, const std::string& given, const std::string& name) {
    if (result.refused) {
        return "Nothing was imported from " + name + ".\n\n" + shortened(result.message, given, name);
    }
    std::string text;
    int saved = result.appointments + result.tasks + result.contacts;
    if (saved == 0) {
        text = "Nothing could be imported from " + name + ".\n";
    } else if (!result.problems.empty()) {
        text = name + ": " + counted(result.appointments, "appointment") + ", " +
               counted(result.tasks, "task") + ", " + counted(result.contacts, "contact") + " imported.\n";
    } else {
        return "";
    }
    if (!result.problems.empty()) {
        text += "\n" + counted(static_cast<int>(result.problems.size()), "problem") + ":\n";
    }
    for (std::size_t i = 0; i < result.problems.size() && i < problemsShown; ++i) {
        text += shortened(result.problems[i], given, name) + "\n";
    }
    // Ten problems give eight lines and then "and 2 more".
    if (result.problems.size() > problemsShown) {
        text += "and " + std::to_string(result.problems.size() - problemsShown) + " more\n";
    }
    return text;
}

} // namespace

OpenedFile importForOpening(const std::string& file) {
    poom::ImportResult result;
    // The store's tables, and on a new device its databases, as the server and a logon make them.
    poom::items::registerSchema();
    // The databases are only tried once there is a connection. A failure becomes a refused result,
    // so the reporting below handles it like a refusal by the importer.
    if (!objstore::Store::connection() || !poom::items::ensureDatabases()) {
        result.refused = true;
        result.message = "the device's store cannot be opened; nothing was imported";
    } else {
        result = file == "-" ? poom::importStream(std::cin, "stdin", poom::TimeZonePolicy())
                             : poom::importFile(file, poom::TimeZonePolicy());
    }
    // This must be spelled as the importer spells the file in its messages, or shortened() leaves
    // the full path in the box.
    const std::string given = file == "-" ? "stdin" : std::filesystem::path(file).string();
    const std::string name = file == "-" ? "stdin" : std::filesystem::path(file).filename().string();
    for (const std::string& problem : result.problems) {
        std::fprintf(stderr, "daywarden: %s\n", problem.c_str());
    }
    OpenedFile opened;
    // Problems alone do not clear this: two saved tasks and one problem still count as imported.
    opened.imported = !result.refused && result.appointments + result.tasks + result.contacts > 0;
    if (result.refused) {
        std::fprintf(stderr, "daywarden: %s\n", result.message.c_str());
    } else if (!opened.imported) {
        std::fprintf(stderr, "daywarden: %s: nothing was imported\n", given.c_str());
    }
    if (opened.imported && result.firstDay) {
        SYSTEMTIME day = poom::systemTimeFromSeconds(*result.firstDay);
        day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
        opened.day = day;
    }
    std::string text = report(result, given, name);
    // The report ends its lines with a newline; the last one would only add an empty line to the
    // box.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    opened.report = crt::fromUtf8(text);
    return opened;
}

// The program's frame is its one top-level window of the class "DAYWARDEN" with this title; a
// second start's sender window of that class has none.
constexpr const WCHAR* FrameClass = u"DAYWARDEN";
constexpr const WCHAR* FrameTitle = u"Daywarden";

HWND findRunningFrame() {
    return FindWindowW(FrameClass, FrameTitle);
}

// The buffers hold 15 characters and a terminator. Both wanted names have 9, so a longer name that
// gets cut off still cannot match.
HWND localFrame() {
    for (HWND w : user::topLevelWindows()) {
        WCHAR name[16] = {};
        WCHAR title[16] = {};
        GetClassNameW(w, name, 16);
        GetWindowTextW(w, title, 16);
        if (std::u16string_view(name) == FrameClass && std::u16string_view(title) == FrameTitle &&
            IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

// The message is the fixed header followed directly by the report's UTF-16 units, without a
// terminator: the text's length follows from cbData. Without a day, stDay stays all zero.
bool showOpenedFile(HWND frame, const OpenedFile& opened) {
    SHOWDAYDATA header{};
    header.cbSize = sizeof header;
    if (opened.day) {
        header.stDay = *opened.day;
    }
    std::vector<unsigned char> bytes(sizeof header + opened.report.size() * sizeof(WCHAR));
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!opened.report.empty()) {
        std::memcpy(bytes.data() + sizeof header, opened.report.data(), opened.report.size() * sizeof(WCHAR));
    }
    COPYDATASTRUCT data{};
    // A registered message number is the same for each process that registers the same string, so
    // it can mark the request across processes.
    data.dwData = RegisterWindowMessageW(SHOWDAYMESSAGE);
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    // Sent rather than posted, because the data lives in a local buffer that must last until the
    // frame has handled it.
    return SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 0;
}

} // namespace host
