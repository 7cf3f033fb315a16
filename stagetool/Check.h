// The check command's analysis: every problem in a stage file that would surprise its author, by stage and line.
#pragma once

#include "mapdata/MapData.h"
#include "play/ClearRecord.h"
#include "play/ClientSize.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stagetool {

enum class ProblemKind {
    StageCount,         // the game refuses a file whose count lies outside 1 .. 499
    CrOnlyFile,         // no LF anywhere, but CR: the game sees one long line
    LineEnd,            // a line that does not end with CR LF
    SeparatorLine,      // a separator line that is not exactly "E"
    MissingAuthor,      // no "/" line after the separator
    StrayE,             // a 0x45 byte that is not meant as a separator
    MissingClosing,     // the last stage has no closing "E"
    SkippedBytes,       // bytes in rows that take no column
    BoardTooLarge,      // more cells than the game builds
    NoPlayer,
    ManyPlayers,
    WalkOff,            // the walls around the player are not closed
    MoreBoxesThanGoals, // can never be solved
    NoLooseBox,         // cleared by the first key
    WindowTooLarge,     // no window the game can make shows the board
    LargerThanScreen,   // warning: the window is larger than the screen
    NoXsbForm,          // warning: export cannot write the stage as XSB that imports back the same
};

// Warnings are reported but are no problems: the game plays such a stage.
bool IsWarning(ProblemKind kind);

struct CheckOptions {
    ClientSize screen{1920, 1080}; // the screen that windows are compared with
};

struct Problem {
    ProblemKind kind;
    std::int32_t stage; // 1-based; 0 for the whole file
    std::int32_t line;  // 1-based; 0 when the problem has no line
    std::string text;
};

// "stage S line L: text", "file line L: text" or "file: text"; a warning says so before its text.
std::string FormatProblem(const Problem& problem);

// Checks the file loaded in map, in order of stage and line, file-wide problems first.
// Builds boards along the way, so map's board is undefined afterwards.
std::vector<Problem> CheckMap(CMapData& map, const CheckOptions& options = {});

// "WxH" in pixels, each side at least 1.
bool ParseScreen(const std::string& text, ClientSize& screen);

} // namespace stagetool
