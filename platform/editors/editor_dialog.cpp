/*
 * Runs an editor as a modal dialog built from a template in memory. run() passes `this` to the
 * dialog procedure, which stores it with the window and forwards messages to handle().
 * Initialisation makes the command bar and calls load(), OK calls save() and ends the dialog if
 * that succeeds, and commands other than OK and Cancel go to onCommand().
 */
#include "editors/editor_dialog.h"

#include "aygshell.h"
#include "editors/command_bar.h"
#include "editors/date_fields.h"

namespace editors {

INT_PTR EditorDialog::run(HWND owner) {
    FormLayout form(caption());
    layOut(form);
    // The call returns after the dialog has ended, so the local form and `this` stay valid
    // throughout.
    return DialogBoxIndirectParamW(nullptr, form.get(), owner, &EditorDialog::procedure,
                                   reinterpret_cast<LPARAM>(this));
}

bool EditorDialog::onCommand(WORD, WORD) {
    return false;
}

void EditorDialog::refuse(int id, const std::u16string& message) {
    MessageBoxW(dialog_, message.c_str(), caption().c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (HWND field = GetDlgItem(dialog_, id)) {
        SetFocus(field);
        // Selecting from 0 to -1 marks the whole text, so typing replaces the refused entry.
        SendMessageW(field, EM_SETSEL, 0, -1);
    }
}

BOOL CALLBACK EditorDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<EditorDialog*>(GetWindowLongW(dialog, DWL_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<EditorDialog*>(lParam);
        SetWindowLongW(dialog, DWL_USER, lParam);
        self->dialog_ = dialog;
    }
    // Messages can arrive before WM_INITDIALOG has stored the pointer; FALSE leaves those to the
    // default handling.
    return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
}

BOOL EditorDialog::handle(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO init{};
        init.dwMask = SHIDIM_FLAGS;
        init.hDlg = dialog_;
        init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
        SHInitDialog(&init);
        bar_ = createCommandBar(dialog_, {{IDCANCEL, u"Cancel"}});
        // Comes after dialog_ is set, because the editors reach their controls through dialog().
        load();
        return TRUE; // the focus goes to the first field
    }
    case WM_COMMAND: {
        WORD id = LOWORD(wParam);
        if (id == IDOK) {
            if (save()) {
                EndDialog(dialog_, IDOK);
            }
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog_, IDCANCEL);
            return TRUE;
        }
        return onCommand(id, HIWORD(wParam)) ? TRUE : FALSE;
    }
    case WM_DESTROY:
        if (bar_ != nullptr && IsWindow(bar_)) {
            DestroyWindow(bar_);
        }
        bar_ = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

std::u16string dateHint() {
    return u"Type it like " + dateText(poom::nowSeconds()) + u".";
}

std::u16string timeHint() {
    return u"Type it like " + timeText(poom::nowSeconds()) + u".";
}

} // namespace editors
