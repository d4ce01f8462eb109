// The shell's help viewer behind "peghelp.exe": the guide is shown through the host's browser (see
// kernel/help_viewer.h), and when it cannot be, a message box tells the user why and what to
// install, rather than nothing happening.
#pragma once

namespace shell {

// Registers the viewer in place of the kernel's silent one. Idempotent.
void installHelpViewer();

} // namespace shell
