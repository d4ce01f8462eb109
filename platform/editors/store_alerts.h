// The store's alerts shown to the user: a lost, damaged, locked or full object store, or a locked
// registry, each in a message box that names the problem and the file. The box runs as the
// device's small built-in program "storealert.exe" on a thread of its own, so the program that met
// the fault goes on (and its windows stay answered), and it closes with the other built-in
// programs when the process ends.
#pragma once

#include <string>

namespace editors {

// Registers "storealert.exe" and makes it the store's and the registry's alert listener.
void installStoreAlerts();

// Shows `text` (UTF-8) in the alert box; true when the box was started.
bool showStoreAlert(const std::string& text);

} // namespace editors
