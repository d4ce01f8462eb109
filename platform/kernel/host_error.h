// Host failures in the platform's terms.
#pragma once

#include <system_error>

#include "windef.h"

namespace kernel {

// The GetLastError code closest to a host error (ENOENT, EACCES, ENOSPC...).
DWORD errorFromHost(const std::error_code& error);

} // namespace kernel
