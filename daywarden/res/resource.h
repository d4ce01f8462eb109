// The numbers of the program's resources and commands, shared by the resource script and the code.
#pragma once

#define IDS_APP_TITLE 1
#define IDS_NEXT 3
#define IDS_PREVIOUS 4
#define IDS_GOTO_TODAY 5

#define IDI_NEXT 101
#define IDI_PREVIOUS 102
#define IDI_GOTO_TODAY 103
#define IDR_MAIN_MENU 103
#define IDR_ACCELERATORS 104
#define IDB_MENU_BAR 106
#define IDR_HELP_FILE 130

// The agenda's nine entry images, in image-list order, and the task pane's two check boxes.
#define IDI_APPOINTMENT 108
#define IDI_TASK 109
#define IDI_REMINDER 110
#define IDI_NOTE 111
#define IDI_HIGH_PRIORITY 112
#define IDI_LOW_PRIORITY 113
#define IDI_RECURRING 114
#define IDI_EXCEPTION 115
#define IDI_PRIVATE 116
#define IDI_BOX_EMPTY 118
#define IDI_BOX_CHECKED 119

// The week grid's arrows for rows that go on above and below the visible hours.
#define IDB_MORE_ABOVE 116
#define IDB_MORE_BELOW 117

// The texts built into the program rather than loaded from the string table (pim/program_strings).
#define IDS_MULTI_DAY 6
#define IDS_DELETE_APPOINTMENT 10
#define IDS_DELETE_SERIES 11

// The item menus' and the agenda's texts.
#define IDS_NEW_APPOINTMENT_ITEM 7
#define IDS_DELETE_ITEM 8
#define IDS_BEAM_ITEM 9
#define IDS_MOVE_APPOINTMENT_BY 12
#define IDS_NEW_TASK_ITEM 18
#define IDS_PRIORITY 19
#define IDS_DELETE_TASK 21
#define IDS_TASK_DATES 22
#define IDS_NO_DATE 25
#define IDS_MINUTES 26
#define IDS_HOURS 27
#define IDS_DAYS 28
#define IDS_WEEK 29
#define IDS_HOUR 30
#define IDS_DAY 31

#define IDS_TIP_AGENDA 5000
#define IDS_TIP_WEEK 5001
#define IDS_TIP_MONTH 5002
#define IDS_TIP_FAST_TASK 5003

#define ID_MENU_NEW_TEXT 40003
#define ID_MENU_TOOLS_TEXT 40006
#define ID_ABOUT 40007
#define ID_QUIT 40008
#define ID_FAST_TASK_TEXT 40010
#define ID_OPTIONS 40012
#define ID_NEW_APPOINTMENT 40013
#define ID_NEW_TASK 40014
#define ID_NEW_CONTACT 40015
#define ID_FAST_TASK_ENTRY 40016
#define ID_VIEW_CONTACTS 40017
#define ID_APPOINTMENT_FILTER 40018
#define ID_TASK_FILTER 40019
#define ID_SORT_PRIORITY 40031
#define ID_SORT_SUBJECT 40032
#define ID_SORT_START_DATE 40033
#define ID_SORT_DUE_DATE 40034
#define ID_MENU_TOOLS 40035
#define ID_MENU_NEW 40036
#define ID_VIEW_AGENDA 41000
#define ID_VIEW_WEEK 41001
#define ID_VIEW_MONTH 41002

// The dialogs, their menu bars and controls. The priorities' texts are Fast Task Entry's and the
// item menus' alike.
#define IDS_SUNDAY 13
#define IDS_MONDAY 14
#define IDS_HIGH 15
#define IDS_NORMAL 16
#define IDS_LOW 17

#define IDI_PROGRAM 1
#define IDD_ABOUT 102
#define IDD_GENERAL_OPTIONS 103
#define IDD_TASK_FILTER 104
#define IDD_CATEGORIES 105
#define IDD_APPOINTMENT_OPTIONS 106
#define IDD_FAST_TASK_ENTRY 107
#define IDB_SEPARATOR 121
#define IDR_CATEGORIES_BAR 123
#define IDR_FAST_TASK_BAR 124

#define IDC_FONT_SIZE 1001
#define IDC_BOLD 1002
#define IDC_RECUR_ICON 1003
#define IDC_NOTE_ICON 1004
#define IDC_PRIVATE_ICON 1005
#define IDC_WEEK_START 1006
#define IDC_WEEK_NUMBERS 1007
#define IDC_SHOW_ALL_TASKS 1009
#define IDC_FILTER_TASKS 1010
#define IDC_DUE_BY_SELECTED 1011
#define IDC_IN_PROGRESS 1012
#define IDC_NO_DUE_DATE 1013
#define IDC_SHOW_COMPLETED 1014
#define IDC_LIST 1015
#define IDC_BACKGROUND_COLOUR 1016
#define IDC_OUTLOOK_CONTACTS 1017
#define IDC_PEOPLEDEX 1018
#define IDC_RESET_PATH 1019
#define IDC_TASK_SUBJECT 1020
#define IDC_ADD_TASK 1021
#define IDC_TASK_PRIORITY 1022
#define IDC_PROGRAM_NAME 1024
#define IDC_HIDE_FREE_TIME 1025
#define IDC_PROGRAM_VERSION 1026
#define ID_DELETE_PENDING 1110

#define IDS_SELECT_ALL 40025
#define ID_SELECT_ALL 40026
#define ID_CLEAR_ALL 40027
#define IDS_CLEAR_ALL 40029
#define IDS_DELETE_PENDING 40038
