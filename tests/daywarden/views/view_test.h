// A view of the program in the suite's frame window (test_frame.h), over a store filled through the
// object model (support/program/store_test.h). The test's thread is the user-interface thread; taps
// and keys come from a driver thread through the automation interface while this thread pumps
// messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "support/program/store_test.h"
#include "test_frame.h"

// One item the store's editor was asked to show (the editor closes at once).
struct EditedItem {
    bool appointment = false;
    LONG oid = 0; // 0 for a new item
    SYSTEMTIME start{};
};

class ViewTest : public support::StoreTest {
protected:
    // `controls` are the common control classes the view needs.
    ViewTest(const SYSTEMTIME& clock, std::string storeFile, support::Reminders reminders, DWORD controls);
    void SetUp() override;
    void TearDown() override;

    // Runs `action` on a driver thread while this thread pumps messages.
    void act(const std::function<void()>& action);
    void settle();
    // A scripted tap, which waits for the program to be idle between the stylus going down and up.
    void tap(POINT screen);
    // Holds at the point, reads the screen while the modal menu is open (after opening the named
    // sub-menu, if any), then taps the entry with the command (0: closes the menu with Escape).
    // Returns the dump.
    std::string holdAndChoose(POINT screen, UINT command, const char* subMenu = nullptr);
    // Taps the middle of the dump's line "<kind> <label> ... at l,t,r,b"; false when there is none.
    // Call it from the driver thread.
    static bool tapIn(const std::string& screen, const std::string& kind, const std::string& label);
    // A screen pixel as a COLORREF.
    COLORREF pixel(POINT screen);
    // The screen against the golden picture `name` of this folder (see golden_screen.h).
    void expectScreen(const char* name);

    // What the store's editor was asked to show, in order.
    static std::vector<EditedItem>& edited();

    TestFrame frameWindow;
    HWND frame = nullptr;
    HFONT frameFont = nullptr;

private:
    DWORD controls_;
};
