// The standard XSB text notation for stages: reading collections, turning them into the game's stage file, and back.
#pragma once

#include "mapdata/MapData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stagetool {

// The longest XSB text import reads.
constexpr std::uint64_t kMaxXsbBytes = std::uint64_t{64} << 20;
// The most memory the rows of all levels may take once run-length counts are expanded, bookkeeping included.
constexpr std::uint64_t kMaxParsedBytes = std::uint64_t{128} << 20;
// A longer run is no stage row, whatever the file says.
constexpr std::int64_t kMaxRunLength = 100000;

// One level of an XSB text, as read.
struct XsbLevel {
    std::int32_t number = 0;       // 1-based, in order of the file
    std::int32_t line = 0;         // line of its first row
    std::string title;             // its title line or "Title:" value, quotes removed; may be empty
    std::string author;            // its own "Author:" value; empty when it has none
    std::vector<std::string> rows; // run-length encoding expanded, "-" and "_" made spaces, trailing blanks cut
    std::string rowProblem;        // why a row could not be read ("line 7: ..."); empty when all were fine
    bool tooLarge = false;         // its rows hold more squares than the game builds; they were not kept
};

struct XsbCollection {
    std::string author;          // an "Author:" line before the first level
    std::vector<XsbLevel> levels;
    std::size_t headerComments = 0; // comment lines with words before the first level (a credit, usually)
};

// Reads XSB text: board rows of # @ + $ * . space - _ with optional run-length counts and "|" between rows;
// ";" comment lines; a plain text line before a level is its title; "Title:" and "Author:" lines after a level
// belong to it, before the first level to the collection. A blank line or any text ends a level; a line that
// starts with "#" but holds characters outside the notation is a row of its level, kept for the report. A row
// keeps the floors written as "-" or "_" at its end; only spaces are cut there.
// Line ends may be LF or CR LF; a UTF-8 byte order mark is skipped. Memory stays within kMaxParsedBytes:
// false, with error naming the limit, for a text whose rows would take more.
bool ParseXsb(const std::string& text, XsbCollection& collection, std::string& error);

struct ImportOptions {
    std::string heading;        // text for the heading line (already saying where the stages came from)
    std::string fallbackAuthor; // for levels with no "Author:" of their own or of the collection (UTF-8)
    bool fullWidthE = false;    // write a capital E in an author name as the full-width Ｅ (CP932 82 64)
};

struct ImportResult {
    std::string heading;               // the heading line in the game's encoding, without its line end
    std::vector<std::string> stages;   // per level that can be written: its "E" line, author line and rows
    std::vector<std::string> problems; // one line per level that cannot be written, naming it
    std::size_t emptyAuthors = 0;      // stages written with an empty author name
};

// Turns a parsed collection into stage blocks of the game's file format, CR LF throughout.
ImportResult BuildStageFile(const XsbCollection& collection, const ImportOptions& options);

// A whole stage file: the heading, stages [first, first + count), and the closing "E".
std::string JoinStageFile(const std::string& heading, const std::vector<std::string>& stages, std::size_t first,
                          std::size_t count);

// Makes a heading line the game can never mistake for a separator: every capital E becomes e, a character
// CP932 cannot hold or whose CP932 bytes include 0x45 becomes "?", and line breaks become spaces.
std::string SafeHeading(const std::string& utf8);

// The author name in the game's encoding. False, with a reason naming the trouble, when it cannot be written
// without a 0x45 byte or at all.
bool AuthorBytes(const std::string& utf8, bool fullWidthE, std::string& cp932, std::string& reason);

// Why a board just built (BuildStageAt answered Built or NoPlayer) cannot be written as XSB that imports back
// to the same board and author; empty when it can. Leading and trailing blanks of an author name are not kept
// by XSB and do not count. checkReports is set when check names the cause as a problem of its own (no player,
// several players, a separator inside the author name).
std::string XsbLoss(const CMapData& map, bool& checkReports);

// One stage of a stage file as XSB: the board the game builds, and the author decoded to UTF-8.
struct ExportedStage {
    std::int32_t number = 0; // 1-based
    std::string author;      // empty when it has none
    std::int32_t width = 0;
    std::vector<std::string> rows; // every row width characters of XSB notation, floor as space
};

// Reads every stage of the loaded file the way the game builds it, in one pass. Stages that XSB cannot carry
// without loss, or that import would refuse, are left out and named in problems. map's board is undefined
// afterwards.
std::vector<ExportedStage> ExportStages(CMapData& map, std::vector<std::string>& problems);

// XSB text of exported stages: the heading as ";" comments (control characters written as \xNN), then for each
// stage a "; N" line, a blank line, the rows, an "Author:" line when it has an author, and a blank line. Lines
// end with LF. Rows are written so that import gives back the very board: a row of floor alone is "-", floor
// that sets the board's width is written "-", and rows above the first wall are joined to it with "|".
std::string WriteXsb(const std::vector<ExportedStage>& stages, const std::string& heading);

} // namespace stagetool
