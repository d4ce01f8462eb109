/*
 * Runs a modal property sheet: runPropertySheet collects the pages, opens a dialog frame built in
 * memory and waits until it ends. sheetProcedure finds the Sheet, through creating for
 * WM_INITDIALOG and through the locked window map afterwards, and hands the work to the helpers.
 * Page dialogs are made when first shown, as children of the sheet beside its tab control. A
 * user's change of tab asks leaveCurrent before showPage. The exported functions at the end check
 * arguments and make and free the page handles.
 */
#include "controls/property_sheet.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "controls/tab_control.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"
#include "winbase.h"

namespace controls {

namespace {

// One tab and its page. The window stays null until the page is first shown, and a page without a
// template keeps its tab but cannot be created.
struct SheetPage {
    HPROPSHEETPAGE handle = nullptr;
    const DLGTEMPLATE* dialogTemplate = nullptr;
    std::u16string title;
    HWND window = nullptr;
    bool refused = false; // its PSPCB_CREATE callback said no
};

// State of one running sheet, held on runPropertySheet's stack for as long as the dialog runs. The
// header is a shallow copy, so what its pointers refer to must live as long. current is -1 until a
// page has been shown.
struct Sheet {
    PROPSHEETHEADERW header{};
    std::vector<SheetPage> pages;
    HWND window = nullptr;
    HWND tab = nullptr;
    int current = -1;
    INT_PTR result = 0;
};

std::mutex& sheetsLock() {
    static std::mutex m;
    return m;
}
std::map<HWND, Sheet*>& sheets() {
    static std::map<HWND, Sheet*> s;
    return s;
}
// Hands the sheet to WM_INITDIALOG, when its window is not yet in the map. It is per thread, so
// sheets opened on different threads do not get each other's.
thread_local Sheet* creating = nullptr;

Sheet* sheetOf(HWND window) {
    // The lock covers the lookup alone. Handlers send messages that can come back to
    // sheetProcedure, which would deadlock on this non-recursive mutex if it were still held.
    std::lock_guard lock(sheetsLock());
    auto it = sheets().find(window);
    return it != sheets().end() ? it->second : nullptr;
}

// The template is either already in memory (PSP_DLGINDIRECT) or a dialog resource of the page's
// module; null when the resource cannot be found or loaded.
const DLGTEMPLATE* templateOf(PROPSHEETPAGEW& page) {
    if (page.dwFlags & PSP_DLGINDIRECT) {
        return page.pResource;
    }
    HRSRC found = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
    HGLOBAL data = found != nullptr ? LoadResource(page.hInstance, found) : nullptr;
    return data != nullptr ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
}

std::u16string titleOf(PROPSHEETPAGEW& page, const DLGTEMPLATE* dialogTemplate) {
    if ((page.dwFlags & PSP_USETITLE) && page.pszTitle != nullptr) {
        if (!IS_INTRESOURCE(page.pszTitle)) {
            return page.pszTitle;
        }
        const WCHAR* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself. That
        // text need not end in a zero, so the string is built from the returned length.
        int n = LoadStringW(page.hInstance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(page.pszTitle)),
                            reinterpret_cast<LPWSTR>(&text), 0);
        return n > 0 && text != nullptr ? std::u16string(text, static_cast<std::size_t>(n))
                                        : std::u16string();
    }
    auto parsed = user::parseDialogTemplate(dialogTemplate, 1 << 20);
    return parsed ? parsed->caption : std::u16string();
}

LRESULT notifyPage(Sheet& sheet, HWND page, UINT code, LPARAM lParam = 0) {
    PSHNOTIFY n{};
    n.hdr.hwndFrom = sheet.window;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lParam = lParam;
    // Cleared first, so that a page which handles the message without setting a result answers 0
    // and not the value left by an earlier message.
    SetWindowLongW(page, DWL_MSGRESULT, 0);
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// The tab control's display area, below its tabs, in the sheet's client coordinates: the pages are
// children of the sheet, not of the tab control.
RECT pageArea(Sheet& sheet) {
    RECT r;
    GetClientRect(sheet.tab, &r);
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(sheet.tab, sheet.window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool createPage(Sheet& sheet, int index) {
    SheetPage& p = sheet.pages[static_cast<std::size_t>(index)];
    if (p.window != nullptr) {
        return true;
    }
    if (p.refused || p.dialogTemplate == nullptr) {
        return false;
    }
    PROPSHEETPAGEW& page = p.handle->page();
    // The page's callback can veto its creation by answering 0. The refusal is remembered, so
    // later attempts fail without asking again.
    if ((page.dwFlags & PSP_USECALLBACK) && page.pfnCallback != nullptr &&
        page.pfnCallback(nullptr, PSPCB_CREATE, &page) == 0) {
        p.refused = true;
        return false;
    }
    // The page's own WM_INITDIALOG receives the PROPSHEETPAGEW copy as its lParam, so that copy
    // has to outlive the window.
    p.window = user::createDialog(page.hInstance, p.dialogTemplate, sheet.window, page.pfnDlgProc,
                                  reinterpret_cast<LPARAM>(&page), false, WS_CHILD | DS_CONTROL,
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_BORDER | WS_DLGFRAME);
    if (p.window == nullptr) {
        return false;
    }
    RECT r = pageArea(sheet);
    // The tab control fills the sheet's client area and is a sibling of the page, so the page must
    // be above it to be seen.
    SetWindowPos(p.window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    return true;
}

// Shows page `index` (creating it) and tells it so; false when it could not be created.
bool showPage(Sheet& sheet, int index) {
    // The new page is created before anything else changes, so on failure the old page stays
    // visible and current.
    if (index < 0 || index >= static_cast<int>(sheet.pages.size()) || !createPage(sheet, index)) {
        return false;
    }
    if (sheet.current >= 0 && sheet.current != index) {
        ShowWindow(sheet.pages[static_cast<std::size_t>(sheet.current)].window, SW_HIDE);
    }
    sheet.current = index;
    // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not lead back into
    // showPage.
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    HWND page = sheet.pages[static_cast<std::size_t>(index)].window;
    // Sent while the page is still hidden, so it can fill in its controls before they appear.
    notifyPage(sheet, page, PSN_SETACTIVE);
    ShowWindow(page, SW_SHOW);
    if (HWND first = GetNextDlgTabItem(page, nullptr, FALSE)) {
        SetFocus(first);
    }
    return true;
}

// The current page may refuse to be left (PSN_KILLACTIVE answering TRUE).
bool leaveCurrent(Sheet& sheet) {
    if (sheet.current < 0) {
        return true;
    }
    HWND page = sheet.pages[static_cast<std::size_t>(sheet.current)].window;
    return page == nullptr || notifyPage(sheet, page, PSN_KILLACTIVE) == 0;
}

void layOut(Sheet& sheet) {
    RECT client;
    GetClientRect(sheet.window, &client);
    // The tab control is sized first because pageArea measures it. Pages not yet created take
    // their size in createPage.
    MoveWindow(sheet.tab, 0, 0, client.right, client.bottom, TRUE);
    RECT r = pageArea(sheet);
    for (auto& p : sheet.pages) {
        if (p.window != nullptr) {
            MoveWindow(p.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
    }
}

// The current page must agree to be left, then each created page is asked in order to apply. The
// first one to answer invalid is brought to the front and the sheet stays open; pages before it
// have already applied. With three pages where the second refuses, the first has applied and the
// third is not asked.
void apply(Sheet& sheet) {
    if (!leaveCurrent(sheet)) {
        return;
    }
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
        HWND page = sheet.pages[i].window;
        if (page == nullptr) {
            continue; // never shown, so nothing to apply
        }
        LRESULT answer = notifyPage(sheet, page, PSN_APPLY, TRUE);
        if (answer == PSNRET_INVALID_NOCHANGEPAGE || answer == PSNRET_INVALID) {
            if (static_cast<int>(i) != sheet.current) {
                showPage(sheet, static_cast<int>(i));
            }
            return;
        }
    }
    sheet.result = 1;
    EndDialog(sheet.window, 1);
}

// Only the current page can stop the cancel, by a nonzero answer. After that, each created page is
// told to reset before the dialog ends.
void cancel(Sheet& sheet) {
    if (sheet.current >= 0) {
        HWND page = sheet.pages[static_cast<std::size_t>(sheet.current)].window;
        if (page != nullptr && notifyPage(sheet, page, PSN_QUERYCANCEL) != 0) {
            return;
        }
    }
    for (auto& p : sheet.pages) {
        if (p.window != nullptr) {
            notifyPage(sheet, p.window, PSN_RESET);
        }
    }
    sheet.result = 0;
    EndDialog(sheet.window, 0);
}

// A dialog procedure returns TRUE for "handled"; the value the sender sees goes through
// DWL_MSGRESULT.
BOOL answer(HWND window, LRESULT value) {
    SetWindowLongW(window, DWL_MSGRESULT, value);
    return TRUE;
}

// WM_INITDIALOG: the sheet fills the screen above the menu bar, gets its tab control with a tab a
// page, and shows the start page. FALSE: the page has the focus.
BOOL initSheet(HWND window, Sheet& sheet) {
    sheet.window = window;
    // The device's sheets fill the screen above the menu bar.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(window, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top - 26,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    {
        // Entered in the map after the resize above, so the WM_SIZE that it causes finds no sheet
        // and layOut does not run before there is a tab control.
        std::lock_guard lock(sheetsLock());
        sheets()[window] = &sheet;
    }
    RECT client;
    GetClientRect(window, &client);
    sheet.tab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                                0, 0, client.right, client.bottom, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSheetTabId)), nullptr, nullptr);
    if (sheet.tab == nullptr) {
        // The -1 passes through runPropertySheet unchanged, since only results of 0 or more are
        // replaced by sheet.result.
        EndDialog(window, -1);
        return TRUE;
    }
    SendMessageW(sheet.tab, WM_SETFONT, SendMessageW(window, WM_GETFONT, 0, 0), FALSE);
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = sheet.pages[i].title.data();
        SendMessageW(sheet.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    UINT start = (sheet.header.dwFlags & PSH_USEPSTARTPAGE) ? 0 : sheet.header.nStartPage;
    // A start index past the end falls back to the first page: 5 with three pages shows page 0.
    if (start >= sheet.pages.size()) {
        start = 0;
    }
    if (!showPage(sheet, static_cast<int>(start))) {
        EndDialog(window, -1);
        return TRUE;
    }
    if ((sheet.header.dwFlags & PSH_USECALLBACK) && sheet.header.pfnCallback != nullptr) {
        sheet.header.pfnCallback(window, PSCB_INITIALIZED, 0);
    }
    return FALSE;
}

// The tab control's notifications: leaving the page may be refused; the chosen page is shown.
BOOL tabNotification(HWND window, Sheet& sheet, const NMHDR* header) {
    if (header == nullptr || header->hwndFrom != sheet.tab) {
        return FALSE;
    }
    if (header->code == TCN_SELCHANGING) {
        // The answer is inverted: TRUE tells the tab control to stay where it is.
        return answer(window, leaveCurrent(sheet) ? FALSE : TRUE);
    }
    if (header->code == TCN_SELCHANGE) {
        int chosen = static_cast<int>(SendMessageW(sheet.tab, TCM_GETCURSEL, 0, 0));
        if (!showPage(sheet, chosen)) {
            // The tab has already moved when TCN_SELCHANGE arrives. If the page cannot be created,
            // the selection goes back to the page still showing.
            SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet.current), 0);
        }
        return TRUE;
    }
    return FALSE;
}

// PSM_SETCURSEL: the page by its handle, else by its index.
BOOL setCurrentPage(HWND window, Sheet& sheet, WPARAM wParam, LPARAM lParam) {
    int index = static_cast<int>(wParam);
    // A handle that matches a page overrides the index; one that matches none leaves wParam in
    // force.
    if (lParam != 0) {
        for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
            if (sheet.pages[i].handle == reinterpret_cast<HPROPSHEETPAGE>(lParam)) {
                index = static_cast<int>(i);
            }
        }
    }
    // Choosing the page already shown succeeds without asking it to be left.
    if (index == sheet.current) {
        return answer(window, TRUE);
    }
    return answer(window, leaveCurrent(sheet) && showPage(sheet, index) ? TRUE : FALSE);
}

// IDOK applies the pages, IDCANCEL cancels them (also as PSM_PRESSBUTTON's PSBTN_OK and PSBTN_CANCEL).
BOOL pressButton(Sheet& sheet, bool ok) {
    if (ok) {
        apply(sheet);
    } else {
        cancel(sheet);
    }
    return TRUE;
}

BOOL CALLBACK sheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find no sheet in the map and get the default
    // handling.
    Sheet* sheet = message == WM_INITDIALOG ? creating : sheetOf(window);
    if (sheet == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return initSheet(window, *sheet);
    case WM_SIZE:
        layOut(*sheet);
        return TRUE;
    case WM_NOTIFY:
        return tabNotification(window, *sheet, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            return pressButton(*sheet, LOWORD(wParam) == IDOK);
        }
        return FALSE;
    case PSM_SETCURSEL:
        return setCurrentPage(window, *sheet, wParam, lParam);
    case PSM_GETTABCONTROL:
        return answer(window, reinterpret_cast<LRESULT>(sheet->tab));
    case PSM_GETCURRENTPAGEHWND:
        return answer(window, sheet->current >= 0
                                  ? reinterpret_cast<LRESULT>(
                                        sheet->pages[static_cast<std::size_t>(sheet->current)].window)
                                  : 0);
    case PSM_PRESSBUTTON:
        if (wParam == PSBTN_OK || wParam == PSBTN_CANCEL) {
            pressButton(*sheet, wParam == PSBTN_OK);
        }
        return answer(window, TRUE);
    case PSM_CHANGED:
        return answer(window, TRUE);
    // Removes the entry at the window's last message, so a later window with the same handle value
    // cannot find a Sheet that is gone.
    case WM_NCDESTROY: {
        std::lock_guard lock(sheetsLock());
        sheets().erase(window);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void report(const std::string& what) {
    std::string line = "PropertySheetW: " + what + "\n";
    // Widens the text byte by byte, which is right for ASCII only.
    OutputDebugStringW(std::u16string(line.begin(), line.end()).c_str());
}

} // namespace

// Takes over the page handles, including those the caller passed in phpage, and destroys them
// before returning. Gives 1 after a successful apply, 0 after a cancel and -1 when no page is
// usable or the dialog fails.
INT_PTR runPropertySheet(const PROPSHEETHEADERW& header) {
    registerTabControl();
    Sheet sheet;
    sheet.header = header;
    std::vector<HPROPSHEETPAGE> owned;
    for (UINT i = 0; i < header.nPages; ++i) {
        HPROPSHEETPAGE handle = nullptr;
        if (header.dwFlags & PSH_PROPSHEETPAGE) {
            // The pages lie one after the other, each as long as its dwSize says.
            const BYTE* at = reinterpret_cast<const BYTE*>(header.ppsp);
            // Pages may be longer than PROPSHEETPAGEW, so plain array indexing would miss them:
            // page 2 starts at the sum of the dwSize values of pages 0 and 1.
            for (UINT k = 0; k < i; ++k) {
                at += reinterpret_cast<const PROPSHEETPAGEW*>(at)->dwSize;
            }
            handle = CreatePropertySheetPageW(reinterpret_cast<const PROPSHEETPAGEW*>(at));
        } else {
            handle = header.phpage[i];
        }
        if (handle == nullptr) {
            report("page " + std::to_string(i) + " is missing");
            // A missing page is dropped, so the pages after it move down by one in sheet.pages.
            continue;
        }
        owned.push_back(handle);
        SheetPage p;
        p.handle = handle;
        p.dialogTemplate = templateOf(handle->page());
        if (p.dialogTemplate == nullptr) {
            report("page " + std::to_string(i) + " has no dialog template");
        }
        p.title = titleOf(handle->page(), p.dialogTemplate);
        sheet.pages.push_back(std::move(p));
    }
    INT_PTR result = -1;
    if (!sheet.pages.empty()) {
        if ((header.dwFlags & PSH_USECALLBACK) && header.pfnCallback != nullptr) {
            header.pfnCallback(nullptr, PSCB_GETVERSION, 0);
        }
        std::u16string caption;
        if (header.pszCaption != nullptr && !IS_INTRESOURCE(header.pszCaption)) {
            caption = header.pszCaption;
        }
        user::DialogTemplateBuilder frame(WS_POPUP | WS_CLIPCHILDREN | DS_SETFONT, 0, 0, 160, 180, caption);
        // Set just for this call: WM_INITDIALOG picks it up while the dialog is being created.
        creating = &sheet;
        result = DialogBoxIndirectParamW(header.hInstance, frame.get(), header.hwndParent, sheetProcedure, 0);
        creating = nullptr;
        if (result >= 0) {
            result = sheet.result;
        }
    }
    // Done after the dialog has closed, because the page windows were given pointers into these
    // pages.
    for (HPROPSHEETPAGE handle : owned) {
        DestroyPropertySheetPage(handle);
    }
    return result;
}

} // namespace controls

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header) {
    // The flag says which pointer is in use, an array of structures or an array of handles, so
    // only that one is tested for null.
    if (header == nullptr || header->nPages == 0 ||
        ((header->dwFlags & PSH_PROPSHEETPAGE) ? header->ppsp == nullptr : header->phpage == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return controls::runPropertySheet(*header);
}

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
    if (page == nullptr || page->dwSize < sizeof(PROPSHEETPAGEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto made = std::make_unique<_PSP>();
    // Copies all dwSize bytes, so data the caller placed after the structure reaches the page's
    // callback and dialog. Pointers inside are copied as they are, so their targets must stay
    // valid while the page exists. The handle is freed by DestroyPropertySheetPage.
    made->copy.resize(page->dwSize);
    std::memcpy(made->copy.data(), page, page->dwSize);
    return made.release();
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE handle) {
    if (handle == nullptr) {
        return FALSE;
    }
    // Owns the page until the function returns, so the PSPCB_RELEASE callback still sees it whole.
    // That callback runs even if the page was never shown.
    std::unique_ptr<_PSP> gone(handle);
    PROPSHEETPAGEW& page = gone->page();
    if ((page.dwFlags & PSP_USECALLBACK) && page.pfnCallback != nullptr) {
        page.pfnCallback(nullptr, PSPCB_RELEASE, &page);
    }
    return TRUE;
}
