// Handlers of the morvo-stages commands, one per row of the command table.
#pragma once

#include "stagetool/CommandFrame.h"

namespace stagetool {

int CountCommand(const CommandArgs& args);  // FILE
int DumpCommand(const CommandArgs& args);   // FILE STAGE [--picture]
int PlayCommand(const CommandArgs& args);   // FILE STAGE MOVES
int CheckCommand(const CommandArgs& args);  // FILE [--solve ...] [--screen WxH]
int SolveCommand(const CommandArgs& args);  // FILE STAGE [--time-limit S] [--memory-limit MB]
int ImportCommand(const CommandArgs& args); // FILE.xsb [-o OUT.dat] [--author NAME] [--credit TEXT] [...]
int ExportCommand(const CommandArgs& args); // FILE [-o OUT.xsb] [--force]

} // namespace stagetool
