// Property sheets: a "Dialog" window holding a tab control and one child dialog per page. A page is
// created from its template the first time its tab is shown; Done (IDOK, the shell's OK button)
// asks the current page to let go (PSN_KILLACTIVE), then applies every page that was created
// (PSN_APPLY) in order; a page answering PSNRET_INVALID_NOCHANGEPAGE keeps the sheet open on it.
#pragma once

#include <vector>

#include "winuser_shell.h"

struct _PSP {
    std::vector<BYTE> copy; // the caller's PROPSHEETPAGEW, dwSize bytes, as the page sees it
    PROPSHEETPAGEW& page() { return *reinterpret_cast<PROPSHEETPAGEW*>(copy.data()); }
};

namespace controls {

// The sheet's tab control id, as on the device.
inline constexpr int kSheetTabId = 0x3020;

INT_PTR runPropertySheet(const PROPSHEETHEADERW& header);

} // namespace controls
