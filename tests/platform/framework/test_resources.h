// Ids of the framework tests' resources (test_resources.rc).
#pragma once

#define IDS_APP_TITLE 57344
// IDS_PROMPT is the string that test_app.cpp's msgbox mode passes to AfxMessageBox. These ids have
// to match those in test_resources.rc.
#define IDS_PROMPT 100

#define IDD_EXCHANGE 200
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_FLAG 1003
#define IDC_CHOICE_ONE 1004
#define IDC_CHOICE_TWO 1005
#define IDC_CHOICE_THREE 1006

#define IDD_PAGE 201
#define IDC_PAGE_EDIT 1011
#define IDC_PAGE_GO 1010

#define IDD_PICTURES 202
#define IDC_PICTURE 1020
#define IDC_NO_PICTURE 1021
#define IDC_NO_TEXT 1022

#define IDD_COLOURS 203
#define IDC_COLOUR_TEXT 1030

#define IDD_LIST 204
#define IDC_OWNER_LIST 1040
