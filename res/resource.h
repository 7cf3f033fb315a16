// Resource and command ids of the game, shared by the shell, the view, the painters and the dialogs.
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
// Child id of the frame's one view.
#define AFX_IDW_PANE_FIRST 0xE900
