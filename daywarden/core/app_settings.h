// The user's settings: one record for the whole process, loaded from the registry once when the
// main frame is created and written back at a few fixed moments.
#pragma once

#include <string>

#include "windef.h"

struct AppSettings {
    // Bits of Flags; no other bit is read, and all 32 are stored and restored as they are.
    enum : DWORD {
        BoldFont = 0x001,
        RecurIcon = 0x004,
        NoteIcon = 0x008,
        PrivateIcon = 0x010,
        ShowCompleted = 0x020,
        WeekStartsMonday = 0x100,
        WeekNumbers = 0x400,
        HideFreeTime = 0x800,
    };
    // Bits of TaskOptions; 0 shows every task.
    enum : DWORD {
        DueBySelected = 1,
        InProgress = 2,
        NoDueDate = 4,
    };

    // Each field carries the name of its registry value under HKCU\Software\Daywarden.
    DWORD TaskOptions = 0;
    DWORD Flags = BoldFont | RecurIcon | NoteIcon | ShowCompleted;
    DWORD View = 2;    // 1 agenda, 2 week, 3 month
    WORD FontSize = 1; // 0, 1, 2: 7, 8, 9 points
    WORD TSort = 1;    // 0 priority, 1 subject, 2 start date, 3 due date
    WORD BkColour = 0; // index into BackgroundColours
    std::u16string AFilter;
    std::u16string TFilter;
    std::u16string Peopledex;

    // A key that cannot be created leaves every field as it is; a missing or unreadable value
    // gives the number's default and leaves a text unchanged.
    void load();
    // The settings in memory stay whatever happens; false when the registry did not take them all
    // (it is locked, full or damaged).
    bool save() const;
    // Read at each use, so that a changed setting shows at the next paint.
    COLORREF backgroundColour() const;

    // A null text gives an empty one.
    void setAFilter(LPCWSTR text);
    void setTFilter(LPCWSTR text);
    void setPeopledex(LPCWSTR text);
};
