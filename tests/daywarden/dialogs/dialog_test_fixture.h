// The dialogs on a temporary device with the en_US locale, a frozen clock (Wednesday 3 March 2004,
// 10:00) and a store (support/program/store_test.h). The test's
// thread is the user-interface thread; taps, keys and typing come from a driver thread through the
// automation interface while this thread runs a modal dialog or pumps messages, so that every
// action waits for the program to be idle as a script does.

#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "support/program/store_test.h"

struct StoredTask {
    std::u16string subject;
    LONG importance;
};

class DialogTest : public support::StoreTest {
protected:
    DialogTest();
    void SetUp() override;
    void TearDown() override;

    // Runs `action` on a driver thread while this thread runs `modal` (a dialog's modal loop);
    // returns what `modal` returned.
    INT_PTR whileModal(const std::function<INT_PTR()>& modal, const std::function<void()>& action);
    // Runs `action` on a driver thread while this thread pumps messages, offering them first to
    // the modeless dialog `keysTo` when set, as a program's loop does.
    void act(const std::function<void()>& action);
    void settle();

    // Runs `modal` while the driver waits for the dialog it shows, runs `script` on it and presses
    // OK (Done on a sheet); returns what `modal` returned.
    INT_PTR runModal(const std::function<INT_PTR()>& modal, const std::function<void(HWND dialog)>& script);

    // Driver-side helpers: the dialog the program shows, a tap on the centre of a control.
    static HWND shownDialog();
    static void tapControl(HWND dialog, int id);
    static void tapWindow(HWND window);
    // A property sheet's current page, and the page `index` made current.
    static HWND page(HWND sheet);
    static HWND showPage(HWND sheet, int index);

    // The store's tasks in the store's own order.
    std::vector<StoredTask> tasks();

    // A page created modeless from its registered template, as the sheet would create it.
    HWND createPage(class SheetPage& page, UINT templateId);
    // Sends the sheet's PSN_APPLY to the page and returns the page's answer.
    LRESULT applyPage(HWND page);

    HWND keysTo = nullptr;
};
