// Export against check on the same stage file, alternating in one run: both walk every stage once, so export
// should stay within a small factor of check however many stages the file holds. Prints min and median.
#include "stagetool/Check.h"
#include "stagetool/Xsb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double min = 0;
    double median = 0;
};

Figures Summary(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return {seconds.front(), seconds[seconds.size() / 2]};
}

double Time(const std::string& bytes, bool exportSide)
{
    CMapData map;
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    const auto start = Clock::now();
    std::size_t sink = 0;
    if (exportSide) {
        std::vector<std::string> problems;
        sink = stagetool::WriteXsb(stagetool::ExportStages(map, problems), "bench").size() + problems.size();
    } else {
        sink = stagetool::CheckMap(map).size();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (sink == 0)
        std::printf(" ");
    return seconds;
}

void Compare(const char* name, const std::string& bytes, int rounds)
{
    std::vector<double> exported, checked;
    for (int i = 0; i < rounds; ++i) {
        // A then B, then B then A: neither side always runs on a warm or a cold machine.
        const bool exportFirst = i % 2 == 0;
        if (exportFirst)
            exported.push_back(Time(bytes, true));
        checked.push_back(Time(bytes, false));
        if (!exportFirst)
            exported.push_back(Time(bytes, true));
    }
    const Figures e = Summary(exported), c = Summary(checked);
    std::printf("%-34s export min %8.2f ms median %8.2f ms | check min %8.2f ms median %8.2f ms | median ratio %5.2f\n",
                name, e.min * 1e3, e.median * 1e3, c.min * 1e3, c.median * 1e3, e.median / c.median);
}

std::string Stages(int count)
{
    std::string file = "bench\r\n";
    for (int i = 0; i < count; ++i)
        file += "E\r\n/author " + std::to_string(i) + "\r\n#######\r\n#P + .#\r\n#  #  #\r\n#######\r\n";
    return file + "E\r\n";
}

} // namespace

int main()
{
    std::printf("export walks every stage once, as check does: the ratio stays flat as the stage count grows\n");
    for (int count : {1000, 10000, 40000})
        Compare((std::to_string(count) + " stages of 7 x 4").c_str(), Stages(count), 9);
    Compare("100000 separators, nothing else", std::string(100000, 'E'), 9);
    return 0;
}
