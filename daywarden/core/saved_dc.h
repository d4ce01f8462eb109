// A device context's whole state saved for the guard's life and restored on every path out. An
// object the guarded code selects is made before the guard, so that it is deleted after the
// restore has deselected it.
#pragma once

#include <windows.h>

class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC() {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};
