// The export-then-import property: every stage that export writes comes back from import as the very board the
// game built, with the same author. Shared by the tool tests and the round-trip fuzz target.
#pragma once

#include "io/Cp932.h"
#include "mapdata/MapData.h"
#include "stagetool/Xsb.h"

#include <string>
#include <vector>

namespace stagetooltest {

// The comparison form of an author line: a trailing CR is dropped before the CP932 to UTF-8
// conversion, then spaces and tabs are cut from both ends. For example, "  Me\t\r" gives "Me".
inline std::string AuthorText(const std::string& bytes)
{
    std::string author = bytes;
    if (!author.empty() && author.back() == '\r')
        author.pop_back();
    std::string text = io::Cp932ToUtf8(author);
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t begin = 0;
    while (begin < text.size() && blank(text[begin]))
        ++begin;
    return text.substr(begin);
}

// Empty when the property holds for the stage file's bytes; otherwise what broke it. exported counts the stages
// export wrote.
inline std::string XsbRoundTripFailure(const std::string& datBytes, std::size_t* exported = nullptr)
{
    CMapData original;
    original.LoadMapBytes(reinterpret_cast<const unsigned char*>(datBytes.data()),
                          static_cast<std::int32_t>(datBytes.size()));
    std::vector<std::string> problems;
    const std::vector<stagetool::ExportedStage> stages = stagetool::ExportStages(original, problems);
    if (exported)
        *exported = stages.size();
    // A heading with a line break must be written without reading back as a level; the count check
    // below would catch an extra one.
    const std::string text = stagetool::WriteXsb(stages, "heading\nof the file");

    stagetool::XsbCollection collection;
    std::string error;
    if (!stagetool::ParseXsb(text, collection, error))
        return "the exported text cannot be read: " + error;
    // The loop below pairs exported stage i with imported stage i, so the two counts must match
    // one to one.
    if (collection.levels.size() != stages.size())
        return std::to_string(stages.size()) + " stages exported, " + std::to_string(collection.levels.size()) +
               " levels read back";
    stagetool::ImportOptions options;
    options.heading = "round trip";
    const stagetool::ImportResult imported = stagetool::BuildStageFile(collection, options);
    // Only the first refusal is reported.
    if (!imported.problems.empty())
        return "import refuses what export wrote: " + imported.problems.front();
    const std::string back = stagetool::JoinStageFile(imported.heading, imported.stages, 0, imported.stages.size());
    CMapData again;
    again.LoadMapBytes(reinterpret_cast<const unsigned char*>(back.data()), static_cast<std::int32_t>(back.size()));
    if (again.GetStageCount() != static_cast<std::int32_t>(stages.size()))
        return "the imported file counts " + std::to_string(again.GetStageCount()) + " stages";

    // An exported stage keeps its 1-based number in the original, so the original is looked up at
    // number - 1. The imported file holds only the exported stages, in order, so it is looked up
    // at i. If stages 1 and 3 were exported, the second is found at positions[2] and
    // backPositions[1].
    const std::vector<std::int32_t> positions = original.LocateStages();
    const std::vector<std::int32_t> backPositions = again.LocateStages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::string name = "stage " + std::to_string(stages[i].number) + ": ";
        // Building loads that stage into the map object, so each map is built just before its
        // size, cells, player and author are read.
        if (original.BuildStageAt(positions[static_cast<std::size_t>(stages[i].number - 1)]) != BuildResult::Built)
            return name + "exported, though the game cannot build it";
        if (again.BuildStageAt(backPositions[i]) != BuildResult::Built)
            return name + "the imported stage does not build";
        if (again.GetWidth() != original.GetWidth() || again.GetHeight() != original.GetHeight())
            return name + std::to_string(original.GetWidth()) + " x " + std::to_string(original.GetHeight()) +
                   " came back " + std::to_string(again.GetWidth()) + " x " + std::to_string(again.GetHeight());
        // Only cell kinds are compared. The original's count is enough here because width and
        // height already matched.
        for (std::int32_t c = 0; c < original.GetCellCount(); ++c)
            if (again.GetCells()[c].kind != original.GetCells()[c].kind)
                return name + "cell " + std::to_string(c) + " came back another kind";
        if (again.GetPlayerPos() != original.GetPlayerPos())
            return name + "the player came back elsewhere";
        if (AuthorText(again.GetAuthor()) != AuthorText(original.GetAuthor()))
            return name + "the author \"" + AuthorText(original.GetAuthor()) + "\" came back \"" +
                   AuthorText(again.GetAuthor()) + "\"";
    }
    // The empty string means the property held.
    return {};
}

} // namespace stagetooltest
