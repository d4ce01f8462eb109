// The store's item editors, opened by Display. The editors need the dialog layer, which sits above
// the store, so it installs them here; until it does, Display fails with E_NOTIMPL.
#pragma once

#include "pimstore.h"
#include "poom/item_data.h"

namespace poom {

// Runs the editor for the item modally and returns when it closes. The item is the caller's
// IAppointment, ITask or IContact; the editor saves through it when the user chose OK.
using Editor = HRESULT (*)(ItemKind kind, IUnknown* item, HWND owner);

void setEditor(Editor editor);
HRESULT runEditor(ItemKind kind, IUnknown* item);
// The window the editors are owned by: the one given to Logon.
void setEditorOwner(HWND owner);

} // namespace poom
