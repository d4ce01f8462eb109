// Stands in for the program's main frame: it hands its children's notifications back to them, and
// lets the test paint on it, hear the store's change notifications and see each notification
// before it is reflected.
#pragma once

#include <functional>

#include <windbase.h>
#include <windows.h>
#include <winlib/window.h>

class TestFrame : public winlib::WindowImpl<TestFrame> {
public:
    static winlib::WindowClass& windowClass();
    bool processMessage(winlib::Message& m) override;

    // Each called when set; the frame frees the store's notification after its handler.
    std::function<void(HDC)> paint;
    std::function<void(CENOTIFICATION*)> storeChanged;
    std::function<void(const NMHDR&)> notified;
    // How many store notifications the frame has handled.
    int changesSeen = 0;
};

// The frame's font: Tahoma 8 point bold, as the main frame gives its views.
HFONT createFrameFont();
