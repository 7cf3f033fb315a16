// The import and export commands: XSB collections in and out of the game's stage file format, written only where
// an output may go.
#include "io/Cp932.h"
#include "io/OutputFile.h"
#include "io/ReadFile.h"
#include "play/ClearRecord.h"
#include "stagetool/Commands.h"
#include "stagetool/MessageText.h"
#include "stagetool/Xsb.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace stagetool {

namespace {

std::string WithExtension(const std::string& path, const char* extension)
{
    return std::filesystem::path(path).replace_extension(extension).string();
}

// "out.dat" part 2 -> "out-2.dat".
std::string PartPath(const std::string& path, std::size_t part)
{
    const std::filesystem::path p(path);
    std::filesystem::path name = p.stem();
    name += "-" + std::to_string(part);
    name += p.extension();
    return (p.parent_path() / name).string();
}

std::string StageCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " stage" : " stages"); }

io::FileIdentity IdentityOf(const io::InputFile& file)
{
    io::FileIdentity identity;
    identity.known = true;
    identity.device = file.Device();
    identity.inode = file.Inode();
    return identity;
}

// The output path: -o, or the input with another extension. False after a message when there is none to take.
bool OutputPath(const CommandArgs& args, const io::InputFile& input, const char* extension, std::string& output)
{
    if (args.Has("-o")) {
        output = args.Value("-o");
        if (output.empty()) {
            args.Fail("-o needs a path (- for standard output)");
            return false;
        }
        return true;
    }
    if (input.IsStream()) {
        args.Fail("the input " + Quoted(args.Operand(0)) + " is a pipe, so there is no name to make the output's "
                  "from; name it with -o");
        return false;
    }
    output = WithExtension(args.Operand(0), extension);
    return true;
}

// Checks path as an output under rules; false after the message that says why it may not be written.
bool OutputAllowed(const CommandArgs& args, const std::string& path, const io::OutputRules& rules,
                   const io::FileIdentity& input)
{
    io::OutputKind kind;
    const std::string shown = "the output " + Quoted(path);
    switch (io::CheckOutput(path, rules, input, kind)) {
    case io::OutputProblem::None: return true;
    case io::OutputProblem::IsInput: args.Fail(shown + " is the input itself; name another with -o"); break;
    case io::OutputProblem::Folder: args.Fail(shown + " is a folder"); break;
    case io::OutputProblem::Special:
        args.Fail(shown + " is neither a file, a FIFO nor a character device; nothing is written there");
        break;
    case io::OutputProblem::Stream: args.Fail(shown + " is a FIFO or a device, and --split writes files only"); break;
    case io::OutputProblem::Symlink:
        args.Fail(shown + " is a symlink; --force replaces the link itself, never what it points to");
        break;
    case io::OutputProblem::ReadOnly: args.Fail(shown + " is read-only; --force replaces it"); break;
    case io::OutputProblem::Exists: args.Fail(shown + " exists; --force replaces it"); break;
    }
    return false;
}

io::OutputRules RulesFor(const CommandArgs& args)
{
    io::OutputRules rules;
    rules.force = args.Has("--force");
    return rules;
}

} // namespace

int ImportCommand(const CommandArgs& args)
{
    const std::string& input = args.Operand(0);
    io::InputFile file;
    if (!args.OpenInput(0, kMaxXsbBytes, file))
        return kExitBadInput;
    std::string output;
    if (!OutputPath(args, file, ".dat", output))
        return kExitBadInput;
    const bool toStdout = output == "-";
    const bool split = args.Has("--split");
    if (toStdout && split)
        return args.Fail("--split writes files; name the first with -o");
    ImportOptions import;
    import.fallbackAuthor = args.Value("--author");
    import.fullWidthE = args.Has("--fullwidth-e");
    std::string authorBytes, reason;
    if (!AuthorBytes(import.fallbackAuthor, import.fullWidthE, authorBytes, reason))
        return args.Fail("--author: " + reason);

    std::string text;
    if (!file.ReadToEnd(text))
        return args.Fail("cannot read " + Quoted(input) + ": " +
                         io::DescribeReadError(file.Error(), file.SystemError(), kMaxXsbBytes));
    XsbCollection collection;
    std::string error;
    if (!ParseXsb(text, collection, error))
        return args.Fail("cannot import " + Quoted(input) + ": " + error);
    text.clear();
    text.shrink_to_fit();
    if (collection.levels.empty())
        return args.Fail("no levels found in " + Quoted(input));
    import.heading = "imported from " + std::filesystem::path(input).filename().string();
    if (args.Has("--credit"))
        import.heading += "; " + args.Value("--credit");
    const ImportResult result = BuildStageFile(collection, import);

    for (const std::string& problem : result.problems)
        args.Err() << kToolName << ": import: " << problem << '\n';
    const std::size_t total = collection.levels.size();
    if (!result.problems.empty() && !args.Has("--skip-bad")) {
        args.Err() << kToolName << ": import: nothing written: " << result.problems.size() << " of " << total
                   << " levels cannot be written (--skip-bad writes the others)\n";
        return kExitProblems;
    }
    if (result.stages.empty()) {
        args.Err() << kToolName << ": import: nothing written: none of the " << total << " levels can be written\n";
        return kExitProblems;
    }
    const std::size_t count = result.stages.size();
    const auto limit = static_cast<std::size_t>(kMaxStageCount);
    if (count > limit && !split) {
        args.Err() << kToolName << ": import: nothing written: " << count << " stages, but the game opens at most "
                   << limit << " stages per file (--split writes several files)\n";
        return kExitProblems;
    }

    const std::size_t parts = (count + limit - 1) / limit;
    std::vector<std::string> paths;
    for (std::size_t part = 0; part < parts; ++part)
        paths.push_back(parts == 1 ? output : PartPath(output, part + 1));
    io::OutputRules rules = RulesFor(args);
    rules.streams = parts == 1; // several parts are written together, which only files can be
    if (!toStdout)
        for (const std::string& path : paths)
            if (!OutputAllowed(args, path, rules, IdentityOf(file)))
                return kExitBadInput;

    if (result.emptyAuthors > 0)
        args.Warn(StageCount(result.emptyAuthors) + " get an empty author name (no Author: line and no --author); "
                  "the game shows the author line with no name");
    if (collection.headerComments > 0 && !args.Has("--credit"))
        args.Warn("the " + std::to_string(collection.headerComments) +
                  (collection.headerComments == 1 ? " comment line" : " comment lines") + " before the first level of " +
                  Quoted(input) + " (a credit, usually) " + (collection.headerComments == 1 ? "is" : "are") +
                  " not carried over; --credit TEXT puts one in the stage file's heading");

    const auto bytesOf = [&](std::size_t part) {
        std::string heading = result.heading;
        if (parts > 1)
            heading += " (part " + std::to_string(part + 1) + " of " + std::to_string(parts) + ")";
        return JoinStageFile(heading, result.stages, part * limit, std::min(limit, count - part * limit));
    };
    if (toStdout) {
        args.Out() << bytesOf(0);
    } else if (!(parts == 1 ? io::WriteOutput(output, bytesOf(0), error)
                            : io::WriteFilesTogether(paths, bytesOf, error))) {
        return args.Fail(EscapeControls(error));
    }
    std::ostream& report = toStdout ? args.Err() : args.Out(); // standard output holds the stage file then
    if (!toStdout)
        for (std::size_t part = 0; part < parts; ++part)
            report << "wrote " << EscapeControls(paths[part]) << ": "
                   << StageCount(std::min(limit, count - part * limit)) << '\n';
    if (!result.problems.empty())
        report << (toStdout ? std::string(kToolName) + ": import: " : std::string()) << "skipped "
               << result.problems.size() << " of " << total << " levels\n";
    return result.problems.empty() ? kExitOk : kExitProblems;
}

int ExportCommand(const CommandArgs& args)
{
    const std::string& input = args.Operand(0);
    io::InputFile file;
    CMapData map;
    if (!args.OpenInput(0, static_cast<std::uint64_t>(CMapData::kMaxFileLength), file) ||
        !args.LoadStageFile(0, file, map))
        return kExitBadInput;
    if (map.GetStageCount() <= 0)
        return args.Fail(Quoted(input) + " holds no stages");
    std::string output;
    if (!OutputPath(args, file, ".xsb", output))
        return kExitBadInput;
    const bool toStdout = output == "-";
    io::OutputRules rules = RulesFor(args);
    rules.keepExisting = true; // an .xsb beside the stage file may be someone's own work
    if (!toStdout && !OutputAllowed(args, output, rules, IdentityOf(file)))
        return kExitBadInput;

    // The heading travels along as comments, so a credit given there stays with the stages.
    const auto* data = map.GetData();
    const auto* separator = std::find(data, data + map.GetLength(), CMapData::kSeparator);
    std::string heading = io::Cp932ToUtf8(reinterpret_cast<const char*>(data), static_cast<std::size_t>(separator - data));
    while (!heading.empty() && (heading.back() == '\n' || heading.back() == '\r' || heading.back() == ' '))
        heading.pop_back();
    if (!heading.empty())
        heading += "\n";
    heading += "exported from " + std::filesystem::path(input).filename().string() + " by " + kToolName;

    std::vector<std::string> problems;
    const std::vector<ExportedStage> stages = ExportStages(map, problems);
    for (const std::string& problem : problems)
        args.Err() << kToolName << ": export: " << problem << '\n';
    if (stages.empty()) {
        args.Err() << kToolName << ": export: nothing written: none of the " << map.GetStageCount()
                   << " stages can be exported\n";
        return kExitProblems;
    }
    const std::string text = WriteXsb(stages, heading);
    if (toStdout) {
        args.Out() << text;
    } else {
        std::string error;
        if (!io::WriteOutput(output, text, error))
            return args.Fail(EscapeControls(error));
        args.Out() << "wrote " << EscapeControls(output) << ": " << StageCount(stages.size()) << '\n';
    }
    return problems.empty() ? kExitOk : kExitProblems;
}

} // namespace stagetool
