/*
 * Provides a small windowed program that tests can run as a child process. The child role rebuilds
 * a command line from DW_SAMPLE_ARGS and hands sampleMain to host::runProgram. sampleMain
 * registers two window classes, opens the frame and pumps messages until the frame is destroyed.
 * The frame creates two child panels, appends typed characters to the label's text, and on its way
 * out writes the file named by DW_SAMPLE_SAVE and quits with code 7. environment() builds the two
 * variables that the child reads, so the names must match.
 */
#include "sample_program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/program_runner.h"
#include "windows.h"

namespace sample {
namespace {

// The panel fills itself blue, and red once tapped; the label shows what was typed.
LRESULT CALLBACK panelProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_LBUTTONDOWN:
        // The window's user data starts at 0, which paints blue; the 1 stored here makes the next
        // paint red, and InvalidateRect brings that paint about.
        SetWindowLongW(w, GWL_USERDATA, 1);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        HBRUSH brush = CreateSolidBrush(GetWindowLongW(w, GWL_USERDATA) ? RGB(255, 0, 0) : RGB(0, 0, 255));
        RECT r;
        GetClientRect(w, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(w, m, wp, lp);
    }
}

LRESULT CALLBACK frameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_LBUTTONDOWN:
        // Nothing is there: the tap is refused with the error sound.
        MessageBeep(MB_ICONHAND);
        return DefWindowProcW(w, m, wp, lp);
    case WM_CREATE:
        CreateWindowExW(0, u"SamplePanel", u"panel", WS_CHILD | WS_VISIBLE, 20, 20, 100, 60, w,
                        reinterpret_cast<HMENU>(kPanelId), nullptr, nullptr);
        CreateWindowExW(0, u"SamplePanel", u"", WS_CHILD | WS_VISIBLE, 20, 100, 200, 20, w,
                        reinterpret_cast<HMENU>(kLabelId), nullptr, nullptr);
        return 0;
    case WM_CHAR: {
        HWND label = GetDlgItem(w, kLabelId);
        WCHAR text[128];
        // The limit of 126 counts the terminating zero, so n is at most 125 and the last write
        // lands on text[126], inside the 128 units. Once the label holds 126 characters, a new one
        // replaces the last.
        int n = GetWindowTextW(label, text, 126);
        text[n] = static_cast<WCHAR>(wp);
        text[n + 1] = 0;
        SetWindowTextW(label, text);
        return 0;
    }
    case WM_DESTROY: {
        if (const char* save = std::getenv("DW_SAMPLE_SAVE")) {
            std::ofstream(save) << "closed\n";
        }
        PostQuitMessage(7);
        return 0;
    }
    default:
        return DefWindowProcW(w, m, wp, lp);
    }
}

int WINAPI sampleMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = frameProc;
    wc.hInstance = instance;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"Sample";
    RegisterClassW(&wc);
    wc.lpfnWndProc = panelProc;
    wc.lpszClassName = u"SamplePanel";
    RegisterClassW(&wc);
    // Both classes must be registered by now, because the frame creates its panels in WM_CREATE,
    // before this call returns.
    HWND frame = CreateWindowExW(0, u"Sample", u"Sample", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                 instance, nullptr);
    ShowWindow(frame, show);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // For WM_QUIT, wParam is the value given to PostQuitMessage, so closing the frame makes this
    // return 7.
    return static_cast<int>(msg.wParam);
}

const support::ChildRole program("sample-program", [] {
    std::vector<std::string> args{"daywarden"};
    std::istringstream lines(std::getenv("DW_SAMPLE_ARGS") ? std::getenv("DW_SAMPLE_ARGS") : "");
    // Each line is one argument, so an argument may contain spaces but no line break.
    for (std::string line; std::getline(lines, line);) {
        args.push_back(line);
    }
    std::vector<char*> argv;
    for (auto& a : args) {
        // These pointers reach into the strings in args, so args must be complete before this
        // loop: a later push_back could move the strings.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return host::runProgram(static_cast<int>(args.size()), argv.data(), sampleMain);
});

} // namespace

support::Environment environment(const std::string& args, const std::string& saveFile) {
    return {{"DW_SAMPLE_ARGS", args}, {"DW_SAMPLE_SAVE", saveFile}};
}

} // namespace sample
