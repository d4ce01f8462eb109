// A modal dialog from a module's dialog resource. Kept apart from the other dialog calls: it is
// the only one that needs the resource loader.
#include "user/dialog_manager.h"
#include "winbase.h"

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC procedure, LPARAM initParam) {
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    HGLOBAL data = found != nullptr ? LoadResource(instance, found) : nullptr;
    auto* dialogTemplate = data != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
    if (dialogTemplate == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return user::runModalDialog(instance, dialogTemplate, owner, procedure, initParam);
}
