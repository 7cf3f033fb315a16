// The built-in resource tables of the game: strings, menu, accelerators, dialog templates and file paths.
#include "res/Resources.h"

#include <iterator>

#include "res/Version.h"
#include "res/VirtualKeys.h"
#include "res/ResourceIds.h"

namespace res {
namespace {

using namespace style;

// Every text the game shows; "\n" breaks a message box's line.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "モルヴォのお仕事"},
    {AFX_IDS_APP_TITLE, "morvo"},
    {IDS_STAGE_CAPTION, "モルヴォのお仕事 - STAGE : %d"},
    {IDS_OPEN_FILTER, "STAGE FILES (*.dat)|*.dat||"},
    {IDS_LOAD_ERROR, "マップデータ読込エラー\n\nプログラムを終了します。"},
    {IDS_NO_CLEAR_RECORD, "クリア記録(ステージデータ) がありません。\n\n初期化します。"},
    {IDS_STAGE_COUNT_ERROR, "ステージ数範囲エラー\n\nプログラムを終了します。"},
    {IDS_AUTHOR_ERROR, "マップデータ作者名エラー\n\nプログラムを終了します。"},
    {IDS_BAD_STAGE_NUMBER, "不正なステージ番号\n\nプログラムを終了します。"},
    {IDS_SAVE_ERROR, "クリア記録(ステージデータ)保存エラー\n\nプログラムを終了します。"},
    {IDS_STAGE_LIST_ERROR, "不正なステージ番号\n\nデータを表示できません。"},
    {IDS_TITLE_TEXT, "Morvo's work"},
    {IDS_AUTHOR_PREFIX, "作："},
    {IDS_AUTHOR_SUFFIX, "さん"},
    {IDS_COLUMN_STAGE, "STAGE"},
    {IDS_COLUMN_STATUS, "STATUS"},
    {IDS_STATUS_CLEAR, "CLEAR"},
    {IDS_STATUS_NOT_CLEAR, "---"},
};

constexpr MenuItem kFileMenu[] = {
    {"開く(&O)", ID_FILE_OPEN, nullptr, 0},
    {"", 0, nullptr, 0},
    {"アプリケーションの終了(&X)", ID_APP_EXIT, nullptr, 0},
};
constexpr MenuItem kGameMenu[] = {
    {"同じステージをプレイ(&R)\tEsc", ID_PLAY_SAME_STAGE, nullptr, 0},
    {"", 0, nullptr, 0},
    {"次のステージをプレイ(&N)\tEnter", ID_PLAY_NEXT_STAGE, nullptr, 0},
    {"", 0, nullptr, 0},
    {"ステージの選択(&S)", ID_SELECT_STAGE, nullptr, 0},
};
constexpr MenuItem kHelpMenu[] = {
    {"バージョン情報 morvo(&A)...", ID_APP_ABOUT, nullptr, 0},
};
constexpr MenuItem kMainMenuPopups[] = {
    {"ファイル(&F)", 0, kFileMenu, std::size(kFileMenu)},
    {"ゲーム(&G)", 0, kGameMenu, std::size(kGameMenu)},
    {"ヘルプ(&H)", 0, kHelpMenu, std::size(kHelpMenu)},
};
constexpr MenuTemplate kMenus[] = {
    {IDR_MAINFRAME, kMainMenuPopups, std::size(kMainMenuPopups)},
};

using namespace accel;
// Ten editing and pane keys; no part of the game handles their commands, so they are simply swallowed.
constexpr AccelEntry kMainAccels[] = {
    {FVIRTKEY | FNOINVERT | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FNOINVERT | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FNOINVERT | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FNOINVERT, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_F6, ID_PREV_PANE},
    {FVIRTKEY | FNOINVERT | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY | FNOINVERT | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FNOINVERT | FCONTROL | LAST, 'Z', ID_EDIT_UNDO},
};
constexpr AccelTable kAccelTables[] = {
    {IDR_MAINFRAME, kMainAccels, std::size(kMainAccels)},
};

constexpr DialogItem kAboutItems[] = {
    {"STATIC", IDC_STATIC, "", IDR_MAINFRAME, WS_CHILD | WS_VISIBLE | SS_ICON, 14, 14, 20, 20},
    {"STATIC", IDC_STATIC, "モルヴォのお仕事 Version " MORVO_VERSION_SHORT, 0,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, 42, 14, 114, 8},
    {"STATIC", IDC_STATIC, "© 2026 Morvo's work team", 0, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 42, 26, 114, 8},
    {"BUTTON", IDOK, "OK", 0, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 113, 41, 50, 14},
};
constexpr DialogItem kSelectStageItems[] = {
    {"EDIT", IDC_STAGE_NUMBER, "", 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 8, 24, 32, 14},
    {"BUTTON", IDOK, "OK", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 56, 24, 50, 14},
    {"BUTTON", IDCANCEL, "キャンセル", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 112, 24, 50, 14},
    {"STATIC", IDC_STATIC, "ステージ番号を入力してください。", 0, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 8, 8, 104, 8},
    {"SysListView32", IDC_STAGE_LIST, "", 0, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_ALIGNLEFT, 8, 44, 156, 160},
};
constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 170, 62, "MS UI Gothic", 9, 400, "バージョン情報 Morvo's work",
     kAboutItems, std::size(kAboutItems)},
    {IDD_SELECT_STAGE, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0, 0, 172, 213, "MS Shell Dlg", 8, 400, "ステージの選択",
     kSelectStageItems, std::size(kSelectStageItems)},
};

struct PathEntry {
    unsigned id;
    const char* path;
};
constexpr PathEntry kBitmaps[] = {{IDB_SPRITES, ":/res/sprites.bmp"}};
constexpr PathEntry kWaves[] = {
    {IDR_WAVE_STEP, ":/res/step.wav"},
    {IDR_WAVE_CLEAR, ":/res/clear.wav"},
};
constexpr const char* kMainIconPaths[] = {":/res/icon16.png", ":/res/icon32.png"};

template <class T, std::size_t N>
const T* FindById(const T (&table)[N], unsigned id)
{
    for (const T& entry : table) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

const char* FindString(unsigned id)
{
    const StringEntry* e = FindById(kStrings, id);
    return e ? e->text : nullptr;
}

const MenuTemplate* FindMenu(unsigned id) { return FindById(kMenus, id); }
const AccelTable* FindAccelTable(unsigned id) { return FindById(kAccelTables, id); }
const DialogTemplate* FindDialog(unsigned id) { return FindById(kDialogs, id); }

const char* FindBitmapPath(unsigned id)
{
    const PathEntry* e = FindById(kBitmaps, id);
    return e ? e->path : nullptr;
}

const char* FindWavePath(unsigned id)
{
    const PathEntry* e = FindById(kWaves, id);
    return e ? e->path : nullptr;
}

const char* const* FindIconPaths(unsigned id, std::size_t& count)
{
    if (id == IDR_MAINFRAME) {
        count = std::size(kMainIconPaths);
        return kMainIconPaths;
    }
    count = 0;
    return nullptr;
}

} // namespace res
