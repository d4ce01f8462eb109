// Brushes given as a system colour index plus one (FillRect(dc, &r, (HBRUSH)(COLOR_WINDOW + 1))).
// The system colours belong to the window layer, which installs the lookup at start-up.
#pragma once

#include <memory>

#include "gdi/brush.h"
#include "wingdi.h"

namespace gdi {

using SystemColourLookup = COLORREF (*)(int index);
void setSystemColourLookup(SystemColourLookup lookup);

// A solid brush of the system colour when handle is a small index (1 to 64) and a lookup is
// installed; null otherwise.
std::shared_ptr<Brush> systemColourBrush(HBRUSH handle);

} // namespace gdi
