/*
 * Opens the Pocket Outlook store, shows the contacts window and runs its message loop until the
 * window is closed.
 */
#include "editors/contacts_program.h"

#include "editors/contacts_window.h"
#include "objbase.h"
#include "pimstore.h"
#include "windows.h"

namespace editors {

DWORD runContactsProgram(const std::u16string&) {
    IPOutlookApp* app = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&app))) ||
        app == nullptr) {
        OutputDebugStringW(u"addrbook: the Pocket Outlook store is not available\n");
        return 1;
    }
    DWORD exitCode = 1;
    {
        // The inner scope ends the window object before app is released, because the object uses
        // that pointer.
        ContactsWindow contacts(app);
        HWND window = contacts.create();
        if (window != nullptr && SUCCEEDED(app->Logon(reinterpret_cast<LONG_PTR>(window)))) {
            contacts.reload();
            contacts.watchChanges();
            MSG message;
            // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            exitCode = static_cast<DWORD>(message.wParam);
            app->Logoff();
        } else if (window != nullptr) {
            // Logon needs the window, so the window exists already when logon fails; it is
            // destroyed and the exit code stays 1.
            DestroyWindow(window);
        }
    }
    app->Release();
    return exitCode;
}

} // namespace editors
