#include "editors/editor_install.h"

#include <mutex>

#include "editors/appointment_editor.h"
#include "editors/contact_editor.h"
#include "editors/contacts_program.h"
#include "editors/store_alerts.h"
#include "editors/task_editor.h"
#include "kernel/process.h"
#include "poom/editor_hook.h"

namespace editors {
namespace {

// The item's interface by its kind; the caller's reference stays the caller's.
template <class Interface> Interface* as(IUnknown* item, const IID& id) {
    Interface* typed = nullptr;
    if (item == nullptr || FAILED(item->QueryInterface(id, reinterpret_cast<void**>(&typed)))) {
        return nullptr;
    }
    return typed;
}

template <class Editor, class Interface> HRESULT edit(IUnknown* item, const IID& id, HWND owner) {
    // The owner given to Logon may be another program's window on another thread: a modal
    // dialog must be owned by a window of the thread that runs it.
    if (owner != nullptr && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        owner = GetActiveWindow();
    }
    Interface* typed = as<Interface>(item, id);
    if (typed == nullptr) {
        return E_INVALIDARG;
    }
    Editor editor(typed);
    INT_PTR result = editor.run(owner);
    typed->Release();
    return result == -1 ? E_FAIL : S_OK;
}

HRESULT runEditor(poom::ItemKind kind, IUnknown* item, HWND owner) {
    switch (kind) {
    case poom::ItemKind::Appointment:
        return edit<AppointmentEditor, IAppointment>(item, IID_IAppointment, owner);
    case poom::ItemKind::Task:
        return edit<TaskEditor, ITask>(item, IID_ITask, owner);
    case poom::ItemKind::Contact:
        return edit<ContactEditor, IContact>(item, IID_IContact, owner);
    }
    return E_INVALIDARG;
}

} // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        poom::setEditor(&runEditor);
        kernel::process::registerBuiltIn(u"addrbook.exe", [](const std::u16string& commandLine) {
            return runContactsProgram(commandLine);
        });
        installStoreAlerts();
    });
}

} // namespace editors
