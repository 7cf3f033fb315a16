// The count, dump and play commands: what the game counts, builds and does with a sequence of moves.
#include "mapdata/MoveLetters.h"
#include "stagetool/BoardText.h"
#include "stagetool/Commands.h"

#include <ostream>
#include <vector>

namespace stagetool {

namespace {

// Builds stage index; false after "stage N cannot be built: why" on standard error.
bool Build(const CommandArgs& args, CMapData& map, std::int32_t index)
{
    const BuildResult result = map.BuildStageResult(index);
    if (result == BuildResult::Built)
        return true;
    args.Fail("stage " + std::to_string(index + 1) + " cannot be built: " + BuildRefusalText(result));
    return false;
}

} // namespace

int CountCommand(const CommandArgs& args)
{
    CMapData map;
    if (!args.LoadStageFile(0, map))
        return kExitBadInput;
    args.Out() << "stages " << map.GetStageCount() << '\n';
    return kExitOk;
}

int DumpCommand(const CommandArgs& args)
{
    CMapData map;
    std::int32_t index = 0;
    if (!args.LoadStageFile(0, map) || !args.StageIndex(1, map, index) || !Build(args, map, index))
        return kExitBadInput;
    args.Out() << DumpBoard(map, index, args.Has("--picture"));
    return kExitOk;
}

int PlayCommand(const CommandArgs& args)
{
    CMapData map;
    std::int32_t index = 0;
    std::vector<Direction> moves;
    std::string error;
    if (!args.LoadStageFile(0, map) || !args.StageIndex(1, map, index))
        return kExitBadInput;
    // Every letter is checked before any move is printed, so a bad string prints nothing but its error.
    if (!ParseMoves(args.Operand(2), moves, error))
        return args.Fail(error);
    if (!Build(args, map, index))
        return kExitBadInput;
    const std::string& letters = args.Operand(2);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveResult result = map.MovePlayer(moves[i]);
        args.Out() << "move " << letters[i] << " result " << static_cast<int>(result) << '\n';
    }
    args.Out() << DumpBoard(map, index) << (map.IsSolved() ? "solved" : "not solved") << '\n';
    return kExitOk;
}

} // namespace stagetool
