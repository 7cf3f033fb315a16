// Helpers shared by the morvo-stages tests: stage files written to temporary paths, and runs of the tool.
#pragma once

#include "StageKit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace stagetest {

// Joins lines with CR LF after each, as a stage file is written.
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& line : lines)
        s += line + "\r\n";
    return s;
}

inline const std::string kSample = CrLf({"Two sample stages", "E", "/Map team", "#####", "#P+.#", "#####", "E",
                                         "/Map team", "######", "#Q+ .#", "#*   #", "#####", "E"});

// A file that exists for the life of the object.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
    {
        static int serial = 0;
        m_path = (std::filesystem::temp_directory_path() /
                  ("morvo_stagetool_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".dat"))
                     .string();
        std::ofstream(m_path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command table in-process, as main does.
RunResult RunInProcess(const std::vector<std::string>& operands);

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Quotes one argument for /bin/sh.
inline std::string ShellQuote(const std::string& arg)
{
    std::string quoted = "'";
    for (char ch : arg)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs the built executable with the given arguments; standard output and error are kept apart.
inline RunResult RunExecutable(const std::vector<std::string>& args)
{
    const TempFile out(""), err("");
    std::string command = ShellQuote(MORVO_STAGES_EXE);
    for (const auto& arg : args)
        command += " " + ShellQuote(arg);
    command += " >" + ShellQuote(out.Path()) + " 2>" + ShellQuote(err.Path()) + " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = ReadAll(out.Path());
    result.err = ReadAll(err.Path());
    return result;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace stagetest
