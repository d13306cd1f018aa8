#pragma once
// Resource and control identifiers shared by the resource script and the code.
// Plain macros: the resource compiler reads this file too.

// Dialog templates
#define IDD_MAIN_DIALOG 129
#define IDD_HELP_BAR 224
#define IDD_SCAN_PROGRESS 251

// Icon groups
#define IDI_APPLICATION_ICON 128
#define IDI_DEFAULT_ENTRY 201
#define IDI_HELP_BUTTON 208

// Bitmaps, each drawn at 100 %, 150 % and 200 % of its size: the larger
// ones are the same id plus 1000 and plus 2000 (kScaledBitmapIdStep).
#define IDB_BANNER 202
#define IDB_PICTURE_DETAILS 204
#define IDB_PICTURE_FOOTER 205
#define IDB_BANNER_150 1202
#define IDB_PICTURE_DETAILS_150 1204
#define IDB_PICTURE_FOOTER_150 1205
#define IDB_BANNER_200 2202
#define IDB_PICTURE_DETAILS_200 2204
#define IDB_PICTURE_FOOTER_200 2205

// Main dialog controls
#define IDC_PROGRAM_LIST 1001
#define IDC_UNINSTALL 1002
#define IDC_REMOVE_FROM_LIST 1003
#define IDC_DETAILS_CAPTION 1008
#define IDC_DETAILS_LIST 1009
#define IDC_HINT_LABEL 1010
#define IDC_DETAILS_ICON 1011
#define IDC_BANNER 1012
#define IDC_DETAILS_FRAME 1013
#define IDC_SEARCH_BOX 1014
// Texts and pictures the program never changes; numbered so that they move
// with the window's edges.
#define IDC_SELECT_HINT 1020
#define IDC_FOOTER_NOTE 1021
#define IDC_DETAILS_PICTURE 1022
#define IDC_FOOTER_PICTURE 1023

// Scan progress dialog controls (button 2 is IDCANCEL)
#define IDC_SCAN_STATUS 1010
#define IDC_SCAN_PROGRESS 1015
#define IDC_SCAN_ICON 1019

// Help bar controls
#define IDC_HELP_BUTTON 9
