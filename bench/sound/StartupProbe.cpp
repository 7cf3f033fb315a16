// Start-up probe: time from process start to the first finished paint, and memory, of the game or of a bare window.
// Built twice: startup_game runs the game's own start-up (CmorvoApp::InitInstance), startup_bare shows a plain
// QMainWindow with the game's menus and links nothing of the game, so the two differ only by what the game adds.
// Prints one line: "first_paint_ms=... rss_kb=... hwm_kb=... libs=..." measured at the first paint, then again
// ("settled_...") after SETTLE_MS (default 1500) for whatever the program does once it is up.
#include <link.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#ifdef MORVO_STARTUP_GAME
#include "app/MorvoApp.h"
#else
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "res/Resources.h"
#endif

namespace {

// Milliseconds since the kernel started this process (field 22 of /proc/self/stat, in clock ticks since boot).
double MsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double startTicks = std::strtod(field.c_str(), nullptr);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(key), nullptr, 10);
    }
    return -1;
}

int LoadedObjects()
{
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* n) { ++*static_cast<int*>(n); return 0; }, &count);
    return count;
}

void Report(const char* prefix, double ms)
{
    std::printf("%sms=%.1f %srss_kb=%ld %shwm_kb=%ld %slibs=%d\n", prefix, ms, prefix, StatusKb("VmRSS:"), prefix,
                StatusKb("VmHWM:"), prefix, LoadedObjects());
    std::fflush(stdout);
}

// Waits for the first paint of any widget, lets it finish, then reports twice and quits.
class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                Report("first_paint_", MsSinceProcessStart());
                const char* settle = std::getenv("SETTLE_MS");
                const int settleMs = settle ? std::atoi(settle) : 1500;
                QTimer::singleShot(settleMs, [] {
                    Report("settled_", MsSinceProcessStart());
                    QApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

#ifdef MORVO_STARTUP_GAME
CmorvoApp theApp;
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
#ifdef MORVO_STARTUP_GAME
    if (!theApp.InitInstance())
        return 1;
#else
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(646, 520);
    if (const res::MenuTemplate* menu = res::FindMenu(128)) {
        for (std::size_t i = 0; i < menu->popupCount; ++i) {
            const res::MenuItem& popup = menu->popups[i];
            QMenu* sub = window.menuBar()->addMenu(QString::fromUtf8(popup.text));
            for (std::size_t j = 0; j < popup.childCount; ++j) {
                const res::MenuItem& item = popup.children[j];
                if (item.id == 0)
                    sub->addSeparator();
                else
                    sub->addAction(QString::fromUtf8(item.text).section(QLatin1Char('\t'), 0, 0));
            }
        }
    }
    window.show();
#endif
    return QApplication::exec();
}
