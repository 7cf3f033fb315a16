// Resource, string, command and control ids of the game, shared by every part that names a resource or a command.
#pragma once

// Title string, menu, accelerator table and icon all share this id.
#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDB_SPRITES 311
#define IDR_WAVE_STEP 316
#define IDR_WAVE_CLEAR 318
#define IDD_SELECT_STAGE 322

#define IDC_STAGE_NUMBER 1004
#define IDC_STAGE_LIST 1006

// Standard dialog results and button ids.
#define IDOK 1
#define IDCANCEL 2
// Controls that nobody addresses.
#define IDC_STATIC (-1)

#define ID_SELECT_STAGE 32779
#define ID_PLAY_SAME_STAGE 32780
#define ID_PLAY_NEXT_STAGE 32782

#define ID_FILE_OPEN 57601
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// Application name string: caption of every message box.
#define AFX_IDS_APP_TITLE 57344

// Texts of the game, in the string table with the two above.
#define IDS_STAGE_CAPTION 200      // caption in play; %d is the 1-based stage number
#define IDS_OPEN_FILTER 201        // the Open dialog's filter, "Name|*.ext||"
#define IDS_LOAD_ERROR 202
#define IDS_NO_CLEAR_RECORD 203
#define IDS_STAGE_COUNT_ERROR 204
#define IDS_AUTHOR_ERROR 205
#define IDS_BAD_STAGE_NUMBER 206
#define IDS_SAVE_ERROR 207
#define IDS_STAGE_LIST_ERROR 208
#define IDS_TITLE_TEXT 209         // drawn on the title screen
#define IDS_AUTHOR_PREFIX 210      // the author line: prefix, the author's name, suffix
#define IDS_AUTHOR_SUFFIX 211
#define IDS_COLUMN_STAGE 212       // the stage list's columns and states
#define IDS_COLUMN_STATUS 213
#define IDS_STATUS_CLEAR 214
#define IDS_STATUS_NOT_CLEAR 215
// Child id of the frame's one view.
#define AFX_IDW_PANE_FIRST 0xE900
