// Property sheets and their pages as objects.
//
// A page is a dialog object (DialogBase) whose procedure the sheet calls: the page's
// PROPSHEETPAGEW carries the object's own dialog procedure, so the page's map receives every
// message of its dialog, the sheet's PSN_ notifications (WM_NOTIFY) among them. A handled
// notification answers through DWL_MSGRESULT, as the sheet expects.
//
// The sheet is a window object (PropertySheetWindow; the plain name is the platform's macro): run shows it
// modally with PSH_PROPSHEETPAGE and PSH_USECALLBACK; when the sheet's callback reports PSCB_INITIALIZED, the
// sheet window is subclassed by the object and onInitialized runs, so the object's map sees the sheet's
// messages from then on.
#pragma once

#include <vector>

#include "winlib/dialog.h"
#include "winlib/window.h"
#include "winuser_shell.h"

namespace winlib {

class PropertyPage : public DialogBase {
public:
    // A page from a dialog resource of the module's resource instance, or from a template in memory.
    explicit PropertyPage(UINT resourceId, DWORD flags = PSP_USECALLBACK);
    explicit PropertyPage(LPCDLGTEMPLATEW dialogTemplate, DWORD flags = PSP_USECALLBACK);

    // The page's description for the sheet (title, icon, flags may be changed before run).
    PROPSHEETPAGEW& description() { return page_; }

    // The sheet window the page is on (null before the page is created).
    HWND sheet() const { return window() != nullptr ? GetParent(window()) : nullptr; }
    // True when a notification comes from this page or from its sheet.
    bool isOwnNotification(const NMHDR* header) const;

    // PSPCB_CREATE: false keeps the sheet from creating the page. PSPCB_RELEASE: the sheet has
    // let go of the page.
    virtual bool onPageCreate() { return true; }
    virtual void onPageRelease() {}

private:
    friend class PropertySheetWindow;
    // Ready for a sheet: the description with the object's procedure and callback.
    const PROPSHEETPAGEW* prepare();
    // After the sheet has closed: lets go of a page that was never created or is gone.
    void sheetClosed();
    static UINT pageCallback(HWND window, UINT message, PROPSHEETPAGEW* page);

    PROPSHEETPAGEW page_{};
};

class PropertySheetWindow : public WindowBase {
public:
    explicit PropertySheetWindow(LPCWSTR caption = nullptr, DWORD flags = 0, UINT startPage = 0);

    // Pages are shown in the order added; they are not owned and must outlive run.
    void addPage(PropertyPage& page);
    // The sheet's header (caption, flags, start page may be changed before run).
    PROPSHEETHEADERW& header() { return header_; }

    // Shows the sheet modally, owned by `owner`, with the module's resource instance. Returns
    // PropertySheetW's result, or -1 when the sheet could not be shown.
    INT_PTR run(HWND owner);

    // The sheet's callback. The default attaches the sheet window at PSCB_INITIALIZED and calls
    // onInitialized; it answers 0.
    virtual int onSheetCallback(HWND sheet, UINT message, LPARAM lParam);
    virtual void onInitialized() {}

    // The sheet has no map of its own unless a derived class gives it one.
    bool processMessage(Message&) override { return false; }

private:
    static int sheetCallback(HWND window, UINT message, LPARAM lParam);

    PROPSHEETHEADERW header_{};
    std::vector<PropertyPage*> pages_;
    std::vector<PROPSHEETPAGEW> descriptions_;
};

} // namespace winlib
