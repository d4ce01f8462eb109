// The dialog manager: creates a dialog and its controls from a template, runs the dialog
// procedure behind the "Dialog" class's default handling (DefDlgProcW), moves the focus with Tab
// and the arrows, turns Return and Escape into the default command and IDCANCEL, and runs modal
// dialogs with their owner disabled until EndDialog.
#pragma once

#include "user/dialog_template.h"
#include "winuser_shell.h"

namespace user {

// Null when the template cannot be read or a control cannot be created (the error is set).
// addStyle and removeStyle change the template's style (a property page becomes a child).
HWND createDialog(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                  LPARAM param, bool modal, DWORD addStyle = 0, DWORD removeStyle = 0);
// -1 when the dialog could not be created.
INT_PTR runModalDialog(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                       LPARAM param);

bool endDialog(HWND dialog, INT_PTR result);
// The dialog's base units (its font's), or those of 8-point Tahoma for a window that is no dialog.
SIZE baseUnitsOf(HWND dialog);
bool isDialogMessage(HWND dialog, MSG& message);
// Whether the window was made as a dialog (from a template).
bool isDialog(HWND window);
// The messages a dialog procedure answers with the result itself (WM_INITDIALOG, the control
// colours, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM) rather than through DWL_MSGRESULT.
bool answersDirectly(UINT message);

// Tab order and groups over the dialog's controls, descending into WS_EX_CONTROLPARENT children.
HWND nextTabItem(HWND dialog, HWND from, bool previous);
HWND nextGroupItem(HWND dialog, HWND from, bool previous);

void registerDialogClass();

} // namespace user
