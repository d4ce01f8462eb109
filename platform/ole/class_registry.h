// The in-process class table behind CoCreateInstance. A module that serves a class registers its
// creation function at start-up; there is no system registry of classes on this device.
#pragma once

#include "objbase.h"

namespace ole {

// The function creates a new object and returns the interface asked for through *object (null
// and a failure result when it cannot). Registering a class again replaces its function.
using CreateFunction = HRESULT (*)(const IID& iid, void** object);

void registerClass(const CLSID& clsid, CreateFunction create);
// Null when the class is not registered.
CreateFunction findClass(const CLSID& clsid);

} // namespace ole
