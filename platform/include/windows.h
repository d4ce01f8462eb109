// The device's umbrella header: everything a program of the device usually sees.
#pragma once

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
