// Measures key press to changed pixels on an X server: presses a key with XTest into each window in turn and
// polls a rectangle of the window with XShm until its pixels change. Prints min, median and 90th percentile.
//
// morvo_key_latency [--rounds N] [--settle MS] [--reference LABEL] [--verbose] LABEL:WINDOW:X,Y,W,H ...
// --settle: how long to wait after giving a window the focus before its key is pressed (40 ms unless said).
// Each round visits every window once, in turn, with the Right key on even rounds and Left on odd ones, so a
// heroine standing left of a free square walks there and back. Windows must not overlap one another.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    std::string label;
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    std::vector<char> before;
    std::vector<double> ms;
    int timeouts = 0;
};

bool ParseTarget(const char* text, Target& target)
{
    const std::string s(text);
    const std::size_t a = s.find(':');
    const std::size_t b = s.find(':', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos)
        return false;
    target.label = s.substr(0, a);
    target.window = static_cast<Window>(std::strtoul(s.substr(a + 1, b - a - 1).c_str(), nullptr, 0));
    return std::sscanf(s.c_str() + b + 1, "%d,%d,%d,%d", &target.x, &target.y, &target.width, &target.height) == 4 &&
           target.window != 0 && target.width > 0 && target.height > 0;
}

bool AttachImage(Display* display, Target& target)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, target.window, &attributes) == 0)
        return false;
    target.image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                   nullptr, &target.shm, static_cast<unsigned>(target.width),
                                   static_cast<unsigned>(target.height));
    if (target.image == nullptr)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(target.image->bytes_per_line) * target.image->height;
    target.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (target.shm.shmid < 0)
        return false;
    target.shm.shmaddr = target.image->data = static_cast<char*>(shmat(target.shm.shmid, nullptr, 0));
    shmctl(target.shm.shmid, IPC_RMID, nullptr); // gone once both sides detach
    target.shm.readOnly = False;
    return XShmAttach(display, &target.shm) != 0;
}

bool Grab(Display* display, Target& target)
{
    return XShmGetImage(display, target.window, target.image, target.x, target.y, AllPlanes) != 0;
}

std::size_t ImageBytes(const Target& target)
{
    return static_cast<std::size_t>(target.image->bytes_per_line) * target.image->height;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = p * (values.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(at);
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - lo);
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 40;
    int settleMs = 40;
    bool verbose = false;
    std::string reference;
    std::vector<Target> targets;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settleMs = std::max(0, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--reference") == 0 && i + 1 < argc) {
            reference = argv[++i];
        } else {
            Target target;
            if (!ParseTarget(argv[i], target)) {
                std::fprintf(stderr, "not LABEL:WINDOW:X,Y,W,H: %s\n", argv[i]);
                return 2;
            }
            targets.push_back(target);
        }
    }
    if (targets.empty()) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--reference LABEL] LABEL:WINDOW:X,Y,W,H ...\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "the X server lacks XTest or MIT-SHM\n");
        return 2;
    }
    for (Target& target : targets) {
        if (!AttachImage(display, target)) {
            std::fprintf(stderr, "cannot read window %s\n", target.label.c_str());
            return 2;
        }
    }
    // No repeats: a held key must not walk on while the pixels are polled.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    XAutoRepeatOff(display);
    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_Right), XKeysymToKeycode(display, XK_Left)};

    for (int round = 0; round < rounds; ++round) {
        const KeyCode key = keys[round % 2];
        for (Target& target : targets) {
            XSetInputFocus(display, target.window, RevertToParent, CurrentTime);
            XSync(display, False);
            Pause(settleMs); // the focus change and anything it repaints settle first
            if (!Grab(display, target))
                continue;
            target.before.assign(target.image->data, target.image->data + ImageBytes(target));

            const Clock::time_point pressed = Clock::now();
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XFlush(display);
            bool changed = false;
            while (Clock::now() - pressed < std::chrono::seconds(2)) {
                if (Grab(display, target) && std::memcmp(target.image->data, target.before.data(), ImageBytes(target)) != 0) {
                    changed = true;
                    break;
                }
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
            XTestFakeKeyEvent(display, key, False, CurrentTime);
            XSync(display, False);
            if (changed)
                target.ms.push_back(ms);
            else
                ++target.timeouts;
            if (verbose)
                std::printf("round %d %s %s: %s %.2f ms\n", round, round % 2 ? "Left" : "Right", target.label.c_str(),
                            changed ? "changed after" : "no change in", ms);
            Pause(60); // past the view's wait for a repeat after a release
        }
    }
    XAutoRepeatOn(display);
    XSync(display, False);

    std::printf("%-16s %6s %9s %9s %9s %9s\n", "window", "n", "min ms", "median", "p90", "timeouts");
    double referenceMedian = 0;
    for (const Target& target : targets) {
        const double median = Percentile(target.ms, 0.5);
        if (target.label == reference)
            referenceMedian = median;
        std::printf("%-16s %6zu %9.2f %9.2f %9.2f %9d\n", target.label.c_str(), target.ms.size(),
                    target.ms.empty() ? 0.0 : *std::min_element(target.ms.begin(), target.ms.end()), median,
                    Percentile(target.ms, 0.9), target.timeouts);
    }
    if (referenceMedian > 0) {
        std::printf("\nmedian against %s:\n", reference.c_str());
        for (const Target& target : targets)
            std::printf("%-16s %9.2fx\n", target.label.c_str(), Percentile(target.ms, 0.5) / referenceMedian);
    }
    for (Target& target : targets) {
        XShmDetach(display, &target.shm);
        target.image->data = nullptr; // the shared segment is not the image's to free
        XDestroyImage(target.image);
        shmdt(target.shm.shmaddr);
    }
    XCloseDisplay(display);
    return 0;
}
