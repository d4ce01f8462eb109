// Driving the program as a person would, the same for scripts and for tests in-process. Every
// action first waits until the program is idle (every queue empty and waiting for input).
// Coordinates are device pixels.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "windef.h"

namespace host::automation {

// Waits until every message queue of the process is empty and its thread waits for input, and no
// thread the program started is at work. False after the timeout, or at once once stopped. The
// timeout only tells a hang: a program may be busy for long on purpose (a locked registry waited
// for twice at its start, on a loaded machine).
bool idle(DWORD timeoutMs = 60000);
// Stops what runs: a wait for idle ends, and a script stops before its next line (the program is
// closing). For the rest of the process.
void stop();

// Waits until the process shows a top-level window of the class (and, unless empty, the title),
// then until it is idle: for what another process brings about, such as a message box. False
// after the timeout or once stopped.
bool waitForWindow(std::u16string_view className, std::u16string_view title, DWORD timeoutMs = 60000);

void tap(int x, int y);
void hold(int x, int y);
void drag(int x1, int y1, int x2, int y2);
// A key by name: Left Right Up Down Return Escape Tab Back Space, a letter or digit, Ctrl+X.
bool key(std::string_view name);
void type(std::u16string_view text);
void clock(const SYSTEMTIME& time);
bool shot(const std::filesystem::path& file);
// The screen's window tree: one window a line, indented by depth; then a last line
// "beeps=N", the number of MessageBeep calls of the process so far.
std::string dump();

// Windows add their contents to the dump by answering user::automationDumpMessage(); their lines
// are indented below the window's own line.

// Runs a script (one command a line, # comments). Stops at the first bad line, or with `stopped`
// set when stop() was called.
struct ScriptResult {
    bool ok = true;
    int line = 0;
    std::string error;
    bool stopped = false;
};
ScriptResult runScript(const std::filesystem::path& file);
ScriptResult runLine(std::string_view line);

std::optional<SYSTEMTIME> parseClock(std::string_view text);

} // namespace host::automation
