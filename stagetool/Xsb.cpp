// Reading XSB collections, writing them as the game's stage file (CR LF, CP932 authors), and writing stages back as XSB.
#include "stagetool/Xsb.h"

#include "io/Cp932.h"
#include "stagetool/MessageText.h"

#include <algorithm>
#include <cctype>

namespace stagetool {

namespace {

// What a kept row costs beyond its characters, and what a level costs, in the parse's memory budget.
constexpr std::uint64_t kRowCost = sizeof(std::string);
constexpr std::uint64_t kLevelCost = sizeof(XsbLevel);

bool IsPiece(char ch) { return ch == '#' || ch == '@' || ch == '+' || ch == '$' || ch == '*' || ch == '.'; }
bool IsFloor(char ch) { return ch == ' ' || ch == '-' || ch == '_'; }
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string TrimRight(const std::string& s)
{
    std::size_t end = s.size();
    while (end > 0 && IsBlank(s[end - 1]))
        --end;
    return s.substr(0, end);
}

std::string Trim(const std::string& s)
{
    const std::string right = TrimRight(s);
    std::size_t begin = 0;
    while (begin < right.size() && IsBlank(right[begin]))
        ++begin;
    return right.substr(begin);
}

std::string Unquote(const std::string& s)
{
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
        return Trim(s.substr(1, s.size() - 2));
    return s;
}

std::string Lower(std::string s)
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// One line looked at as board rows, before anything is expanded: a line of huge run-length counts costs no
// memory until it is known to be a row of a level that fits.
struct RowScan {
    bool readable = true;
    std::string reason;      // why not readable
    bool wall = false;       // a "#" anywhere
    bool piece = false;      // any of # @ + $ * .
    bool floorMark = false;  // a "-" or "_"
    std::uint64_t cells = 0; // characters once expanded, all rows of the line together
    std::uint64_t rows = 1;
};

RowScan ScanRow(const std::string& line)
{
    RowScan scan;
    std::int64_t count = 0;
    bool counting = false;
    std::string foreign;
    for (const char ch : line) {
        if (ch >= '0' && ch <= '9') {
            count = std::min<std::int64_t>(count * 10 + (ch - '0'), kMaxRunLength + 1);
            counting = true;
        } else if (ch == '|') {
            if (counting) {
                scan.readable = false;
                scan.reason = "a run-length count before \"|\"";
                return scan;
            }
            ++scan.rows;
        } else if (IsPiece(ch) || IsFloor(ch)) {
            if (counting && (count == 0 || count > kMaxRunLength)) {
                scan.readable = false;
                scan.reason = "a run-length count of " +
                              (count > kMaxRunLength ? "over " + std::to_string(kMaxRunLength) : std::string("0"));
                return scan;
            }
            scan.cells += static_cast<std::uint64_t>(counting ? count : 1);
            scan.wall = scan.wall || ch == '#';
            scan.piece = scan.piece || IsPiece(ch);
            scan.floorMark = scan.floorMark || ch == '-' || ch == '_';
            count = 0;
            counting = false;
        } else if (foreign.find(ch) == std::string::npos) {
            foreign += ch;
        }
    }
    if (!foreign.empty()) {
        scan.readable = false;
        scan.reason = "characters outside the notation:";
        for (const char ch : foreign) {
            const auto byte = static_cast<unsigned char>(ch);
            scan.reason += " \"" + Printable(&byte, 1) + "\"";
        }
    } else if (counting) {
        scan.readable = false;
        scan.reason = "a run-length count with no character after it";
    }
    return scan;
}

// Expands a line ScanRow found readable onto rows. Floors become spaces; spaces written as spaces at the end of
// a row are cut, floors written as "-" or "_" are kept, since they may set the board's width.
void ExpandRow(const std::string& line, std::vector<std::string>& rows)
{
    rows.emplace_back();
    std::size_t keep = 0;
    std::int64_t count = 0;
    bool counting = false;
    for (const char ch : line) {
        if (ch >= '0' && ch <= '9') {
            count = count * 10 + (ch - '0');
            counting = true;
        } else if (ch == '|') {
            rows.back().resize(keep);
            rows.emplace_back();
            keep = 0;
        } else {
            rows.back().append(counting ? static_cast<std::size_t>(count) : 1, IsFloor(ch) ? ' ' : ch);
            if (ch != ' ')
                keep = rows.back().size();
            count = 0;
            counting = false;
        }
    }
    rows.back().resize(keep);
}

// "Key: value" for the keys the notation knows; false for any other line.
bool SplitKey(const std::string& line, std::string& key, std::string& value)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    key = Lower(Trim(line.substr(0, colon)));
    if (key != "title" && key != "author" && key != "comment" && key != "comment-end")
        return false;
    value = Trim(line.substr(colon + 1));
    return true;
}

std::string LevelName(const XsbLevel& level)
{
    std::string name = "level " + std::to_string(level.number);
    if (!level.title.empty())
        name += " " + Quoted(level.title);
    return name + " (line " + std::to_string(level.line) + ")";
}

std::uint64_t RowsCost(const std::vector<std::string>& rows)
{
    std::uint64_t cost = 0;
    for (const std::string& row : rows)
        cost += row.size() + kRowCost;
    return cost;
}

} // namespace

bool ParseXsb(const std::string& text, XsbCollection& collection, std::string& error)
{
    collection = XsbCollection();
    std::string pendingTitle;
    bool inLevel = false;
    bool inComment = false;
    std::uint64_t used = 0;        // the budget spent on kept rows and levels
    std::uint64_t levelCells = 0;  // squares of the current level's rows
    std::int32_t lineNo = 0;
    std::size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    const auto spend = [&](std::uint64_t bytes) {
        used += bytes;
        if (used <= kMaxParsedBytes)
            return true;
        error = "its levels' rows take more than " + std::to_string(kMaxParsedBytes) +
                " bytes once expanded, the limit of one import; split the file";
        return false;
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        std::string key, value;
        const std::string trimmed = Trim(line);
        if (inComment) {
            if (SplitKey(trimmed, key, value) && key == "comment-end")
                inComment = false;
            continue;
        }
        if (trimmed.empty() || trimmed[0] == ';') {
            // A credit has words; "; 1" before the first level only numbers it.
            if (collection.levels.empty() && std::any_of(trimmed.begin(), trimmed.end(), [](char ch) {
                    return std::isalpha(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0x80;
                }))
                ++collection.headerComments;
            inLevel = false;
            continue;
        }
        const std::string row = TrimRight(line);
        const RowScan scan = ScanRow(row);
        if ((scan.readable && (scan.wall || (inLevel && (scan.piece || scan.floorMark)))) ||
            (!scan.readable && trimmed[0] == '#')) {
            if (!inLevel) {
                if (!spend(kLevelCost + pendingTitle.size()))
                    return false;
                XsbLevel level;
                level.number = static_cast<std::int32_t>(collection.levels.size()) + 1;
                level.line = lineNo;
                level.title = pendingTitle;
                pendingTitle.clear();
                collection.levels.push_back(std::move(level));
                inLevel = true;
                levelCells = 0;
            }
            XsbLevel& level = collection.levels.back();
            if (level.tooLarge)
                continue;
            levelCells += scan.readable ? scan.cells : row.size();
            if (levelCells > static_cast<std::uint64_t>(CMapData::kMaxCellCount)) {
                // No board this large can be built, so its rows are not worth their memory.
                used -= RowsCost(level.rows);
                level.rows.clear();
                level.rows.shrink_to_fit();
                level.tooLarge = true;
                continue;
            }
            if (scan.readable) {
                if (!spend(scan.cells + scan.rows * kRowCost))
                    return false;
                ExpandRow(row, level.rows);
            } else {
                if (!spend(row.size() + kRowCost))
                    return false;
                if (level.rowProblem.empty())
                    level.rowProblem = "line " + std::to_string(lineNo) + ": " + scan.reason;
                level.rows.push_back(row);
            }
            continue;
        }
        inLevel = false;
        if (SplitKey(trimmed, key, value)) {
            if (key == "comment") {
                inComment = value.empty(); // a bare "Comment:" opens a block up to "Comment-End:"
            } else if (key == "author") {
                (collection.levels.empty() ? collection.author : collection.levels.back().author) = value;
            } else if (key == "title" && !collection.levels.empty()) {
                collection.levels.back().title = Unquote(value);
            }
            continue;
        }
        pendingTitle = Unquote(trimmed);
    }
    return true;
}

std::string SafeHeading(const std::string& utf8)
{
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, utf8.size() - i);
        const std::string ch = utf8.substr(i, length);
        i += length;
        if (ch == "E") {
            out += 'e';
        } else if (ch == "\r" || ch == "\n") {
            out += ' ';
        } else if (lead < 0x20 || lead == 0x7F) {
            out += '?'; // a control character has no place in a line the game's files keep as text
        } else if (lead < 0x80) {
            out += ch;
        } else {
            std::string bytes, bad;
            out += io::Utf8ToCp932(ch, bytes, bad) && bytes.find('E') == std::string::npos ? bytes : "?";
        }
    }
    return out;
}

bool AuthorBytes(const std::string& utf8, bool fullWidthE, std::string& cp932, std::string& reason)
{
    std::string text;
    for (const char ch : utf8)
        text += fullWidthE && ch == 'E' ? std::string("\xEF\xBC\xA5") : std::string(1, ch); // U+FF25
    std::string bad;
    if (!io::Utf8ToCp932(text, cp932, bad)) {
        reason = "the author name " + Quoted(utf8) + " holds " + Quoted(bad) +
                 ", which the game's character set (CP932) lacks";
        return false;
    }
    if (std::any_of(cp932.begin(), cp932.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0x7F;
        })) {
        reason = "the author name " + Quoted(utf8) + " holds a control character";
        return false;
    }
    if (cp932.find('E') != std::string::npos) {
        reason = "the author name " + Quoted(utf8) +
                 " holds the byte 0x45 in the game's encoding, which the game reads as a stage separator";
        if (utf8.find('E') != std::string::npos)
            reason += " (--fullwidth-e writes each capital E as the full-width \xEF\xBC\xA5)";
        return false;
    }
    return true;
}

ImportResult BuildStageFile(const XsbCollection& collection, const ImportOptions& options)
{
    ImportResult result;
    result.heading = SafeHeading(options.heading);
    for (const XsbLevel& level : collection.levels) {
        std::vector<std::string> why;
        if (!level.rowProblem.empty())
            why.push_back(level.rowProblem);
        std::size_t players = 0;
        std::size_t width = 0;
        for (const std::string& row : level.rows) {
            players += static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](char ch) { return ch == '@' || ch == '+'; }));
            width = std::max(width, row.size());
        }
        if (level.rowProblem.empty() && !level.tooLarge && players == 0)
            why.emplace_back("no player (\"@\" or \"+\")");
        else if (level.rowProblem.empty() && players > 1)
            why.push_back(std::to_string(players) + " players; the game moves only one");
        if (level.tooLarge ||
            static_cast<std::int64_t>(width) * static_cast<std::int64_t>(level.rows.size()) > CMapData::kMaxCellCount)
            why.push_back("the board is larger than the game builds (" + std::to_string(CMapData::kMaxCellCount) + " cells)");
        const std::string& author = !level.author.empty()       ? level.author
                                    : !collection.author.empty() ? collection.author
                                                                 : options.fallbackAuthor;
        std::string authorBytes, reason;
        if (!AuthorBytes(author, options.fullWidthE, authorBytes, reason))
            why.push_back(reason);
        if (!why.empty()) {
            std::string line = LevelName(level) + ":";
            for (std::size_t i = 0; i < why.size(); ++i)
                line += (i == 0 ? " " : "; ") + why[i];
            result.problems.push_back(line);
            continue;
        }
        if (authorBytes.empty())
            ++result.emptyAuthors;
        std::string bytes = "E\r\n/" + authorBytes + "\r\n";
        for (const std::string& row : level.rows) {
            for (const char ch : row) {
                switch (ch) {
                case '@': bytes += 'P'; break;
                case '+': bytes += 'Q'; break;
                case '$': bytes += '+'; break;
                default: bytes += ch; break; // # * . and space are the same in both notations
                }
            }
            bytes += "\r\n";
        }
        result.stages.push_back(std::move(bytes));
    }
    return result;
}

std::string JoinStageFile(const std::string& heading, const std::vector<std::string>& stages, std::size_t first,
                          std::size_t count)
{
    std::string bytes = heading + "\r\n";
    for (std::size_t i = first; i < first + count && i < stages.size(); ++i)
        bytes += stages[i];
    return bytes + "E\r\n";
}

std::string XsbLoss(const CMapData& map, bool& checkReports)
{
    checkReports = false;
    std::int32_t players = 0, walls = 0;
    for (std::int32_t i = 0; i < map.GetCellCount(); ++i) {
        const CellKind kind = map.GetCells()[i].kind;
        players += kind == CellKind::Player || kind == CellKind::PlayerOnGoal;
        walls += kind == CellKind::Wall;
    }
    if (players != 1) {
        checkReports = true;
        return players == 0 ? "no player (\"P\" or \"Q\"), which import refuses"
                            : std::to_string(players) + " players, which import refuses";
    }
    if (walls == 0)
        return "no wall on the board, and XSB readers find a level by its walls";
    std::string author = map.GetAuthor();
    if (!author.empty() && author.back() == '\r')
        author.pop_back();
    for (const char ch : author) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F)
            return "the author name holds a control character (" + Printable(&b, 1) + "), which XSB cannot carry";
    }
    // The game reads the name up to its line end, across a separator inside it; import refuses that byte.
    if (author.find(static_cast<char>(CMapData::kSeparator)) != std::string::npos) {
        checkReports = true; // as a stray "E"
        return "the author name holds the byte 0x45, a separator, which import refuses";
    }
    if (io::Cp932ToUtf8(author).find("\xEF\xBF\xBD") != std::string::npos) // U+FFFD: no CP932 character
        return "the author name " + Quoted(Printable(reinterpret_cast<const unsigned char*>(author.data()), author.size())) +
               " holds bytes that are no CP932 text";
    return {};
}

std::vector<ExportedStage> ExportStages(CMapData& map, std::vector<std::string>& problems)
{
    static const char kXsbChar[] = {' ', '.', '@', '+', '$', '*', '#'}; // by CellKind
    std::vector<ExportedStage> stages;
    const std::vector<std::int32_t> positions = map.LocateStages();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::string name = "stage " + std::to_string(i + 1);
        const BuildResult built = map.BuildStageAt(positions[i]);
        if (built == BuildResult::NoAuthorLine) {
            problems.push_back(name + ": no author line (no \"/\" 3 bytes after its \"E\"); the game cannot open it");
            continue;
        }
        if (built == BuildResult::TooLarge) {
            problems.push_back(name + ": the board has more than " + std::to_string(CMapData::kMaxCellCount) + " cells");
            continue;
        }
        bool checkReports = false;
        const std::string loss = XsbLoss(map, checkReports);
        if (!loss.empty()) {
            problems.push_back(name + ": " + loss + "; left out");
            continue;
        }
        ExportedStage stage;
        stage.number = static_cast<std::int32_t>(i) + 1;
        std::string author = map.GetAuthor();
        if (!author.empty() && author.back() == '\r')
            author.pop_back();
        stage.author = io::Cp932ToUtf8(author);
        stage.width = map.GetWidth();
        const Cell* cells = map.GetCells();
        const auto width = static_cast<std::size_t>(map.GetWidth());
        stage.rows.reserve(static_cast<std::size_t>(map.GetHeight()));
        for (std::size_t r = 0; r < static_cast<std::size_t>(map.GetHeight()); ++r) {
            std::string row(width, ' ');
            for (std::size_t c = 0; c < width; ++c) {
                const auto kind = static_cast<std::size_t>(cells[r * width + c].kind);
                row[c] = kind < sizeof kXsbChar ? kXsbChar[kind] : ' ';
            }
            stage.rows.push_back(std::move(row));
        }
        stages.push_back(std::move(stage));
    }
    return stages;
}

std::string WriteXsb(const std::vector<ExportedStage>& stages, const std::string& heading)
{
    std::string text;
    std::size_t start = 0;
    while (start < heading.size()) {
        std::size_t end = heading.find('\n', start);
        if (end == std::string::npos)
            end = heading.size();
        std::string line = heading.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += "; " + EscapeControls(TrimRight(line)) + "\n";
        start = end + 1;
    }
    if (!text.empty())
        text += "\n";
    for (const ExportedStage& stage : stages) {
        text += "; " + std::to_string(stage.number) + "\n\n";
        std::vector<std::string> rows;
        rows.reserve(stage.rows.size());
        std::size_t longest = 0;
        for (const std::string& row : stage.rows) {
            std::size_t end = row.find_last_not_of(' ');
            rows.push_back(row.substr(0, end == std::string::npos ? 0 : end + 1));
            longest = std::max(longest, rows.back().size());
        }
        // Floor at the right of every row still counts in the board's width: say it with "-" on one row.
        const auto width = static_cast<std::size_t>(std::max(stage.width, 0));
        if (longest < width && !rows.empty()) {
            std::string& row = *std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.size() == longest; });
            row.append(width - longest, '-');
        }
        std::size_t firstWall = 0;
        while (firstWall < rows.size() && rows[firstWall].find('#') == std::string::npos)
            ++firstWall;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            text += rows[r].empty() ? std::string("-") : rows[r]; // an empty line would end the level
            // Rows above the first wall travel on the wall's line, where a reader sees the level begin.
            text += r < firstWall && firstWall < rows.size() ? "|" : "\n";
        }
        if (!stage.author.empty())
            text += "Author: " + stage.author + "\n";
        text += "\n";
    }
    return text;
}

} // namespace stagetool
