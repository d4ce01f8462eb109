/*
 * Tries a paint, a store change and a notification in turn. The first two end here with result 0,
 * while a notification is only shown to the test and still goes on to the map, which reflects it.
 */
#include "test_frame.h"

#include <winlib/message_map.h>

winlib::WindowClass& TestFrame::windowClass() {
    static winlib::WindowClass c{{.name = u"DWTESTFRAME", .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

bool TestFrame::processMessage(winlib::Message& m) {
    // Without a painter the message falls through to the map.
    if (m.message == WM_PAINT && paint) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window(), &ps);
        paint(dc);
        EndPaint(window(), &ps);
        m.result = 0;
        return true;
    }
    if (m.message == WM_DBNOTIFICATION) {
        auto* change = reinterpret_cast<CENOTIFICATION*>(m.lParam);
        if (storeChanged)
            storeChanged(change);
        ++changesSeen;
        // Freed with or without a handler, so a handler must not keep the pointer.
        CeFreeNotification(nullptr, change);
        m.result = 0;
        return true;
    }
    if (m.message == WM_NOTIFY && notified)
        notified(*reinterpret_cast<const NMHDR*>(m.lParam));
    static constexpr winlib::MessageMap map{winlib::reflectNotifications()};
    return map.dispatch(*this, m);
}

HFONT createFrameFont() {
    LOGFONTW font{};
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67, so 11 pixels; the minus sign asks for character
    // height, not cell height.
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    lstrcpyW(font.lfFaceName, u"Tahoma");
    return CreateFontIndirectW(&font);
}
