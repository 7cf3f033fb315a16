// The command line of morvo: options, Qt's pass-through options, the one stage file, help and version texts.
#include "app/CommandLine.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "res/Version.h"

namespace {

struct QtOption {
    std::string_view name; // single-dash form; Qt takes the double-dash form too
    bool takesValue;
};

// QGuiApplication's and QApplication's documented options. They are not ours to check, only to step over so
// that their values are not taken for the stage file.
constexpr std::array<QtOption, 14> kQtOptions{{
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-display", true},
    {"-geometry", true},
    {"-reverse", false},
    {"-widgetcount", false},
}};

// Looks an argument up among Qt's options ("-style fusion", "-style=fusion", "--style fusion").
const QtOption* FindQtOption(std::string_view arg, bool& valueAttached)
{
    if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-')
        arg.remove_prefix(1);
    const std::size_t eq = arg.find('=');
    valueAttached = eq != std::string_view::npos;
    const std::string_view name = arg.substr(0, eq);
    for (const QtOption& option : kQtOptions) {
        if (option.name == name && (option.takesValue || !valueAttached))
            return &option;
    }
    return nullptr;
}

// An argument as it may be shown on one terminal line: control bytes become '?'.
std::string Printable(std::string_view arg)
{
    std::string shown(arg);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return shown;
}

CommandLine Refusal(const std::string& why)
{
    CommandLine result;
    result.action = CommandLine::Refuse;
    result.error = "morvo: " + why + " (try 'morvo --help')";
    return result;
}

// The dialog answers with an absolute path; so does the command line, without resolving links.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    bool haveFile = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            // The first of help and version decides; any refusal wins over both.
            if (arg == "--help" || arg == "-h") {
                if (result.action == CommandLine::Play)
                    result.action = CommandLine::Help;
                continue;
            }
            if (arg == "--version") {
                if (result.action == CommandLine::Play)
                    result.action = CommandLine::Version;
                continue;
            }
            bool valueAttached = false;
            if (const QtOption* option = FindQtOption(arg, valueAttached)) {
                if (option->takesValue && !valueAttached && ++i >= argc)
                    return Refusal("option '" + Printable(arg) + "' needs a value");
                continue;
            }
            return Refusal("unknown option '" + Printable(arg) + "'");
        }
        if (arg.empty())
            return Refusal("the stage file name is empty");
        if (haveFile)
            return Refusal("only one stage file can be opened, and '" + Printable(arg) + "' is a second");
        haveFile = true;
        result.file = Absolute(std::string(arg));
    }
    if (result.action != CommandLine::Play)
        result.file.clear();
    return result;
}

std::string HelpText()
{
    return "Usage: morvo [OPTION]... [FILE]\n"
           "Morvo's work: push every treasure chest onto a goal square.\n"
           "\n"
           "FILE is a stage file (.dat); the game opens it at once, as File > 開く (Open) does,\n"
           "and starts on stage 1. Without FILE the game starts on its title screen.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "Qt's own options (-platform, -style, -display, ...) are passed to Qt.\n"
           "Keys: arrows walk and push, Esc restarts the stage, Insert / Delete go to the next /\n"
           "previous stage, Enter goes on after a clear. See morvo(6).\n";
}

int ReportCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    switch (commandLine.action) {
    case CommandLine::Help:
        out << HelpText();
        return out.flush() ? 0 : 1;
    case CommandLine::Version:
        out << "morvo " MORVO_VERSION "\n";
        return out.flush() ? 0 : 1;
    case CommandLine::Refuse:
        err << commandLine.error << '\n';
        return 2;
    case CommandLine::Play:
        break;
    }
    return 0;
}
