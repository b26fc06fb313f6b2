#pragma once
// Resource and control ids.

#define IDS_INSTALL_COMPLETE 1
#define IDS_CONFIRM_UNINSTALL 2
#define IDS_COPY_FAILED 3
#define IDS_INSTALLED_COPY_MISSING 4
#define IDS_NOTHING_TO_UNINSTALL 5

#define IDD_SETUP 102
#define IDI_SETUP 128
#define IDB_FOLDERS 133
#define IDB_DRIVES 134
#define IDD_CHANGE_DIRECTORY 144

// Setup dialog
#define IDC_INSTALL_DIR 1001
#define IDC_BROWSE 1002
#define IDC_PROGRESS 1003
#define IDC_START_MENU 1004
#define IDC_DESKTOP 1005
#define IDC_ALL_USERS 1006
#define IDC_SEND_TO 1007

// Change Directory dialog
#define IDC_DIR_LIST 166
#define IDC_DIR_EDIT 206
#define IDC_DRIVE_LIST 207
