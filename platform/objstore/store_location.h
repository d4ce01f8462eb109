// Where the device keeps its object store, for a process that did not attach one itself.
#pragma once

#include <filesystem>

namespace objstore {

// The device directory's store file; empty when no device can be opened.
std::filesystem::path defaultStorePath();

} // namespace objstore
