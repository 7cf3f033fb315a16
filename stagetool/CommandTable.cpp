// The command table of morvo-stages: every command's operands, options and help text in one place, read by the
// dispatcher, --help, the manual page and the shell completion alike.
#include "stagetool/Commands.h"

namespace stagetool {

namespace {

const OptionSpec kTimeLimit{"--time-limit", "S", "give up after S seconds (default 10; 0 for no limit)"};
const OptionSpec kMemoryLimit{"--memory-limit", "MB", "give up past MB megabytes of search (default 512)"};
const OptionSpec kForce{"--force", nullptr,
                        "replace an existing or read-only output file, or a symlink (the link itself)"};

} // namespace

const std::vector<CommandSpec>& CommandTable()
{
    static const std::vector<CommandSpec> table = {
        {"count", "FILE", 1, "print the stage count as the game computes it",
         "Prints \"stages N\": the number of capital E bytes in FILE less one, exactly as the game counts them, "
         "-1 and 0 included. The game opens a file of 1 to 499 stages.",
         {},
         &CountCommand},
        {"dump", "FILE STAGE", 2, "print the board the game builds for a stage",
         "Prints the stage line (width, height, cells, player square, facing, step), the author's bytes in "
         "hexadecimal, and one line per row of kind/shape numbers: kinds 0 floor, 1 goal, 2 player, 3 player on a "
         "goal, 4 box, 5 box on a goal, 6 wall; shapes 0 to 7 say how a wall joins its neighbours.",
         {{"--picture", nullptr, "show each row in XSB notation beside its numbers (floor as -)"}},
         &DumpCommand},
        {"play", "FILE STAGE MOVES", 3, "apply moves (u d l r) and tell whether the stage is solved",
         "Builds the stage and makes the moves in MOVES (u, d, l, r in either case) through the game's own rules, "
         "printing each move's result (1 moved, 2 blocked), the board as dump shows it, and \"solved\" or \"not "
         "solved\". A bad letter is refused before any move is made.",
         {},
         &PlayCommand},
        {"check", "FILE", 1, "report every problem in the file by stage and line",
         "Reports each problem that would surprise a player, as \"stage S line L: ...\": a stage count the game "
         "refuses, line ends other than CR LF, separators that are not alone on their line, stray capital E bytes "
         "(which the game takes as separators), missing author lines, characters the game skips, boards too large, "
         "without a player, with several players, with a way off the board, with more boxes than goals or no loose "
         "box. Warnings, which do not count as problems, name stages whose window is larger than the screen and "
         "boards that export cannot write as XSB. Exit status 0 when no problem was found, 1 when some were.",
         {{"--solve", nullptr, "also run the solver on every stage; a stage proven unsolvable is a problem"},
          kTimeLimit,
          kMemoryLimit,
          {"--screen", "WxH", "warn about windows larger than a W x H pixel screen (default 1920x1080)"}},
         &CheckCommand},
        {"solve", "FILE STAGE", 2, "find a solution (u d l r, pushes in capitals) or prove none",
         "Searches for a solution of the stage and prints \"solution: MOVES\" with pushes in capitals and its move "
         "and push counts, or \"unsolvable\" when no sequence of moves clears it, or \"gave up\" at a limit. Exit "
         "status 0 solved, 1 unsolvable, 3 gave up.",
         {kTimeLimit, kMemoryLimit},
         &SolveCommand},
        {"import", "FILE.xsb", 1, "convert XSB levels into a stage file (CR LF, CP932)",
         "Reads the standard XSB notation (run-length rows, ; comments, titles, Author: lines) and writes a stage "
         "file the game opens: CR LF line ends, author names in CP932. An author name holding a capital E is "
         "refused, since the game reads that byte as a separator. A level that cannot be written is named and "
         "nothing is written, unless --skip-bad. More than 499 stages are refused unless --split, which writes "
         "OUT-1.dat, OUT-2.dat and so on, all of them or none. The output (FILE with .dat by default) is written "
         "whole or not at all and keeps the mode of the file it replaces; - is standard output, and a FIFO or "
         "character device is written into as it is. The input is never overwritten, however its path is spelled. "
         "Warns when stages get an empty author name and when the comment lines before the first level (a credit, "
         "usually) are left behind.",
         {{"-o", "OUT.dat", "write to OUT.dat (- for standard output)"},
          {"--author", "NAME", "author for levels with no Author: line of their own or of the file"},
          {"--credit", "TEXT", "add TEXT to the stage file's heading"},
          {"--skip-bad", nullptr, "write the levels that can be written and name the others"},
          {"--fullwidth-e", nullptr, "write a capital E in an author name as the full-width letter"},
          {"--split", nullptr, "write more than 499 stages as several files of at most 499"},
          kForce},
         &ImportCommand},
        {"export", "FILE", 1, "write a stage file's stages as XSB",
         "Writes the boards the game builds as XSB, each after a \"; N\" comment and followed by its Author: line, "
         "with the file's heading as comments (control characters there written as \\xNN). Importing the result "
         "gives back the same boards. A stage that XSB cannot carry that way (no wall, no player or several, an "
         "author name with control characters or bytes that are no CP932 text) is named and left out; leading and "
         "trailing blanks of author names are not kept. The output (FILE with .xsb by default) is not overwritten "
         "unless --force; - is standard output. Nothing is written when no stage can be exported.",
         {{"-o", "OUT.xsb", "write to OUT.xsb (- for standard output)"}, kForce},
         &ExportCommand},
    };
    return table;
}

} // namespace stagetool
