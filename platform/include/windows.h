// The device's umbrella header: everything a program of the device usually sees.
#pragma once

// The basic types and error codes come first, as every other header expects.
// clang-format off
#include "windef.h"
#include "winerror.h"
#include "wcrt.h"
#include "winbase.h"
#include "wingdi.h"
#include "winreg.h"
#include "winnls.h"
#include "oleauto.h"
#include "objbase.h"
#include "windbase.h"
#include "winuser.h"
// clang-format on
