// The built-in resources: the shapes of their tables (menus, accelerators, dialog templates with their style bits),
// and their lookup by number: strings, menus, accelerator tables, dialog templates and files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace res {

// Window and control style bits used by the templates and the layer that builds windows from them.
namespace style {
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_BORDER = 0x00800000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_GROUP = 0x00020000u;
constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200u;

constexpr std::uint32_t DS_SETFONT = 0x40u;
constexpr std::uint32_t DS_MODALFRAME = 0x80u;
constexpr std::uint32_t DS_FIXEDSYS = 0x08u;

constexpr std::uint32_t SS_LEFT = 0x00u;
constexpr std::uint32_t SS_ICON = 0x03u;
constexpr std::uint32_t SS_TYPEMASK = 0x1Fu;
constexpr std::uint32_t SS_NOPREFIX = 0x80u;

constexpr std::uint32_t BS_PUSHBUTTON = 0x00u;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x01u;

constexpr std::uint32_t ES_AUTOHSCROLL = 0x80u;
constexpr std::uint32_t ES_NUMBER = 0x2000u;

constexpr std::uint32_t LVS_REPORT = 0x0001u;
constexpr std::uint32_t LVS_ALIGNLEFT = 0x0800u;
} // namespace style

// One menu item; a separator has id 0 and empty text. A drop-down has children and id 0.
struct MenuItem {
    const char* text; // UTF-8; "&" marks the mnemonic, text after "\t" is shown only
    unsigned id;
    const MenuItem* children;
    std::size_t childCount;
};

struct MenuTemplate {
    unsigned id;
    const MenuItem* popups;
    std::size_t popupCount;
};

// Accelerator flag bits.
namespace accel {
constexpr std::uint8_t FVIRTKEY = 0x01;
constexpr std::uint8_t FNOINVERT = 0x02;
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;
constexpr std::uint8_t LAST = 0x80;
} // namespace accel

struct AccelEntry {
    std::uint8_t flags;
    std::uint16_t key; // virtual-key code
    unsigned command;
};

struct AccelTable {
    unsigned id;
    const AccelEntry* entries;
    std::size_t count;
};

// One control of a dialog template; positions and sizes in dialog units.
struct DialogItem {
    const char* className; // "STATIC", "BUTTON", "EDIT", "SysListView32"
    int id;
    const char* text;      // UTF-8
    int iconId;            // resource id shown by an SS_ICON static, else 0
    std::uint32_t style;
    int x, y, cx, cy;
};

struct DialogTemplate {
    unsigned id;
    std::uint32_t style;
    int x, y, cx, cy;
    const char* fontName;
    int pointSize;
    int weight;
    const char* caption; // UTF-8
    const DialogItem* items;
    std::size_t itemCount;
};

struct StringEntry {
    unsigned id;
    const char* text; // UTF-8
};


// nullptr when no resource of that kind has the id.
const char* FindString(unsigned id);
const MenuTemplate* FindMenu(unsigned id);
const AccelTable* FindAccelTable(unsigned id);
const DialogTemplate* FindDialog(unsigned id);

// Qt resource path (":/res/...") of a bitmap or wave resource; nullptr for an unknown id.
const char* FindBitmapPath(unsigned id);
const char* FindWavePath(unsigned id);
// The pictures of an icon, smallest first; count is set to their number (0 for an unknown id).
const char* const* FindIconPaths(unsigned id, std::size_t& count);

} // namespace res
