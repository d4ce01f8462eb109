// The platform's error codes for resources; winerror.h does not carry them.
#pragma once

#include "windef.h"

namespace user::resources {

constexpr DWORD kResourceDataNotFound = 1812; // the instance has no resources
constexpr DWORD kResourceTypeNotFound = 1813;
constexpr DWORD kResourceNameNotFound = 1814;
constexpr DWORD kInvalidAcceleratorHandle = 1403;

} // namespace user::resources
