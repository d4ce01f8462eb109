/*
 * Puts a frame window and an input driver around a store test. Setup goes from the store through
 * the editor hook, winlib and the control classes to the window; teardown silences the frame's
 * handlers first and closes the store last. Taps, holds and settling run inside act, which keeps
 * this thread dispatching messages meanwhile. Items the store wants edited land in one list for
 * the whole file, which edited() hands out by reference, so a test can also clear it.
 */
#include "view_test.h"

#include <cstdio>

#include <commctrl.h>
#include <winlib/module.h>

#include "core/dates.h"
#include "gdi/surface.h"
#include "host/automation.h"
#include "poom/editor_hook.h"
#include "support/program/golden_screen.h"
#include "support/program/ui_driver.h"
#include "user/resource_module.h"

namespace {

std::vector<EditedItem> edits;

// Returns at once without showing a window, so opening an item never blocks the test. The oid and
// start keep their defaults where the item supplies none.
HRESULT recordingEditor(poom::ItemKind, IUnknown* item, HWND) {
    EditedItem edited;
    if (ComPtr<IAppointment> a = queryInterface<IAppointment>(item, IID_IAppointment)) {
        edited.appointment = true;
        a->get_Oid(&edited.oid);
        DATE start = 0;
        a->get_Start(&start);
        fromOleDate(edited.start, start);
    } else if (ComPtr<ITask> t = queryInterface<ITask>(item, IID_ITask)) {
        t->get_Oid(&edited.oid);
    }
    edits.push_back(edited);
    return S_OK;
}

} // namespace

ViewTest::ViewTest(const SYSTEMTIME& clock, std::string storeFile, support::Reminders reminders,
                   DWORD controls)
    : StoreTest(clock, std::move(storeFile), reminders), controls_(controls) {}

void ViewTest::SetUp() {
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // before going on without a store.
    StoreTest::SetUp();
    if (HasFatalFailure())
        return;
    // The list outlives the fixture, so entries of an earlier test would otherwise be counted
    // here.
    edits.clear();
    poom::setEditor(recordingEditor);

    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    INITCOMMONCONTROLSEX classes{sizeof classes, controls_};
    InitCommonControlsEx(&classes);
    // The frame's client area is the work area less the menu bar: 240 x 268 from y 26.
    frame = frameWindow.create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE);
    ASSERT_NE(frame, nullptr);
    frameFont = createFrameFont();
}

void ViewTest::TearDown() {
    // Handlers may refer to objects of the test; cleared first, they cannot be called by messages
    // that arrive while the window goes.
    frameWindow.paint = nullptr;
    frameWindow.storeChanged = nullptr;
    frameWindow.notified = nullptr;
    if (frameWindow.window() != nullptr)
        frameWindow.destroy();
    settle();
    if (frameFont != nullptr)
        DeleteObject(frameFont);
    winlib::module().term();
    poom::setEditor(nullptr);
    StoreTest::TearDown();
}

void ViewTest::act(const std::function<void()>& action) {
    support::driveWhilePumping(action);
}

void ViewTest::settle() {
    act([] { host::automation::idle(); });
}

void ViewTest::tap(POINT p) {
    act([p] { host::automation::tap(p.x, p.y); });
}

bool ViewTest::tapIn(const std::string& screen, const std::string& kind, const std::string& label) {
    // The space after the label stops a short command from matching a longer one: "item 11 " is
    // not found in "item 110 ".
    const std::size_t line = screen.find(kind + " " + label + " ");
    const std::size_t at = line == std::string::npos ? line : screen.find(" at ", line);
    int l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos || std::sscanf(screen.c_str() + at, " at %d,%d,%d,%d", &l, &t, &r, &b) != 4)
        return false;
    host::automation::tap((l + r) / 2, (t + b) / 2);
    return true;
}

std::string ViewTest::holdAndChoose(POINT p, UINT command, const char* subMenu) {
    std::string screen;
    act([&screen, p, command, subMenu] {
        host::automation::hold(p.x, p.y);
        screen = host::automation::dump(); // the menu is modal: read it while it is open
        // Counts the open menu levels: 1 for the item menu, 2 once the sub-menu was tapped. A
        // command that is not found ends in Escape as well, so the modal loop is left either way.
        int open = 1;
        if (subMenu != nullptr && tapIn(screen, "item", std::string("0 \"") + subMenu + "\" submenu")) {
            host::automation::idle();
            screen = host::automation::dump();
            ++open;
        }
        // Escape closes one menu level at a time.
        if (command == 0 || !tapIn(screen, "item", std::to_string(command)))
            for (int level = 0; level < open; ++level)
                host::automation::key("Escape");
        host::automation::idle();
    });
    return screen;
}

COLORREF ViewTest::pixel(POINT p) {
    return gdi::toColorref(gdi::screen().pixel(p.x, p.y));
}

void ViewTest::expectScreen(const char* name) {
    const std::string failure =
        support::screenAgainstGolden(support::goldenDirOf("tests/daywarden/views"), name);
    EXPECT_TRUE(failure.empty()) << failure;
}

std::vector<EditedItem>& ViewTest::edited() {
    return edits;
}
