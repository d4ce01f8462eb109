#include "app/activate_previous_instance.h"

HWND activatePreviousInstance(HINSTANCE instance, LPCWSTR className, UINT titleId, LPCWSTR commandLine) {
    WCHAR title[128] = {};
    LoadStringW(instance, titleId, title, 128);
    HWND running = FindWindowW(className, title);
    if (running == nullptr) {
        return nullptr;
    }
    if (commandLine != nullptr && *commandLine != 0) {
        // A window of our own names the sender; without one the data still goes.
        HWND sender = CreateWindowExW(0, className, u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 50, 50,
                                      nullptr, nullptr, instance, nullptr);
        COPYDATASTRUCT data{};
        data.cbData = static_cast<DWORD>((lstrlenW(commandLine) + 1) * sizeof(WCHAR));
        data.lpData = const_cast<WCHAR*>(commandLine);
        SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
        if (sender != nullptr) {
            DestroyWindow(sender);
        }
    }
    // The low bit brings the window's owned windows to the front with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) | 1));
    return running;
}
