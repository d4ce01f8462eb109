// The device's contacts program ("addrbook.exe"): a full-screen list of the store's contacts by
// the name they are filed as; a tap opens one in the contact editor, New makes one.
#pragma once

#include <string>

#include "windef.h"

namespace editors {

// Runs until its window is closed; returns the exit code.
DWORD runContactsProgram(const std::u16string& commandLine);

inline constexpr int kContactListId = 100;
inline constexpr UINT kNewContactCommand = 200;

} // namespace editors
