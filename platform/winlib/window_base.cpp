#include "winbase.h"
#include "winlib/module.h"
#include "winlib/start_procedure.h"
#include "winlib/thunk_pool.h"
#include "winlib/window.h"

namespace winlib {

namespace detail {

namespace {
thread_local WindowBase* creatingWindow = nullptr;
} // namespace

void setCreatingWindow(WindowBase* window) {
    creatingWindow = window;
}

void clearCreatingWindow(WindowBase* window) {
    if (creatingWindow == window) {
        creatingWindow = nullptr;
    }
}

LRESULT startWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowBase* self = creatingWindow;
    creatingWindow = nullptr;
    if (self == nullptr) {
        // A window of one of the library's classes made without an object (a dialog template
        // naming the class, say): it behaves as its base class, or as a plain window.
        WCHAR name[256];
        WNDPROC original = nullptr;
        if (GetClassNameW(window, name, 256) > 0) {
            original = module().superclassProcedure(name);
        }
        SetWindowLongW(window, GWL_WNDPROC,
                       reinterpret_cast<LONG_PTR>(original != nullptr ? original : &DefWindowProcW));
        return CallWindowProcW(original != nullptr ? original : &DefWindowProcW, window, message, wParam,
                               lParam);
    }
    self->attachCreated(window);
    return CallWindowProcW(self->windowProcedure(), window, message, wParam, lParam);
}

} // namespace detail

WindowBase::~WindowBase() {
    if (thunk_ == nullptr) {
        return;
    }
    if (window_ != nullptr && IsWindow(window_)) {
        WNDPROC fallback = previous_ != nullptr ? previous_ : &DefWindowProcW;
        if (reinterpret_cast<WNDPROC>(GetWindowLongW(window_, GWL_WNDPROC)) == thunk_) {
            SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(fallback));
            releaseThunk();
        } else {
            // Someone subclassed the window after this object: their procedure still calls ours.
            detail::ThunkPool::instance().orphan(slot_, fallback);
            thunk_ = nullptr;
        }
        return;
    }
    releaseThunk();
}

bool WindowBase::acquireThunk() {
    auto thunk = detail::ThunkPool::instance().acquire(this);
    if (!thunk) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    slot_ = thunk->slot;
    thunk_ = thunk->windowProcedure;
    return true;
}

void WindowBase::releaseThunk() {
    if (thunk_ != nullptr) {
        detail::ThunkPool::instance().release(slot_);
        thunk_ = nullptr;
    }
}

HWND WindowBase::create(WindowClass& windowClass, HWND parent, const RECT& rect, LPCWSTR title, DWORD style,
                        DWORD exStyle, UINT_PTR idOrMenu, void* param) {
    if (window_ != nullptr) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    if (!windowClass.ensureRegistered() || !acquireThunk()) {
        return nullptr;
    }
    previous_ = windowClass.superclassProcedure();
    subclassed_ = false;
    detail::setCreatingWindow(this);
    HWND made = CreateWindowExW(exStyle, windowClass.name(), title, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(idOrMenu), module().instance(), param);
    detail::clearCreatingWindow(this);
    if (window_ == nullptr) {
        // Either no message ever reached the object (the class or the parent was refused) or the
        // window came and went (WM_CREATE failed); the object is free again in both cases.
        DWORD error = GetLastError();
        releaseThunk();
        previous_ = nullptr;
        SetLastError(error);
    }
    return made;
}

void WindowBase::attachCreated(HWND window) {
    window_ = window;
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(thunk_));
}

BOOL WindowBase::destroy() {
    return window_ != nullptr ? DestroyWindow(window_) : FALSE;
}

bool WindowBase::subclass(HWND window) {
    if (window_ != nullptr || window == nullptr) {
        SetLastError(window_ != nullptr ? ERROR_ALREADY_EXISTS : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!acquireThunk()) {
        return false;
    }
    auto old =
        reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(thunk_)));
    if (old == nullptr) {
        releaseThunk();
        return false;
    }
    previous_ = old;
    subclassed_ = true;
    window_ = window;
    return true;
}

HWND WindowBase::unsubclass() {
    if (!subclassed_ || window_ == nullptr) {
        return nullptr;
    }
    if (reinterpret_cast<WNDPROC>(GetWindowLongW(window_, GWL_WNDPROC)) != thunk_) {
        return nullptr;
    }
    SetWindowLongW(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    HWND was = window_;
    window_ = nullptr;
    previous_ = nullptr;
    subclassed_ = false;
    releaseThunk();
    return was;
}

void WindowBase::onFinalMessage(HWND) {}

LRESULT WindowBase::defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
    if (previous_ != nullptr) {
        return CallWindowProcW(previous_, window_, message, wParam, lParam);
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT WindowBase::defaultProcessing() {
    if (current_ == nullptr) {
        return 0;
    }
    return defaultProcessing(current_->message, current_->wParam, current_->lParam);
}

LRESULT WindowBase::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Message m{window, message, wParam, lParam};
    const Message* outer = current_;
    current_ = &m;
    ++depth_;
    LRESULT result = processMessage(m) ? m.result : defaultProcessing(message, wParam, lParam);
    --depth_;
    current_ = outer;
    if (message == WM_NCDESTROY) {
        finished_ = true;
    }
    if (finished_ && depth_ == 0) {
        // The window is gone and no handler of it is running any more: safe to let go, and for
        // onFinalMessage to delete the object.
        detach();
        onFinalMessage(window);
    }
    return result;
}

void WindowBase::detach() {
    // The window has had its last message, so its procedure is left as it is.
    window_ = nullptr;
    previous_ = nullptr;
    subclassed_ = false;
    finished_ = false;
    releaseThunk();
}

} // namespace winlib
