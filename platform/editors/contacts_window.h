// The contacts program's window: the list of contacts and its New command.
#pragma once

#include <vector>

#include "pimstore.h"
#include "windbase.h"
#include "windows.h"

namespace editors {

class ContactsWindow {
public:
    // Borrows the logged-on application for the window's life.
    explicit ContactsWindow(IPOutlookApp* app) : app_(app) {}
    ContactsWindow(const ContactsWindow&) = delete;
    ContactsWindow& operator=(const ContactsWindow&) = delete;

    // Null when the window could not be made.
    HWND create();
    // Lists the store's contacts again.
    void reload();
    // Lists them again whenever any program of the device changes the contacts database.
    bool watchChanges();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onCreate();
    void open(LONG oid);
    void add();

    IPOutlookApp* app_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND bar_ = nullptr;

    // The open database that delivers the change notifications; closed with the window.
    struct DatabaseHandle {
        HANDLE handle = INVALID_HANDLE_VALUE;
        ~DatabaseHandle() { close(); }
        void close();
    };
    CENOTIFYREQUEST request_{};
    DatabaseHandle watch_;
};

} // namespace editors
