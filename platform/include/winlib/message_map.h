// Message maps: a window class answers its messages through a table with one line a message.
//
//     bool processMessage(winlib::Message& m) override {
//         static constexpr winlib::MessageMap map{
//             winlib::chain<ShellFrame>(),                       // the base's map sees it first
//             winlib::on(WM_PAINT, &MainFrame::onPaint),
//             winlib::onCommand(ID_OPTIONS, &MainFrame::onOptions),
//             winlib::onCommandRange(ID_VIEW_AGENDA, ID_VIEW_MONTH, &MainFrame::onView),
//             winlib::onNotify(MCN_SELECT, &MainFrame::onSelect),
//             winlib::reflectNotifications(),                   // what is left goes back to the child
//         };
//         return map.dispatch(*this, m);
//     }
//
// Lines are tried in order; the first that handles the message ends the search. A handler marks
// the message handled unless it clears its `handled` argument, which passes the message on to the
// next line. Handlers take one of these forms (the trailing `bool& handled` may be left out, and
// a handler may return void, which answers 0):
//     messages        LRESULT f(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
//     commands        LRESULT f(WORD code, WORD id, HWND control, bool& handled)
//     notifications   LRESULT f(int id, NMHDR* header, bool& handled)
// processMessage must be public so that a derived class's map can chain to it.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>

#include "winuser.h"

namespace winlib {

// One message on its way through a map; a handler's answer goes to `result`.
struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

// Anything with a message map: windows, dialogs, and helpers that a map chains to.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Returns true when the message was handled; its answer is then in message.result.
    virtual bool processMessage(Message& message) = 0;
};

// True for the messages a parent reflects to a child control (the control's notification plus
// OCM__BASE).
bool isReflectedMessage(UINT message);
// Sends a child control's notification back to the control as message + OCM__BASE and keeps the
// control's answer. Returns false when the message is no notification of a child or has no target
// window.
bool reflectNotification(Message& message);

namespace detail {

inline constexpr UINT kAnyCode = 0xFFFFFFFFu;

template <class T, class F, class... A> LRESULT invokeHandler(T& self, const F& f, bool& handled, A... args) {
    if constexpr (std::is_invocable_v<const F&, T&, A..., bool&>) {
        using R = std::invoke_result_t<const F&, T&, A..., bool&>;
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, self, args..., handled);
            return 0;
        } else {
            return static_cast<LRESULT>(std::invoke(f, self, args..., handled));
        }
    } else {
        static_assert(std::is_invocable_v<const F&, T&, A...>,
                      "a handler of this line has the wrong signature");
        using R = std::invoke_result_t<const F&, T&, A...>;
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, self, args...);
            return 0;
        } else {
            return static_cast<LRESULT>(std::invoke(f, self, args...));
        }
    }
}

template <class F> struct OnMessage {
    UINT first;
    UINT last;
    F handler;

    template <class T> bool handle(T& self, Message& m) const {
        if (m.message < first || m.message > last) {
            return false;
        }
        bool handled = true;
        LRESULT r = invokeHandler(self, handler, handled, m.message, m.wParam, m.lParam);
        if (handled) {
            m.result = r;
        }
        return handled;
    }
};

// WM_COMMAND, or OCM_COMMAND for the reflected form, by control id range and notification code.
template <class F> struct OnCommand {
    UINT message;
    UINT firstId;
    UINT lastId;
    UINT code;
    F handler;

    template <class T> bool handle(T& self, Message& m) const {
        if (m.message != message) {
            return false;
        }
        WORD id = LOWORD(m.wParam);
        WORD notification = HIWORD(m.wParam);
        if (id < firstId || id > lastId || (code != kAnyCode && notification != code)) {
            return false;
        }
        bool handled = true;
        LRESULT r = invokeHandler(self, handler, handled, notification, id, reinterpret_cast<HWND>(m.lParam));
        if (handled) {
            m.result = r;
        }
        return handled;
    }
};

// WM_NOTIFY, or OCM_NOTIFY for the reflected form, by sender id range and notification code.
template <class F> struct OnNotify {
    UINT message;
    UINT_PTR firstId;
    UINT_PTR lastId;
    UINT code;
    F handler;

    template <class T> bool handle(T& self, Message& m) const {
        if (m.message != message || m.lParam == 0) {
            return false;
        }
        auto* header = reinterpret_cast<NMHDR*>(m.lParam);
        if (header->idFrom < firstId || header->idFrom > lastId ||
            (code != kAnyCode && header->code != code)) {
            return false;
        }
        bool handled = true;
        LRESULT r = invokeHandler(self, handler, handled, static_cast<int>(m.wParam), header);
        if (handled) {
            m.result = r;
        }
        return handled;
    }
};

template <class Base> struct Chain {
    template <class T> bool handle(T& self, Message& m) const {
        static_assert(std::is_base_of_v<Base, T>, "chain<Base>() names a base of the map's class");
        return static_cast<Base&>(self).Base::processMessage(m);
    }
};

template <class Member> struct ChainMember {
    Member member;

    template <class T> bool handle(T& self, Message& m) const {
        return std::invoke(member, self).processMessage(m);
    }
};

struct Reflect {
    template <class T> bool handle(T&, Message& m) const { return reflectNotification(m); }
};

struct DefaultReflection {
    template <class T> bool handle(T&, Message& m) const {
        if (!isReflectedMessage(m.message)) {
            return false;
        }
        m.result = DefWindowProcW(m.window, m.message - OCM__BASE, m.wParam, m.lParam);
        return true;
    }
};

inline constexpr UINT_PTR kLastId = ~static_cast<UINT_PTR>(0);

} // namespace detail

// The table. Its lines are the entries made by the functions below.
template <class... Entries> class MessageMap {
public:
    constexpr explicit MessageMap(Entries... entries) : entries_(entries...) {}

    template <class T> bool dispatch(T& self, Message& m) const {
        return std::apply([&](const auto&... entry) { return (entry.handle(self, m) || ...); }, entries_);
    }

private:
    std::tuple<Entries...> entries_;
};

// A message, or an inclusive range of messages.
template <class F> constexpr auto on(UINT message, F handler) {
    return detail::OnMessage<F>{message, message, handler};
}
template <class F> constexpr auto onRange(UINT first, UINT last, F handler) {
    return detail::OnMessage<F>{first, last, handler};
}

// WM_COMMAND by id (any code), by id and code, by an inclusive id range, or by code from any id.
template <class F> constexpr auto onCommand(UINT id, F handler) {
    return detail::OnCommand<F>{WM_COMMAND, id, id, detail::kAnyCode, handler};
}
template <class F> constexpr auto onCommand(UINT id, UINT code, F handler) {
    return detail::OnCommand<F>{WM_COMMAND, id, id, code, handler};
}
template <class F> constexpr auto onCommandRange(UINT firstId, UINT lastId, F handler) {
    return detail::OnCommand<F>{WM_COMMAND, firstId, lastId, detail::kAnyCode, handler};
}
template <class F> constexpr auto onCommandCode(UINT code, F handler) {
    return detail::OnCommand<F>{WM_COMMAND, 0, 0xFFFF, code, handler};
}

// WM_NOTIFY by code from any sender, by sender id and code, or by an inclusive sender id range.
template <class F> constexpr auto onNotify(UINT code, F handler) {
    return detail::OnNotify<F>{WM_NOTIFY, 0, detail::kLastId, code, handler};
}
template <class F> constexpr auto onNotify(UINT_PTR id, UINT code, F handler) {
    return detail::OnNotify<F>{WM_NOTIFY, id, id, code, handler};
}
template <class F> constexpr auto onNotifyRange(UINT_PTR firstId, UINT_PTR lastId, F handler) {
    return detail::OnNotify<F>{WM_NOTIFY, firstId, lastId, detail::kAnyCode, handler};
}

// The reflected forms, as a control receives them from its parent (OCM_COMMAND, OCM_NOTIFY). The
// other reflected messages are plain messages: on(OCM_DRAWITEM, ...).
template <class F> constexpr auto onReflectedCommand(UINT code, F handler) {
    return detail::OnCommand<F>{OCM_COMMAND, 0, 0xFFFF, code, handler};
}
template <class F> constexpr auto onReflectedNotify(UINT code, F handler) {
    return detail::OnNotify<F>{OCM_NOTIFY, 0, detail::kLastId, code, handler};
}

// Offers the message to a base class's map (put it first: the base sees every message first).
template <class Base> constexpr auto chain() {
    return detail::Chain<Base>{};
}
// Offers the message to a member object that has a map of its own.
template <class Member> constexpr auto chainMember(Member member) {
    return detail::ChainMember<Member>{member};
}
// A parent's last line: a child control's notification that nothing handled goes back to the control.
constexpr auto reflectNotifications() {
    return detail::Reflect{};
}
// A control's last line: a reflected message that nothing handled goes to the default window
// procedure as the original message.
constexpr auto defaultReflection() {
    return detail::DefaultReflection{};
}

} // namespace winlib
