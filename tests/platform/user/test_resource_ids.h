// Resource ids of the window manager's test resources (test_resources.rc).
#pragma once

#define IDS_TITLE 1
#define IDS_TIP 5000
#define IDS_QUOTED 5001
#define IDI_SQUARE 108
#define IDB_STRIP 106
#define IDR_ACCELERATORS 104
#define IDR_MENU 103
#define ID_OPTIONS 40009
#define ID_QUIT 40008
#define ID_HELP 7
#define ID_LETTER 9
