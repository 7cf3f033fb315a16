// Roff and bash text from the command table: every command, operand and option the dispatcher knows, no other.
#include "stagetool/ToolDocs.h"

#include "res/Version.h"

namespace stagetool {

namespace {

// Text for a roff line: backslashes as \e, and a line never starts with a control character.
std::string Roff(const std::string& text)
{
    std::string out;
    for (const char ch : text)
        out += ch == '\\' ? std::string("\\e") : std::string(1, ch);
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// An option name in roff: every hyphen a minus sign, so that it can be searched for and copied.
std::string RoffOption(const std::string& name)
{
    std::string out;
    for (const char ch : name)
        out += ch == '-' ? std::string("\\-") : std::string(1, ch);
    return out;
}

std::string Words(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

} // namespace

std::string ManPageText(const std::vector<CommandSpec>& table)
{
    std::string page;
    page += ".\\\" morvo-stages(1), generated from the tool's command table; edit stagetool/CommandTable.cpp instead.\n";
    page += std::string(".TH MORVO\\-STAGES 1 \"\" \"morvo-stages ") + MORVO_VERSION + "\" \"Morvo's work\"\n";
    page += ".SH NAME\nmorvo\\-stages \\- count, check, play, solve and convert the stage files of Morvo's work\n";
    page += ".SH SYNOPSIS\n";
    for (const CommandSpec& command : table)
        page += ".B morvo\\-stages " + std::string(command.name) + "\n.I " + command.operands + "\n" +
                (command.options.empty() ? "" : ".RI [ options ]\n") + ".br\n";
    page += ".B morvo\\-stages\n.I COMMAND\n.B \\-\\-help\n.br\n.B morvo\\-stages \\-\\-help | \\-\\-version\n";
    page += ".SH DESCRIPTION\n"
            "A stage file (.dat) holds the stages of Morvo's work: a heading, then per stage a line \"E\", a line "
            "\"/\" with the author's name in CP932, and the rows of the board, all with CR LF line ends, and a "
            "closing \"E\". Every capital E byte in the file separates stages.\n"
            ".B morvo\\-stages\n"
            "builds every board with the game's own model, so it shows exactly what the game will build; it "
            "counts, dumps, plays, checks and solves stages, and converts stage files from and to the XSB notation "
            "that most box-pushing programs read.\n";
    page += ".PP\n" + Roff(GeneralNotes().substr(0, GeneralNotes().find("Exit status:"))) + "\n";
    page += ".SH COMMANDS\n";
    for (const CommandSpec& command : table) {
        page += ".SS \"" + std::string(command.name) + " " + command.operands + "\"\n";
        page += Roff(std::string(command.summary) + ".") + "\n.PP\n" + Roff(command.description) + "\n";
        for (const OptionSpec& option : command.options) {
            page += ".TP\n.B " + RoffOption(option.name) + (option.value ? std::string(" \"\" ") + option.value : "") +
                    "\n" + Roff(option.help) + "\n";
        }
        page += ".TP\n.B \\-\\-help\nprint this command's help and exit\n";
    }
    page += ".SH EXIT STATUS\n.TP\n.B 0\ndone, and nothing wrong found\n"
            ".TP\n.B 1\nthe command found problems in the file (check, import, export), or solve proved the stage "
            "unsolvable\n"
            ".TP\n.B 2\na wrong command line, an input that cannot be read, an output that is refused or cannot be "
            "written (standard output included)\n"
            ".TP\n.B 3\nsolve gave up at its time or memory limit\n";
    page += ".SH EXAMPLES\n.nf\n"
            "morvo\\-stages check stages.dat \\-\\-screen 1280x1024\n"
            "morvo\\-stages dump stages.dat 3 \\-\\-picture\n"
            "morvo\\-stages import levels.xsb \\-o levels.dat \\-\\-author \"A. Author\"\n"
            "morvo\\-stages export stages.dat \\-o \\- | less\n"
            "morvo\\-stages play stages.dat 1 \"$(morvo\\-stages solve stages.dat 1 | sed \\-n 's/^solution: //p')\"\n"
            ".fi\n";
    page += ".SH SEE ALSO\n.BR morvo (6)\n";
    return page;
}

std::string BashCompletionText(const std::vector<CommandSpec>& table)
{
    std::vector<std::string> names;
    for (const CommandSpec& command : table)
        names.push_back(command.name);
    names.push_back("--help");
    names.push_back("--version");

    std::string script = "# bash completion for morvo-stages, generated from the tool's command table.\n";
    script += "_morvo_stages_files()\n{\n"
              "    case $1 in\n"
              "    FILE | *.dat) COMPREPLY=($(compgen -f -X '!*.dat' -- \"$cur\") $(compgen -d -- \"$cur\")) ;;\n"
              "    *.xsb) COMPREPLY=($(compgen -f -X '!*.xsb' -- \"$cur\") $(compgen -d -- \"$cur\")) ;;\n"
              "    *) COMPREPLY=() ;;\n"
              "    esac\n}\n\n";
    script += "_morvo_stages()\n{\n"
              "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
              "    if ((COMP_CWORD == 1)); then\n"
              "        COMPREPLY=($(compgen -W '" + Words(names) + "' -- \"$cur\"))\n"
              "        return 0\n"
              "    fi\n"
              "    local options valued operands\n"
              "    case ${COMP_WORDS[1]} in\n";
    for (const CommandSpec& command : table) {
        std::vector<std::string> options, valued;
        for (const OptionSpec& option : command.options) {
            options.push_back(option.name);
            if (option.value)
                valued.push_back(std::string(option.name) + ":" + option.value);
        }
        options.push_back("--help");
        script += "    " + std::string(command.name) + ") options='" + Words(options) + "' valued='" + Words(valued) +
                  "' operands='" + command.operands + "' ;;\n";
    }
    script += "    *) return 0 ;;\n"
              "    esac\n"
              "    local pair\n"
              "    for pair in $valued; do\n"
              "        if [[ $prev == \"${pair%%:*}\" ]]; then\n"
              "            _morvo_stages_files \"${pair#*:}\"\n"
              "            return 0\n"
              "        fi\n"
              "    done\n"
              "    if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "        return 0\n"
              "    fi\n"
              "    # Which operand this word is: the words before it, less options and their values.\n"
              "    local i n=0 word skip=\n"
              "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
              "        word=${COMP_WORDS[i]}\n"
              "        if [[ -n $skip ]]; then\n"
              "            skip=\n"
              "        elif [[ $word == -?* ]]; then\n"
              "            for pair in $valued; do\n"
              "                if [[ $word == \"${pair%%:*}\" ]]; then skip=1; fi\n"
              "            done\n"
              "        else\n"
              "            ((n++))\n"
              "        fi\n"
              "    done\n"
              "    local kinds=($operands)\n"
              "    _morvo_stages_files \"${kinds[n]}\"\n"
              "}\n\n"
              "complete -o filenames -F _morvo_stages morvo-stages\n";
    return script;
}

} // namespace stagetool
