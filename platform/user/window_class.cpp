/*
 * Keeps the table of window classes and answers the calls that add, remove and query them.
 * Registration checks a WNDCLASSW, copies it with its strings into a shared record and gives that
 * record an atom; findClass looks it up by atom or by name. The table and the atom counter are
 * touched only under classesMutex. findClass hands out shared pointers, so a record found earlier
 * outlives its removal from the table.
 */
#include "user/window_class.h"

#include "user/dialog_manager.h"

#include "winbase.h"

#include <mutex>
#include <vector>

namespace user {
namespace {

std::mutex classesMutex;
std::vector<std::shared_ptr<WindowClass>>& classes() {
    static std::vector<std::shared_ptr<WindowClass>> all;
    return all;
}
ATOM nextAtom = 0xC000;

WCHAR fold(WCHAR c) {
    // Small letters of ASCII and Latin-1 lie 0x20 above their capitals: 0x61 becomes 0x41 and 0xE9
    // becomes 0xC9. 0xF7 is left out because it is the division sign, and characters outside these
    // ranges must match exactly.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<WCHAR>(c - 0x20);
    }
    return c;
}

std::u16string nameOf(const WCHAR* name) {
    if (name == nullptr) {
        return {};
    }
    if (IS_INTRESOURCE(name)) {
        // An atom names a class by number.
        return u"#" + std::u16string(1, static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return std::u16string(name);
}

} // namespace

bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const WindowClass> findClass(HINSTANCE instance, const WCHAR* name) {
    // "Dialog" is one of the system's own classes: a window of it can be made before any dialog
    // has been created from a template. Registered outside the lock, which registering takes.
    registerDialogClass();
    std::lock_guard lock(classesMutex);
    std::shared_ptr<const WindowClass> any;
    for (const auto& cls : classes()) {
        bool match = IS_INTRESOURCE(name) ? cls->atom == reinterpret_cast<ULONG_PTR>(name)
                                          : sameName(cls->name, nameOf(name));
        if (!match) {
            continue;
        }
        if (cls->info.hInstance == instance) {
            return cls;
        }
        // Keep the first match from another module as a fallback and go on, since the caller's own
        // class may come later in the table.
        if (!any) {
            any = cls;
        }
    }
    return any;
}

ATOM registerClass(const WNDCLASSW& info) {
    if (info.lpszClassName == nullptr || IS_INTRESOURCE(info.lpszClassName) || info.lpfnWndProc == nullptr ||
        info.cbWndExtra < 0 || info.cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(classesMutex);
    for (const auto& cls : classes()) {
        // A name is taken only within its own module: "Edit" and "EDIT" clash there, but another
        // module may register either.
        if (cls->info.hInstance == info.hInstance && sameName(cls->name, info.lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = info.lpszClassName;
    cls->info = info;
    if (info.lpszMenuName != nullptr && !IS_INTRESOURCE(info.lpszMenuName)) {
        cls->menuName = info.lpszMenuName;
        cls->info.lpszMenuName = cls->menuName.c_str();
    }
    // The caller's strings may go away after this call, so the pointers now lead into the record.
    // Copying a WindowClass would leave the copy pointing at the source's strings.
    cls->info.lpszClassName = cls->name.c_str();
    cls->atom = nextAtom++;
    classes().push_back(cls);
    return cls->atom;
}

} // namespace user

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return user::registerClass(*windowClass);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    std::lock_guard lock(user::classesMutex);
    auto& all = user::classes();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // The module must match exactly; there is no fallback as in findClass.
        if ((*it)->info.hInstance == instance && user::sameName((*it)->name, user::nameOf(className))) {
            all.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass) {
    auto cls = user::findClass(instance, className);
    if (!cls || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = cls->info;
    return TRUE;
}
