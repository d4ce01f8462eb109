/*
 * Shows property sheets made of PropertyPage objects. run collects a description from each page,
 * copies them into one array for PropertySheetW and lets the pages go once that call returns. Page
 * callbacks find their object through lParam, while the sheet callback relies on the thread's
 * showingSheet. The sheet keeps only pointers to its pages, so they must outlive run.
 */
#include "winlib/property_sheet.h"

#include "winbase.h"
#include "winlib/module.h"

namespace winlib {

namespace {

// The sheet that this thread is showing: the sheet callback carries no data of its own.
thread_local PropertySheetWindow* showingSheet = nullptr;

} // namespace

// ---------------------------------------------------------------------------------------------
// Pages.

PropertyPage::PropertyPage(UINT resourceId, DWORD flags) {
    page_.dwSize = sizeof(PROPSHEETPAGEW);
    // PSP_DLGINDIRECT decides whether pszTemplate or pResource is read, and the two share storage,
    // so the flag must agree with the constructor used.
    page_.dwFlags = flags & ~static_cast<DWORD>(PSP_DLGINDIRECT);
    page_.pszTemplate = MAKEINTRESOURCEW(resourceId);
}

PropertyPage::PropertyPage(LPCDLGTEMPLATEW dialogTemplate, DWORD flags) {
    page_.dwSize = sizeof(PROPSHEETPAGEW);
    page_.dwFlags = flags | PSP_DLGINDIRECT;
    page_.pResource = dialogTemplate;
}

bool PropertyPage::isOwnNotification(const NMHDR* header) const {
    // Without the window check, a null hwndFrom would match a page that has no window.
    return header != nullptr && window() != nullptr &&
           (header->hwndFrom == window() || header->hwndFrom == sheet());
}

const PROPSHEETPAGEW* PropertyPage::prepare() {
    // Needed before each run, since the page gives its procedure back when the sheet closes.
    if (!acquireThunk()) {
        return nullptr;
    }
    page_.hInstance = module().resourceInstance();
    page_.pfnDlgProc = dialogProcedure();
    page_.lParam = reinterpret_cast<LPARAM>(this);
    page_.pfnCallback = (page_.dwFlags & PSP_USECALLBACK) ? &PropertyPage::pageCallback : nullptr;
    return &page_;
}

void PropertyPage::sheetClosed() {
    // A page that was never opened has a procedure but no window, so no WM_NCDESTROY released it;
    // finish does that here. A page whose window still exists is left alone.
    if (window() == nullptr || !IsWindow(window())) {
        finish();
    }
}

UINT PropertyPage::pageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    auto* self = page != nullptr ? reinterpret_cast<PropertyPage*>(page->lParam) : nullptr;
    if (self == nullptr) {
        return 1;
    }
    if (message == PSPCB_CREATE) {
        // Zero keeps the page from being created.
        return self->onPageCreate() ? 1 : 0;
    }
    if (message == PSPCB_RELEASE) {
        self->onPageRelease();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The sheet.

PropertySheetWindow::PropertySheetWindow(LPCWSTR caption, DWORD flags, UINT startPage) {
    header_.dwSize = sizeof(PROPSHEETHEADERW);
    header_.dwFlags = flags;
    header_.pszCaption = caption;
    header_.nStartPage = startPage;
}

void PropertySheetWindow::addPage(PropertyPage& page) {
    pages_.push_back(&page);
}

INT_PTR PropertySheetWindow::run(HWND owner) {
    descriptions_.clear();
    for (PropertyPage* page : pages_) {
        const PROPSHEETPAGEW* description = page->prepare();
        if (description == nullptr) {
            for (PropertyPage* prepared : pages_) {
                prepared->sheetClosed();
            }
            return -1;
        }
        descriptions_.push_back(*description);
    }
    header_.hwndParent = owner;
    header_.hInstance = module().resourceInstance();
    header_.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    header_.nPages = static_cast<UINT>(descriptions_.size());
    // Taken after the last push_back, since growing the vector can move the array.
    header_.ppsp = descriptions_.data();
    header_.pfnCallback = &PropertySheetWindow::sheetCallback;

    PropertySheetWindow* outer = showingSheet;
    // Set before PropertySheetW because the callbacks arrive during that call. When a page opens a
    // second sheet, the outer one is put back afterwards.
    showingSheet = this;
    INT_PTR result = PropertySheetW(&header_);
    showingSheet = outer;

    for (PropertyPage* page : pages_) {
        page->sheetClosed();
    }
    return result;
}

int PropertySheetWindow::onSheetCallback(HWND sheet, UINT message, LPARAM) {
    // The check on window() keeps the sheet from being subclassed twice.
    if (message == PSCB_INITIALIZED && sheet != nullptr && window() == nullptr) {
        if (subclass(sheet)) {
            onInitialized();
        }
    }
    return 0;
}

int PropertySheetWindow::sheetCallback(HWND window, UINT message, LPARAM lParam) {
    return showingSheet != nullptr ? showingSheet->onSheetCallback(window, message, lParam) : 0;
}

} // namespace winlib
