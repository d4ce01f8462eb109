// Faults of the registry that the device's user has to hear of: a registry that another program
// keeps locked, or one that is full, so that settings are not saved. The registry sits below the
// window layer, so a layer with windows installs the listener that shows them. Each problem is
// raised once a process.
#pragma once

#include <string>

namespace registry {

// Gets the text to show, in UTF-8 ("PATH: the registry is locked ...").
using AlertListener = void (*)(const std::string& text);
void setAlertListener(AlertListener listener);

// Tells the listener, once a process for each kind of problem and file, that a write of the
// registry in `file` failed with the SQLite result `code`; other codes raise nothing.
void raiseWriteFailure(const std::string& file, int code);

} // namespace registry
