/*
 * Drops the font held before making the dialog's next one.
 */
#include "dialogs/dialog_font.h"

#include "core/fonts.h"

void DialogFont::apply(HWND dialog) {
    reset();
    font_ = makeDialogFont(dialog);
}

void DialogFont::reset() {
    font_.reset();
}
