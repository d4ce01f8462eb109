// Processes of the device: CreateProcessW starts an executable of the device file system as a host
// process, or runs one of the platform's built-in programs on a thread of the calling process. A
// process handle is signalled when the process ends and then gives its exit code.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "windef.h"

namespace kernel::process {

// A built-in program: gets the command line and returns the exit code. Runs on a thread of its own.
using BuiltInProgram = std::function<DWORD(const std::u16string& commandLine)>;

// Makes `name` (a file name such as u"addrbook.exe", matched without regard to case, bare or in
// \Windows) start `program`. A later registration of the same name replaces the earlier one.
void registerBuiltIn(std::u16string_view name, BuiltInProgram program);
bool isBuiltIn(std::u16string_view imageName);

// Built-in programs run on threads of the process that started them, so they must end before it
// does: how many still run, and a wait (false on timeout) until none does.
std::size_t runningBuiltIns();
bool waitForBuiltIns(std::chrono::milliseconds timeout);

// How the host shows a URI to the user. The default runs $DAYWARDEN_BROWSER and, when it is unset or
// fails, xdg-open, with the URI as its one argument; it returns whether one of them could be started
// and exited with 0.
using HostOpener = std::function<bool(const std::string& uri)>;
void setHostOpener(HostOpener opener);
// Back to the default.
void resetHostOpener();
bool openOnHost(const std::string& uri);

} // namespace kernel::process
