/*
 * Runs modal and modeless dialogs through an object that borrows a pooled dialog procedure. Both
 * creating methods acquire the procedure first; route then adopts the window from the first
 * message, offers messages to processMessage and watches for WM_NCDESTROY. finish clears the
 * state, gives the procedure back and calls onFinalMessage, but route holds it off until its
 * outermost call is ending.
 */
#include "user/dialog_manager.h"
#include "winbase.h"
#include "winlib/dialog.h"
#include "winlib/module.h"
#include "winlib/thunk_pool.h"

namespace winlib {

namespace {

// The dialog procedure of an object that is gone: the dialog manager's defaults for everything.
LRESULT declineMessage(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

} // namespace

DialogBase::~DialogBase() {
    if (thunk_ == nullptr) {
        return;
    }
    if (window_ != nullptr && IsWindow(window_)) {
        // The window still holds this procedure, so its slot is redirected and not released.
        detail::ThunkPool::instance().orphan(slot_, &declineMessage);
        thunk_ = nullptr;
        return;
    }
    releaseThunk();
}

bool DialogBase::acquireThunk() {
    if (thunk_ != nullptr) {
        return true;
    }
    auto thunk = detail::ThunkPool::instance().acquire(this);
    if (!thunk) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    slot_ = thunk->slot;
    thunk_ = thunk->dialogProcedure;
    return true;
}

void DialogBase::releaseThunk() {
    if (thunk_ != nullptr) {
        detail::ThunkPool::instance().release(slot_);
        thunk_ = nullptr;
    }
}

INT_PTR DialogBase::runModal(LPCDLGTEMPLATEW dialogTemplate, HWND owner, LPARAM param) {
    if (window_ != nullptr) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return -1;
    }
    if (!acquireThunk()) {
        return -1;
    }
    modal_ = true;
    INT_PTR result =
        DialogBoxIndirectParamW(module().resourceInstance(), dialogTemplate, owner, thunk_, param);
    // The dialog is gone by now; if its last message did not pass through the object, let go here.
    if (window_ == nullptr || !IsWindow(window_)) {
        // finish may already have run from route; running it again is harmless, because window_
        // and thunk_ are null by then. The object must outlive this call, so onFinalMessage must
        // not delete a modal dialog.
        finish();
    }
    return result;
}

HWND DialogBase::createModeless(LPCDLGTEMPLATEW dialogTemplate, HWND owner, LPARAM param) {
    if (window_ != nullptr) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    if (!acquireThunk()) {
        return nullptr;
    }
    modal_ = false;
    HWND made = CreateDialogIndirectParamW(module().resourceInstance(), dialogTemplate, owner, thunk_, param);
    if (made == nullptr) {
        // Cleanup may change the last error, so the one from creation is saved and put back.
        DWORD error = GetLastError();
        finish();
        SetLastError(error);
    }
    return made;
}

BOOL DialogBase::end(INT_PTR result) {
    if (window_ == nullptr) {
        return FALSE;
    }
    return modal_ ? EndDialog(window_, result) : DestroyWindow(window_);
}

void DialogBase::onFinalMessage(HWND) {}

void DialogBase::finish() {
    HWND was = window_;
    window_ = nullptr;
    modal_ = false;
    finished_ = false;
    releaseThunk();
    if (was != nullptr) {
        // Comes last, so a handler finds window_ null and the procedure given back.
        onFinalMessage(was);
    }
}

LRESULT DialogBase::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window_ == nullptr) {
        window_ = window;
    }
    Message m{window, message, wParam, lParam};
    const Message* outer = current_;
    current_ = &m;
    ++depth_;
    LRESULT answer = FALSE;
    if (processMessage(m)) {
        // A result of 5 is returned as it is for messages that answer directly; for others 5 goes
        // into DWL_MSGRESULT and TRUE reports the message as handled.
        if (user::answersDirectly(message)) {
            answer = m.result;
        } else {
            SetWindowLongW(window, DWL_MSGRESULT, m.result);
            answer = TRUE;
        }
    }
    --depth_;
    current_ = outer;
    if (message == WM_NCDESTROY) {
        finished_ = true;
    }
    // If a WM_COMMAND handler destroys the window, WM_NCDESTROY arrives at depth_ 2 and leaves it
    // at 1; finish then waits for the WM_COMMAND call, which is still using the object.
    if (finished_ && depth_ == 0) {
        finish();
    }
    return answer;
}

} // namespace winlib
