// The program's two objects of static lifetime: the store session and the settings. The session
// is made first and goes last, so the connection to the store outlives the frame and the settings
// are destroyed before it logs off.
#pragma once

#include "core/app_settings.h"
#include "pim/pim_session.h"

AppSettings& appSettings();
PimSession& pimSession();
