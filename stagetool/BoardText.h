// The board as the tool prints it, and the reason a stage cannot be built, in words.
#pragma once

#include "mapdata/MapData.h"

#include <cstdint>
#include <string>

namespace stagetool {

// Why the game could not build a stage, in a few words; empty for BuildResult::Built.
std::string BuildRefusalText(BuildResult result);

// The built board in the dump form: the stage line, the author line, then one line per row of
// "kind/shape" cells, and with picture the row in XSB notation beside it. Every line ends with LF.
// index is the 0-based stage the board was built from.
std::string DumpBoard(const CMapData& map, std::int32_t index, bool picture = false);

} // namespace stagetool
