/*
 * Keeps accelerator tables in one locked map keyed by handle and turns keyboard messages into
 * WM_COMMAND. Tables come from a caller's array or from a resource, and both ways end in create.
 * TranslateAcceleratorW takes a copy of the table, asks match for a command and sends it after the
 * lock is released, so a handler may create or destroy tables itself.
 */
#include "user/accelerator_table.h"

#include <map>
#include <memory>
#include <mutex>

#include "user/resource_errors.h"
#include "user/resource_module.h"
#include "winbase.h"

namespace user::accelerators {
namespace {

// The map owns the lists; lock must be held for each access to byHandle.
struct Tables {
    std::mutex lock;
    std::map<HACCEL, std::unique_ptr<std::vector<ACCEL>>> byHandle;
};

Tables& tables() {
    static Tables t;
    return t;
}

} // namespace

HACCEL create(std::vector<ACCEL> list) {
    auto owned = std::make_unique<std::vector<ACCEL>>(std::move(list));
    // The handle is the address of the heap-allocated list. Moving the unique_ptr into the map
    // does not move the list, so the handle stays valid and unique until destroy erases it.
    auto handle = reinterpret_cast<HACCEL>(owned.get());
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    t.byHandle[handle] = std::move(owned);
    return handle;
}

bool destroy(HACCEL table) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return t.byHandle.erase(table) == 1;
}

// Returns a copy, so the caller can use the list without the lock even if the table is destroyed
// meanwhile. An unknown handle gives nullopt.
std::optional<std::vector<ACCEL>> entries(HACCEL table) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    auto it = t.byHandle.find(table);
    if (it == t.byHandle.end()) {
        return std::nullopt;
    }
    return *it->second;
}

// Entries are tried in order and the first that fits wins, so an earlier entry hides a later one
// with the same key.
std::optional<WORD> match(const std::vector<ACCEL>& list, const MSG& m, bool shift, bool control, bool alt) {
    const bool keyDown = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    const bool character = m.message == WM_CHAR || m.message == WM_SYSCHAR;
    if (!keyDown && !character) {
        return std::nullopt;
    }
    for (const ACCEL& a : list) {
        if (a.fVirt & FVIRTKEY) {
            // All three modifiers must agree exactly: an entry for Ctrl+S does not fire on
            // Ctrl+Shift+S.
            if (keyDown && a.key == (m.wParam & 0xFFFF) && ((a.fVirt & FSHIFT) != 0) == shift &&
                ((a.fVirt & FCONTROL) != 0) == control && ((a.fVirt & FALT) != 0) == alt) {
                return a.cmd;
            }
        } else if (character && a.key == (m.wParam & 0xFFFF) && ((a.fVirt & FALT) != 0) == alt) {
            return a.cmd;
        }
    }
    return std::nullopt;
}

} // namespace user::accelerators

using namespace user;

HACCEL CreateAcceleratorTableW(LPACCEL list, int count) {
    if (list == nullptr || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return accelerators::create(std::vector<ACCEL>(list, list + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!accelerators::destroy(table)) {
        SetLastError(resources::kInvalidAcceleratorHandle);
        return FALSE;
    }
    return TRUE;
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    const resources::Record* r = resources::find(instance, RT_ACCELERATOR, name);
    if (r == nullptr) {
        return nullptr;
    }
    // The resource layout: per entry the flags, key, command and a padding word; the last entry's
    // flags carry 0x80.
    std::vector<ACCEL> list;
    auto bytes = resources::bytes(*r);
    // Builds a little-endian word from two bytes, so the data needs no alignment.
    auto word = [&](std::size_t at) { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); };
    // An incomplete entry at the end is ignored, and the loop also ends with the data if no entry
    // carries the end mark.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        WORD flags = word(at);
        // The mask removes the end mark so that it is not stored: 0x89 is kept as 0x09, and the
        // 0x80 then ends the loop.
        list.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), word(at + 2), word(at + 4)});
        if (flags & 0x80) {
            break;
        }
    }
    if (list.empty()) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return accelerators::create(std::move(list));
}

int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message) {
    if (message == nullptr) {
        return 0;
    }
    auto list = accelerators::entries(table);
    if (!list) {
        SetLastError(resources::kInvalidAcceleratorHandle);
        return 0;
    }
    // A negative GetKeyState means the key is down. It reflects the keyboard as of the last
    // message the thread took, which fits the message being translated.
    auto command = accelerators::match(*list, *message, GetKeyState(VK_SHIFT) < 0,
                                       GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0);
    // Zero tells the message loop to go on with the message as usual; 1 tells it that the message
    // has been used up.
    if (!command || !IsWindow(window)) {
        return 0;
    }
    // HIWORD 1 says the command came from an accelerator.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(*command, 1), 0);
    return 1;
}
