// Resource ids of the setup program: dialog templates, controls, strings, bitmaps and
// icons. The script quendel.rc and the program's code both include this file.
#pragma once

// ---- Dialog templates (a wizard page's id is its template id) ---------------------------
#define IDD_WELCOME 102
#define IDD_DESTINATION 104
#define IDD_PROGRAM_GROUP 106
#define IDD_COPY 108
#define IDD_INSERT_DISK 113
#define IDD_READING 114
#define IDD_FINISH 115
#define IDD_INCOMPLETE 116
#define IDD_SETUP_TYPE 125
#define IDD_COMPONENTS 127
#define IDD_BUTTON_BAR 129
#define IDD_CHANGE_FOLDER 138
#define IDD_DISK_SPACE 140
#define IDD_CONDITIONS 1537
#define IDD_ERROR 1544
#define IDD_REGISTERING 1549
#define IDD_RESTART 1558
#define IDD_PAGE_MEASURE 1560

// ---- Bitmaps ------------------------------------------------------------------------------
#define IDB_LOGO 125
#define IDB_PRODUCT 149
#define IDB_HUB_NONE 150  // named by the welcome page, never present
#define IDB_FINISH 154
#define IDB_HUB_FRAME_1 157
#define IDB_HUB_FRAME_2 158
#define IDB_HUB_FRAME_3 159
#define IDB_HUB_FRAME_4 160
// The setup type buttons' faces are named: "MINIMUMU", "MINIMUMD", "TYPICALU",
// "TYPICALD", "CUSTOMU", "CUSTOMD".

// ---- Icons --------------------------------------------------------------------------------
#define IDI_MAIN 4
#define IDI_INSERT_DISK 130
#define IDI_DESTINATION 131
#define IDI_CONDITIONS 132
#define IDI_COPY 133
#define IDI_READING 134
#define IDI_RESTART 135
#define IDI_PROGRAM_GROUP 136
#define IDI_INCOMPLETE 137
#define IDI_PRODUCT 6400

// ---- Controls -------------------------------------------------------------------------------
// Button bar (129).
#define IDC_BAR_NEXT 1020
#define IDC_BAR_BACK 1027
#define IDC_BAR_HELP 9
// Welcome page (102).
#define IDC_WELCOME_PICTURE 1036
#define IDC_WELCOME_HUB_1 1037
#define IDC_WELCOME_HUB_2 1038
#define IDC_WELCOME_HUB_3 1039
#define IDC_WELCOME_HUB_4 1040
#define IDC_WELCOME_NOTICE 1041
// Install conditions page (1537).
#define IDC_CONDITIONS_ICON 1000
#define IDC_REQUIREMENTS 1029
// Finish page (115).
#define IDC_START_PRODUCT 1019
// Restart page (1558).
#define IDC_RESTART 1035
#define IDC_DONT_RESTART 1036
// Incomplete page (116) and Insert Diskette dialog (113).
#define IDC_MESSAGE 1026
// Setup type page (125).
#define IDC_MINIMUM 1019
#define IDC_TYPICAL 1020
#define IDC_CUSTOM 1021
// Component page (127).
#define IDC_COMPONENT_LIST 1018
#define IDC_DESCRIPTION 1032
// Copy page (108).
#define IDC_SOURCE_FILE 1008
#define IDC_DESTINATION_FILE 1009
#define IDC_GAUGE 1010
// Program group page (106).
#define IDC_NEW_GROUP 1004
#define IDC_EXISTING_GROUP 1005
#define IDC_GROUP_NAME 1006
#define IDC_GROUP_LIST 1007
// Destination page (104) and Insert Diskette dialog (113).
#define IDC_LOCATION 1001
#define IDC_BROWSE 4
// Insert Diskette dialog (113).
#define IDC_INSERT_BROWSE 3
#define IDC_SKIP_FILE 5
#define IDC_SKIP_FILE_2 6
#define IDC_INSERT_EXPLANATION 1033
// Expanding dialogs (113, 1544).
#define IDC_MORE 119
#define IDC_COLLAPSE_MARKER 123
// Change Folder dialog (138).
#define IDC_PATH_EDIT 1002
#define IDC_PATH_DISPLAY 1034
#define IDC_CURRENT_FOLDER 1088
// Insufficient Disk Space dialog (140).
#define IDC_SPACE_MESSAGE 1042
#define IDC_SPACE_REQUIRED 1041
#define IDC_SPACE_AVAILABLE 1040
// Error dialog (1544).
#define IDC_ERROR_HELP 998
#define IDC_ERROR_OPERATION 141
#define IDC_ERROR_ICON 142
#define IDC_ERROR_TITLE 140
#define IDC_ERROR_INFO 144
#define IDC_ERROR_TEXT 152

// ---- Strings --------------------------------------------------------------------------------
#define IDS_TITLE 4
#define IDS_CONFIRM_EXIT 5
#define IDS_GROUP_NAME 6
#define IDS_CANNOT_CREATE_DIR 7
#define IDS_SETUP_CANNOT_CONTINUE 9
#define IDS_CONTINUE_OPERATION 14
#define IDS_CANCEL_OPERATION 15
#define IDS_CANNOT_INSTALL_FILES 17
#define IDS_PROGRAM_FILE 21
#define IDS_DISPLAY_NAME 22
#define IDS_RESTART_REFUSED 23
#define IDS_INSUFFICIENT_SPACE 26
#define IDS_EMPTY_PATH 27
#define IDS_INSERT_DISK_TEXT 28
#define IDS_APP_TITLE 57344
#define IDS_STATUS_SUCCESS 57345
#define IDS_STATUS_FAILED 57346

// Error titles and explanations.
#define IDS_ERR_SETUP_FILES 10
#define IDS_ERR_SETUP_FILES_TEXT 13
#define IDS_ERR_UNKNOWN 24576
#define IDS_ERR_UNKNOWN_TEXT 24577
#define IDS_ERR_MEMORY 24578
#define IDS_ERR_MEMORY_TEXT 24579
#define IDS_ERR_FILE 24580
#define IDS_ERR_FILE_TEXT 24581
#define IDS_ERR_ARCHIVE 24582
#define IDS_ERR_ARCHIVE_TEXT 24583
#define IDS_ERR_RESOURCE 24584
#define IDS_ERR_RESOURCE_TEXT 24585
#define IDS_ERR_CANCELLED 24586
#define IDS_ERR_CANCELLED_TEXT 24587
#define IDS_ERR_NOT_SUPPORTED 24588
#define IDS_ERR_NOT_SUPPORTED_TEXT 24589
#define IDS_ERR_FILE_NOT_FOUND 24590
#define IDS_ERR_FILE_NOT_FOUND_TEXT 24591
#define IDS_ERR_BAD_PATH 24592
#define IDS_ERR_BAD_PATH_TEXT 24593
#define IDS_ERR_TOO_MANY_FILES 24594
#define IDS_ERR_TOO_MANY_FILES_TEXT 24595
#define IDS_ERR_ACCESS_DENIED 24596
#define IDS_ERR_ACCESS_DENIED_TEXT 24597
#define IDS_ERR_INVALID_FILE 24598
#define IDS_ERR_REMOVE_CURRENT_DIR 24599
#define IDS_ERR_DIRECTORY_FULL 24600
#define IDS_ERR_DIRECTORY_FULL_TEXT 24601
#define IDS_ERR_BAD_SEEK 24602
#define IDS_ERR_HARDWARE 24603
#define IDS_ERR_HARDWARE_TEXT 24604
#define IDS_ERR_SHARING 24605
#define IDS_ERR_SHARING_TEXT 24606
#define IDS_ERR_LOCKING 24607
#define IDS_ERR_LOCKING_TEXT 24608
#define IDS_ERR_DISK_FULL 24609
#define IDS_ERR_DISK_FULL_TEXT 24610
#define IDS_ERR_END_OF_FILE 24611
#define IDS_ERR_UNKNOWN_METHOD 27648
#define IDS_ERR_UNKNOWN_METHOD_TEXT 27649
#define IDS_ERR_NOT_ARCHIVE 27650
#define IDS_ERR_NOT_ARCHIVE_TEXT 27651
#define IDS_ERR_NO_ENTRY_HEADER 27652
#define IDS_ERR_NO_ENTRY_HEADER_TEXT 27653
#define IDS_ERR_CORRUPT_TABLE 27654
#define IDS_ERR_CORRUPT_TABLE_TEXT 27655
#define IDS_ERR_CRC_MISMATCH 27656
#define IDS_ERR_CRC_MISMATCH_TEXT 27657
#define IDS_ERR_ZLIB_UNKNOWN 27658
#define IDS_ERR_ZLIB_TEXT 27659
#define IDS_ERR_ZLIB_STREAM 27660
#define IDS_ERR_ZLIB_DATA 27661
#define IDS_ERR_ZLIB_BUFFER 27662
