// The manual page and the bash completion of morvo-stages, made from its command table.
#pragma once

#include "stagetool/CommandFrame.h"

#include <string>
#include <vector>

namespace stagetool {

// morvo-stages(1) in roff (man macros).
std::string ManPageText(const std::vector<CommandSpec>& table);

// A bash completion script: commands, each command's options, and files of the kind each operand and option
// value wants (.dat for FILE, .xsb for FILE.xsb and OUT.xsb).
std::string BashCompletionText(const std::vector<CommandSpec>& table);

} // namespace stagetool
