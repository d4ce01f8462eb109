// Whether a store item carries a note, for the note icon: a text body (typed in the editor or
// imported) or an ink note.
#pragma once

#include <windows.h>

#include "pim/bstr.h"

template <typename Item> bool itemHasNote(Item* item) {
    Bstr body;
    item->get_Body(body.put());
    if (!body.empty())
        return true;
    int inkBytes = 0;
    BYTE* ink = nullptr;
    item->get_BodyInk(&inkBytes, &ink);
    if (ink != nullptr)
        LocalFree(ink);
    return inkBytes > 0;
}
