// The window base: an object that holds a window's handle and answers the window's messages through
// its message map.
//
// Each object owns a procedure of its own (a slot of the library's procedure pool), which it puts
// in the window: at creation for windows it creates, in place of the window's procedure for a
// window it subclasses. What the map does not handle goes on to the procedure that was there
// before (a subclassed window's old procedure, a superclass's original class procedure) or else to
// DefWindowProcW. After WM_NCDESTROY, once no message of the window is being handled any more, the
// object lets go of the window and onFinalMessage runs; an object may delete itself there.
#pragma once

#include <cstddef>

#include "winlib/message_map.h"
#include "winlib/router.h"
#include "winlib/window_class.h"
#include "winuser.h"

namespace winlib {

class WindowBase : public MessageTarget, private detail::Router {
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    // A window still attached gets its previous procedure back (or DefWindowProcW); the window
    // itself is not destroyed.
    ~WindowBase() override;

    HWND window() const { return window_; }

    // Creates a window of `windowClass` (registered now if it is not yet) with the module's
    // instance. `idOrMenu` is the control id of a child or the menu of a top-level window.
    // Returns null on failure, with the last error set.
    HWND create(WindowClass& windowClass, HWND parent, const RECT& rect, LPCWSTR title = nullptr,
                DWORD style = 0, DWORD exStyle = 0, UINT_PTR idOrMenu = 0, void* param = nullptr);
    BOOL destroy();

    // Routes an existing window's messages through this object, before its own procedure.
    bool subclass(HWND window);
    // Puts the window's previous procedure back; fails (null) when another procedure has been put
    // in front of this object's since.
    HWND unsubclass();

    // The procedure that leads to this object (null while the object has no window).
    virtual WNDPROC windowProcedure() const { return thunk_; }
    // Runs after the window's last message (WM_NCDESTROY) has been handled.
    virtual void onFinalMessage(HWND window);

    // What the window would do without this object's map.
    LRESULT defaultProcessing(UINT message, WPARAM wParam, LPARAM lParam);
    // Calls defaultProcessing for the message being handled.
    LRESULT defaultProcessing();
    // The message being handled, or null outside a handler.
    const Message* currentMessage() const { return current_; }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(window_, message, wParam, lParam);
    }

    // Binds the object to a window whose first message has arrived. Used by the library.
    void attachCreated(HWND window);

private:
    LRESULT route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool acquireThunk();
    void releaseThunk();
    void detach();

    HWND window_ = nullptr;
    WNDPROC thunk_ = nullptr;
    std::size_t slot_ = 0;
    WNDPROC previous_ = nullptr;
    bool subclassed_ = false;
    int depth_ = 0;
    bool finished_ = false;
    const Message* current_ = nullptr;
};

// The window class of T comes from T::windowClass(), a static WindowClass& of T:
//     static winlib::WindowClass& windowClass() {
//         static winlib::WindowClass c{{.name = u"DAYWARDEN", .style = CS_HREDRAW | CS_VREDRAW,
//                                       .background = winlib::systemColour(COLOR_WINDOW)}};
//         return c;
//     }
template <class T, class Base = WindowBase> class WindowImpl : public Base {
public:
    using Base::Base;
    using Base::create;
    HWND create(HWND parent, const RECT& rect, LPCWSTR title = nullptr, DWORD style = 0, DWORD exStyle = 0,
                UINT_PTR idOrMenu = 0, void* param = nullptr) {
        return Base::create(T::windowClass(), parent, rect, title, style, exStyle, idOrMenu, param);
    }
};

} // namespace winlib
