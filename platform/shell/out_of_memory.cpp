// The shell's standard out-of-memory box.
#include "aygshell.h"

// MessageBoxW returns once the user has closed the box; the second argument is ignored and the
// result is TRUE in every case.
BOOL SHShowOutOfMemory(HWND owner, UINT) {
    MessageBoxW(owner,
                u"There is not enough memory to complete this operation. Close some programs and try again.",
                u"Out of Memory", MB_OK | MB_ICONERROR);
    return TRUE;
}
