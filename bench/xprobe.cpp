// Measures a Qt program from outside, through the X server it draws on: when its
// window is mapped and first painted, its memory and idle cost once shown, and the
// times at which its display changes after a press, as X Damage reports them.
//
//   xprobe startup --message X,Y,W,H [--idle S] -- PROGRAM ARGS...
//   xprobe drill --message X,Y,W,H --display-bottom Y --steps K [--click X,Y]... --press X,Y
//                -- PROGRAM ARGS...
//
// --message is the line that shows text once the program has painted, --display-bottom
// the lower edge of the drill's labels; bench/report.py takes both, and the places it
// clicks, from the window's layout (tools/print_layout).
//
// In every mode --click presses a point once shown (a table box, the voice's toggle)
// and --wait S then lets the program settle (the voice warm up). In the drill,
// --ignore X,Y,W,H leaves out damage within that rectangle (the voice's toggle,
// which changes its look once the voice is ready). The mode
//   xprobe clicks --message X,Y,W,H --display-bottom Y --count N --every MS --press X,Y
//                 -- PROGRAM ARGS...
// presses a point N times, MS apart, and reports on CLOCK_MONOTONIC when each press
// was made and when the drill's labels first changed after it, for matching with a
// sound recording.
//
// The mode
//   xprobe typing --message X,Y,W,H --open X,Y --start-key NAME --key NAME --count N
//                 -- PROGRAM ARGS...
// clicks --open, which opens a second top-level window, and reports when that window
// first shows dark pixels after the click; then presses --start-key once in it (a list
// such as Tab,Tab,Return presses each in turn, to reach a page further in), and N
// times presses --key (a digit), timing each press to the window's first damage wider
// than a text cursor, and BackSpace after it. With --submit-key NAME (Return) the digit
// is answered instead: NAME is pressed and timed to the answer marked on screen, then
// pressed again and timed to the next question.
//
// Prints one JSON object. Needs DISPLAY with the DAMAGE and XTEST extensions and no
// window manager (the program's window is the only top-level window mapped).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "xprobe: %s\n", why.c_str());
    std::exit(2);
}

struct Cost {
    double cpuMs = 0;
    long wakeups = 0;
};

// CPU time of all threads to the nanosecond (schedstat), and their context switches:
// each is a wake-up or a preemption.
Cost costOf(pid_t pid)
{
    Cost cost;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long runNs = 0;
        schedstat >> runNs;
        cost.cpuMs += static_cast<double>(runNs) / 1e6;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                cost.wakeups += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return cost;
}

// Whether anything of Qt's speech module or the voice's plug-in is mapped.
bool speechMapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("TextToSpeech") != std::string::npos || line.find("tamireso_speech") != std::string::npos)
            return true;
    }
    return false;
}

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long smapsField(pid_t pid, const char* name)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(smaps, line)) {
        if (line.starts_with(name))
            return std::stol(line.substr(std::strlen(name)));
    }
    return -1;
}

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Probe {
    Display* display = nullptr;
    Rect message;
    int damageEvent = 0;
    pid_t pid = 0;
    Window window = 0;
    Clock::time_point launched;
    double mappedMs = -1;
    double firstPaintMs = -1;

    // Waits for the next X event up to a deadline; false on timeout.
    bool nextEvent(XEvent& event, Clock::time_point deadline)
    {
        while (XPending(display) == 0) {
            const double left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
        XNextEvent(display, &event);
        return true;
    }

    void launch(char** argv)
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            fail("cannot open the display");
        int damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
        if (XDamageQueryExtension(display, &damageEvent, &damageError) == False)
            fail("no DAMAGE extension");
        if (XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor) == False)
            fail("no XTEST extension");
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);

        launched = Clock::now();
        pid = fork();
        if (pid == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }

        XEvent event;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (firstPaintMs < 0) {
            if (!nextEvent(event, deadline))
                fail("no window was mapped and painted within 20 s");
            if (event.type == MapNotify && window == 0 && event.xmap.override_redirect == False &&
                holdsMessage(event.xmap.window)) {
                window = event.xmap.window;
                mappedMs = msSince(launched);
                XDamageCreate(display, window, XDamageReportRawRectangles);
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify && window != 0 && showsText()) {
                firstPaintMs = msSince(launched);
            }
        }
    }

    // Whether a mapped window is large enough to be the program's: Wine maps small
    // windows of its own first, which reading the message line from would fail.
    bool holdsMessage(Window where) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, where, &attributes) != 0 &&
               attributes.width >= message.x + message.width && attributes.height >= message.y + message.height;
    }

    // The server clears a newly mapped window itself, or leaves the screen below showing
    // (Wine's windows have no background of their own, and Xvfb's root is black); the
    // program has painted once the message line ("はじめますか？") shows dark text on a
    // light ground.
    bool showsText() const { return hasDarkPixels(window, message, true); }

    // Whether any pixel of a window is dark: it shows text.
    bool showsTextAnywhere(Window where) const
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, where, &attributes) == 0)
            return false;
        return hasDarkPixels(where, {0, 0, attributes.width, attributes.height});
    }

    // With `onLight`, light pixels must be there too.
    bool hasDarkPixels(Window where, const Rect& area, bool onLight = false) const
    {
        XImage* image = XGetImage(display, where, area.x, area.y, static_cast<unsigned>(area.width),
                                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool dark = false;
        bool light = !onLight;
        for (int y = 0; y < image->height && !(dark && light); ++y) {
            for (int x = 0; x < image->width && !(dark && light); ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned long sum = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
                dark = dark || sum < 200;
                light = light || sum > 600;
            }
        }
        XDestroyImage(image);
        return dark && light;
    }

    void key(const char* name, bool press) const
    {
        const KeySym symbol = XStringToKeysym(name);
        if (symbol == NoSymbol)
            fail(std::string("no key ") + name);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), press ? True : False, CurrentTime);
        XSync(display, False);
    }

    void settle(double milliseconds)
    {
        XEvent event;
        const auto until = Clock::now() + std::chrono::microseconds(static_cast<long>(milliseconds * 1000));
        while (nextEvent(event, until)) {
        }
    }

    void click(int x, int y, bool pressOnly = false)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        if (!pressOnly) {
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        XFlush(display);
    }

    void release() const
    {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    void finish() const
    {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        XCloseDisplay(display);
    }
};

std::pair<int, int> point(const char* text)
{
    int x = 0, y = 0;
    if (std::sscanf(text, "%d,%d", &x, &y) != 2)
        fail(std::string("not a point: ") + text);
    return {x, y};
}

Rect rect(const char* text)
{
    Rect r;
    if (std::sscanf(text, "%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height) != 4 || r.width <= 0 || r.height <= 0)
        fail(std::string("not a rectangle: ") + text);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        fail("usage: xprobe startup|drill [options] -- PROGRAM ARGS...");
    const std::string mode = argv[1];
    double idleSeconds = 10;
    double waitSeconds = 0;
    int steps = 0;
    int count = 0;
    double everyMs = 0;
    std::optional<Rect> message;
    std::optional<int> displayBottom;
    std::optional<Rect> ignored;
    std::vector<std::pair<int, int>> clicks;
    std::optional<std::pair<int, int>> press;
    std::optional<std::pair<int, int>> open;
    std::string startKey = "Return";
    std::string typedKey = "7";
    std::string submitKey;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            fail("missing value for " + option);
        if (option == "--idle")
            idleSeconds = std::atof(argv[++i]);
        else if (option == "--wait")
            waitSeconds = std::atof(argv[++i]);
        else if (option == "--steps")
            steps = std::atoi(argv[++i]);
        else if (option == "--count")
            count = std::atoi(argv[++i]);
        else if (option == "--every")
            everyMs = std::atof(argv[++i]);
        else if (option == "--click")
            clicks.push_back(point(argv[++i]));
        else if (option == "--press")
            press = point(argv[++i]);
        else if (option == "--open")
            open = point(argv[++i]);
        else if (option == "--start-key")
            startKey = argv[++i];
        else if (option == "--key")
            typedKey = argv[++i];
        else if (option == "--submit-key")
            submitKey = argv[++i];
        else if (option == "--message")
            message = rect(argv[++i]);
        else if (option == "--display-bottom")
            displayBottom = std::atoi(argv[++i]);
        else if (option == "--ignore")
            ignored = rect(argv[++i]);
        else
            fail("unknown option " + option);
    }
    if (i + 1 >= argc)
        fail("no program given");
    if (!message)
        fail("--message is needed to see the first paint");

    Probe probe;
    probe.message = *message;
    probe.launch(argv + i + 1);
    probe.settle(1000);
    for (const auto& [x, y] : clicks) {
        probe.click(x, y);
        probe.settle(300);
    }
    probe.settle(waitSeconds * 1000);

    if (mode == "startup") {
        const long rss = smapsField(probe.pid, "Rss:");
        const long pss = smapsField(probe.pid, "Pss:");
        const Cost before = costOf(probe.pid);
        probe.settle(idleSeconds * 1000);
        const Cost after = costOf(probe.pid);
        // The CPU time to here is the start-up's own work and what the window does in
        // its first second once painted (Tamireso sets its icon then): unlike the time
        // to the first paint, other programs on a busy machine hardly move it.
        std::printf("{\"mapped_ms\": %.2f, \"first_paint_ms\": %.2f, \"startup_cpu_ms\": %.2f, \"rss_kb\": %ld, "
                    "\"pss_kb\": %ld, \"idle_cpu_ms\": %.3f, \"idle_wakeups\": %ld, \"speech_mapped\": %s}\n",
                    probe.mappedMs, probe.firstPaintMs, before.cpuMs, rss, pss, after.cpuMs - before.cpuMs,
                    after.wakeups - before.wakeups, speechMapped(probe.pid) ? "true" : "false");
    } else if (mode == "drill") {
        if (!press || !displayBottom || steps <= 0)
            fail("drill needs --steps, --press and --display-bottom");
        // Only changes of the drill's labels count.
        const Cost before = costOf(probe.pid);
        probe.click(press->first, press->second, true);
        probe.settle(50);
        probe.release(); // Qt acts on the release: the drill starts here
        const auto pressed = Clock::now();
        std::vector<double> changes; // the first damage of each display change
        double last = -1e9;
        XEvent event;
        const auto deadline = pressed + std::chrono::milliseconds(steps * 1000 + 3000);
        while (static_cast<int>(changes.size()) < steps + 1 && probe.nextEvent(event, deadline)) {
            if (event.type != probe.damageEvent + XDamageNotify)
                continue;
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (damage->area.y >= *displayBottom)
                continue;
            if (ignored && damage->area.x >= ignored->x && damage->area.y >= ignored->y &&
                damage->area.x + damage->area.width <= ignored->x + ignored->width &&
                damage->area.y + damage->area.height <= ignored->y + ignored->height)
                continue;
            const double at = msSince(pressed);
            if (at - last > 300)
                changes.push_back(at);
            last = at;
        }
        probe.settle(200);
        const Cost after = costOf(probe.pid);
        std::printf("{\"changes_ms\": [");
        for (std::size_t k = 0; k < changes.size(); ++k)
            std::printf("%s%.3f", k > 0 ? ", " : "", changes[k]);
        std::printf("], \"cpu_ms\": %.3f, \"wakeups\": %ld}\n", after.cpuMs - before.cpuMs,
                    after.wakeups - before.wakeups);
    } else if (mode == "clicks") {
        if (!press || !displayBottom || count <= 0 || everyMs <= 0)
            fail("clicks needs --count, --every, --press and --display-bottom");
        std::printf("{\"clicks\": [");
        for (int k = 0; k < count; ++k) {
            const double clicked = monotonicMs();
            probe.click(press->first, press->second);
            double damaged = -1;
            XEvent event;
            const auto deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(everyMs * 1000));
            while (probe.nextEvent(event, deadline)) {
                if (event.type != probe.damageEvent + XDamageNotify || damaged >= 0)
                    continue;
                if (reinterpret_cast<XDamageNotifyEvent*>(&event)->area.y < *displayBottom)
                    damaged = monotonicMs();
            }
            std::printf("%s[%.3f, %.3f]", k > 0 ? ", " : "", clicked, damaged);
        }
        std::printf("]}\n");
    } else if (mode == "typing") {
        if (!open || count <= 0)
            fail("typing needs --open and --count");
        // The second window: mapped after the click, timed to its first dark pixels.
        probe.click(open->first, open->second, true);
        probe.settle(50);
        probe.release();
        const auto clicked = Clock::now();
        Window second = 0;
        double openMs = -1;
        XEvent event;
        const auto deadline = clicked + std::chrono::seconds(10);
        while (openMs < 0) {
            if (!probe.nextEvent(event, deadline))
                fail("no second window was mapped and painted within 10 s");
            if (event.type == MapNotify && second == 0 && event.xmap.window != probe.window &&
                event.xmap.override_redirect == False) {
                second = event.xmap.window;
                XDamageCreate(probe.display, second, XDamageReportRawRectangles);
                XFlush(probe.display);
            } else if (event.type == probe.damageEvent + XDamageNotify && second != 0 &&
                       reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable == second &&
                       probe.showsTextAnywhere(second)) {
                openMs = msSince(clicked);
            }
        }
        probe.settle(500);
        std::istringstream startKeys(startKey);
        for (std::string name; std::getline(startKeys, name, ',');) {
            probe.key(name.c_str(), true);
            probe.key(name.c_str(), false);
            probe.settle(100);
        }
        probe.settle(500);
        // A press's damage, not the text cursor's blink: wider than a cursor.
        const auto firstDamageAfter = [&](Clock::time_point from) {
            const auto until = from + std::chrono::seconds(2);
            while (probe.nextEvent(event, until)) {
                if (event.type != probe.damageEvent + XDamageNotify)
                    continue;
                const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
                if (damage->drawable == second && damage->area.width > 4)
                    return msSince(from);
            }
            return -1.0;
        };
        // A press of `name`, timed to the first damage it brings, then let settle.
        const auto timedPress = [&](const std::string& name, double settleMs) {
            const auto pressed = Clock::now();
            probe.key(name.c_str(), true);
            const double shown = firstDamageAfter(pressed);
            probe.key(name.c_str(), false);
            probe.settle(settleMs);
            return shown;
        };
        std::vector<double> typed, submitted, next;
        for (int k = 0; k < count; ++k) {
            typed.push_back(timedPress(typedKey, 60));
            if (submitKey.empty()) {
                probe.key("BackSpace", true);
                probe.key("BackSpace", false);
                probe.settle(120);
            } else {
                // A wrong answer's "つぎへ" takes no key for its first second.
                submitted.push_back(timedPress(submitKey, 1050));
                next.push_back(timedPress(submitKey, 150));
            }
        }
        const auto list = [](const std::vector<double>& times) {
            std::string text;
            for (double t : times)
                text += (text.empty() ? "" : ", ") + std::to_string(t);
            return "[" + text + "]";
        };
        std::printf("{\"open_first_paint_ms\": %.3f, \"key_to_screen_ms\": %s, \"submit_to_screen_ms\": %s, "
                    "\"next_to_screen_ms\": %s}\n",
                    openMs, list(typed).c_str(), list(submitted).c_str(), list(next).c_str());
    } else {
        fail("unknown mode " + mode);
    }
    probe.finish();
    return 0;
}
