// Dialog objects: a dialog whose procedure leads to its object, modal or modeless.
//
// The object hands the dialog manager a dialog procedure of its own (a slot of the library's
// procedure pool), so every message from the first one on, WM_SETFONT and WM_INITDIALOG included,
// reaches the object, and `window()` is set from that first message.
//
// The dialog's messages go through the object's message map. A handled message answers as a dialog
// procedure does: WM_INITDIALOG, the WM_CTLCOLOR messages, WM_COMPAREITEM, WM_VKEYTOITEM and
// WM_CHARTOITEM return the handler's result itself; any other handled message returns TRUE with the
// handler's result in DWL_MSGRESULT (so a WM_NOTIFY answer such as PSNRET_INVALID_NOCHANGEPAGE
// reaches the sender). An unhandled message returns FALSE and the dialog manager's default runs.
#pragma once

#include <cstddef>

#include "winlib/message_map.h"
#include "winlib/router.h"
#include "winuser.h"

namespace winlib {

class DialogBase : public MessageTarget, private detail::Router {
public:
    DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;
    // A dialog still open leads nowhere any more: its messages get the default handling.
    ~DialogBase() override;

    HWND window() const { return window_; }
    bool modal() const { return modal_; }

    // DialogBoxIndirectParamW with the module's resource instance; the result is EndDialog's, or
    // -1 when the dialog could not be shown. `param` arrives as WM_INITDIALOG's lParam.
    INT_PTR runModal(LPCDLGTEMPLATEW dialogTemplate, HWND owner, LPARAM param = 0);
    // The same with a dialog resource of the module's resource instance.
    INT_PTR runModal(UINT resourceId, HWND owner, LPARAM param = 0);
    // CreateDialogIndirectParamW; null on failure.
    HWND createModeless(LPCDLGTEMPLATEW dialogTemplate, HWND owner, LPARAM param = 0);
    HWND createModeless(UINT resourceId, HWND owner, LPARAM param = 0);

    // Ends a modal dialog with `result` (EndDialog), or destroys a modeless one.
    BOOL end(INT_PTR result);

    // The dialog procedure that leads to this object (null while the object has no dialog).
    virtual DLGPROC dialogProcedure() const { return thunk_; }
    // Runs after the dialog's last message (WM_NCDESTROY); an object may delete itself here.
    virtual void onFinalMessage(HWND window);

    const Message* currentMessage() const { return current_; }

protected:
    // Takes the object's procedure ahead of showing a dialog that is to call it (a property page
    // hands it to the sheet). False, with the last error set, when no procedure is free.
    bool acquireThunk();
    void releaseThunk();
    // Lets go of a dialog that is gone without having passed its last message through the object.
    void finish();

private:
    LRESULT route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND window_ = nullptr;
    DLGPROC thunk_ = nullptr;
    std::size_t slot_ = 0;
    bool modal_ = false;
    int depth_ = 0;
    bool finished_ = false;
    const Message* current_ = nullptr;
};

} // namespace winlib
