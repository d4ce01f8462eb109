// Beaming: an item becomes a vCalendar (appointment, task) or vCard (contact) file in the
// device's infrared outbox.
#pragma once

#include "pimstore.h"

namespace poom {

HRESULT writeToOutbox(int itemType, IUnknown* item);

} // namespace poom
