// The store's own programs: installs the item editors behind Display and registers the contacts
// program as the device's "addrbook.exe". Whoever starts a program calls it once first.
#pragma once

namespace editors {

void install();

} // namespace editors
