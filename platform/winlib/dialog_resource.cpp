// Dialogs from the module's dialog resources. Kept apart from the dialog base so that a program
// that builds its templates in memory does not need the resource functions.
#include "winlib/dialog.h"
#include "winlib/module.h"

namespace winlib {

namespace {

LPCDLGTEMPLATEW findDialog(UINT resourceId) {
    HINSTANCE instance = module().resourceInstance();
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), RT_DIALOG);
    if (found == nullptr) {
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(instance, found);
    return loaded != nullptr ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
}

} // namespace

INT_PTR DialogBase::runModal(UINT resourceId, HWND owner, LPARAM param) {
    LPCDLGTEMPLATEW dialogTemplate = findDialog(resourceId);
    if (dialogTemplate == nullptr) {
        return -1; // the resource functions' own error stays
    }
    return runModal(dialogTemplate, owner, param);
}

HWND DialogBase::createModeless(UINT resourceId, HWND owner, LPARAM param) {
    LPCDLGTEMPLATEW dialogTemplate = findDialog(resourceId);
    if (dialogTemplate == nullptr) {
        return nullptr;
    }
    return createModeless(dialogTemplate, owner, param);
}

} // namespace winlib
