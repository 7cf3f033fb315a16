// Writes morvo-stages(1) and its bash completion from the command table: GenerateDocs MANPAGE COMPLETION.
#include "io/WholeFile.h"
#include "stagetool/ToolDocs.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: morvo-stages-docs MANPAGE COMPLETION\n";
        return 2;
    }
    const std::string outputs[] = {argv[1], argv[2]};
    const std::string texts[] = {stagetool::ManPageText(stagetool::CommandTable()),
                                 stagetool::BashCompletionText(stagetool::CommandTable())};
    for (int i = 0; i < 2; ++i) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(outputs[i]).parent_path(), ec);
        std::string error;
        if (!io::WriteWholeFile(outputs[i], texts[i], error)) {
            std::cerr << "morvo-stages-docs: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
