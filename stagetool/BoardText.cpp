// Dump form of a built board, and the words for a refused build.
#include "stagetool/BoardText.h"

#include "stagetool/MessageText.h"

namespace stagetool {

std::string BuildRefusalText(BuildResult result)
{
    switch (result) {
    case BuildResult::Built: return {};
    case BuildResult::NoSuchStage: return "the file has no such stage";
    case BuildResult::NoAuthorLine:
        return "no author line (no \"/\" 3 bytes after its \"E\"); the game stops with an author error";
    case BuildResult::TooLarge: return "the board has more than " + std::to_string(CMapData::kMaxCellCount) + " cells";
    case BuildResult::NoPlayer: return "no player (\"P\" or \"Q\") on the board";
    }
    return "unknown reason";
}

std::string DumpBoard(const CMapData& map, std::int32_t index, bool picture)
{
    static const char kXsbChar[] = {'-', '.', '@', '+', '$', '*', '#'}; // by CellKind; floor shown as "-"
    std::string text = "stage " + std::to_string(index + 1) + " width " + std::to_string(map.GetWidth()) + " height " +
                       std::to_string(map.GetHeight()) + " cells " + std::to_string(map.GetCellCount()) + " player " +
                       std::to_string(map.GetPlayerPos()) + " facing " +
                       std::to_string(static_cast<int>(map.GetFacing())) + " step " +
                       std::to_string(static_cast<int>(map.GetStep())) + "\n";
    text += "author " + HexBytes(map.GetAuthor()) + "\n";
    const Cell* cells = map.GetCells();
    const std::int32_t width = map.GetWidth();
    // A built board always has width * height == cell count; the guard keeps a bad board from being read past.
    if (width <= 0 || static_cast<std::int64_t>(width) * map.GetHeight() != map.GetCellCount())
        return text;
    for (std::int32_t r = 0; r < map.GetHeight(); ++r) {
        std::string xsb;
        for (std::int32_t c = 0; c < width; ++c) {
            const Cell& cell = cells[static_cast<std::size_t>(r) * width + c];
            if (c)
                text += ' ';
            text += std::to_string(static_cast<int>(cell.kind));
            text += '/';
            text += std::to_string(static_cast<int>(cell.shape));
            const auto kind = static_cast<std::size_t>(cell.kind);
            xsb += kind < sizeof kXsbChar ? kXsbChar[kind] : '?';
        }
        if (picture)
            text += "   " + xsb;
        text += '\n';
    }
    return text;
}

} // namespace stagetool
