// The headers whose constants resource scripts may name (the build lists their #defines).
#include "aygshell.h"
#include "commctrl.h"
#include "windows.h"
