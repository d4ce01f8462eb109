// The platform's help viewer behind "peghelp.exe": its command line names an HTML file of the
// device with an optional anchor ("Daywarden.htm#Main_Contents"); a file without a folder is in
// \Windows. The file is shown through the host's browser.
#pragma once

#include <optional>
#include <string>

#include "windef.h"

namespace kernel::process {

// The file:// URI (with the anchor) for a help command line; none when the file does not exist on
// the device.
std::optional<std::string> helpUri(const std::u16string& commandLine);

// The program: 0 when the file was handed to the browser, 1 when it does not exist or the browser
// could not show it.
DWORD runHelpViewer(const std::u16string& commandLine);

} // namespace kernel::process
