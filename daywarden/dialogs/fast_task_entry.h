// Fast Task Entry: several tasks typed in a row, each with a priority. They collect in a pending
// list sorted by subject and are created in the store, in that order, when the dialog is closed
// with OK; the views learn of them through the store's change notifications.
#pragma once

#include <commctrl.h>
#include <windows.h>
#include <winlib/dialog.h>

#include "dialogs/dialog_font.h"

class PimSession;

// The store's importance (0 low, 1 normal, 2 high) for a pending row's image (0 High, 1 Normal,
// 2 Low); any other image is normal.
LONG importanceForPriorityImage(int image);

class FastTaskEntry : public winlib::DialogBase {
public:
    static constexpr int MaxSubject = 259;

    explicit FastTaskEntry(PimSession& session) : session_(session) {}

    // Runs dialog 107 modally over `owner`.
    INT_PTR run(HWND owner);

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM);
    void onAdd(WORD, WORD, HWND);
    void onDelete(WORD, WORD, HWND);
    void onPriorityChosen(WORD, WORD, HWND);
    void onOk(WORD, WORD, HWND);
    LRESULT onClick(int, NMHDR*);
    int selectedRow() const;
    void enableDelete(bool enable) const;

    PimSession& session_;
    DialogFont font_;
    HWND menuBar_ = nullptr;
    HWND pending_ = nullptr;
};
