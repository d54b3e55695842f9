// Ids of the gallery: a dialog with every kind of control, for looking at the Windows 95
// look and for the desktop run. Shared by gallery.rc and the tests.
#define IDD_GALLERY 100
#define IDI_GALLERY 101
#define IDB_PICTURE 102
#define IDB_PATTERN4 103
#define IDB_PATTERN8 104
#define IDB_PATTERN24 105

#define IDC_PUSH 1001
#define IDC_DISABLED 1002
#define IDC_OWNER 1003
#define IDC_CHECK 1004
#define IDC_RADIO_ONE 1005
#define IDC_RADIO_TWO 1006
#define IDC_THREE_STATE 1007
#define IDC_LEFT_TEXT 1010
#define IDC_CENTRE_TEXT 1011
#define IDC_RIGHT_TEXT 1012
#define IDC_DISABLED_TEXT 1013
#define IDC_ICON_STATIC 1014
#define IDC_PICTURE 1015
#define IDC_GRAY_RECT 1016
#define IDC_BLACK_FRAME 1017
#define IDC_ETCHED_FRAME 1018
#define IDC_SUNKEN_TEXT 1019
#define IDC_SINGLE_LINE 1020
#define IDC_MULTI_LINE 1021
#define IDC_LIST 1022
#define IDC_DROP_LIST 1023
#define IDC_SCROLL 1024
#define IDC_DROP_DOWN 1025
