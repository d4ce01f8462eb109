#include "poom/infrared_outbox.h"

namespace poom {

HRESULT writeToOutbox(int itemType, IUnknown* item) {
    (void)itemType;
    (void)item;
    return E_NOTIMPL; // the outbox comes with the device directory and the vCalendar writer
}

} // namespace poom
