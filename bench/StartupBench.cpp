// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Qt programs afresh, many times each, with the exposeprobe plugin
// loaded, on the offscreen platform and on the X11 (xcb) platform under an
// Xvfb server of its own (for xcb the benchmark runs itself again under
// tools/with-x-server.sh). For each program and platform it prints the median
// time from process start to the first frame of its window, split into
// phases, the median CPU time used until the window is idle, the median peak
// resident memory, and the instructions executed up to that moment as counted
// by callgrind (which, unlike times, hold still on a busy machine). Then the
// ratios of the last program (the one measured) to each other program, and
// whether the goals are met: the measured program within 1.02 times the
// floor, the last program before it, to its first frame and in CPU time, and
// within 1.05 times in peak memory.
//
//   startup_bench [--runs N] [--platform offscreen|xcb]... [--no-callgrind]
//                 PLUGIN_DIR REFERENCE... FLOOR MEASURED
//
// PLUGIN_DIR holds generic/libexposeprobe.so. The programs take turns, in an
// order reversed on every other run, so that a change in the machine's load
// affects all alike. Exits with status 1 when a goal is missed, 2 when a
// program cannot be measured. Standard C++ and POSIX only.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The window may take 2 % more than the floor to its first frame and in CPU
// time until idle, and 5 % more memory at its peak.
constexpr double kTimeGoal = 1.02;
constexpr double kMemoryGoal = 1.05;
constexpr int kTimeoutMs = 20'000;
// Under callgrind a program runs some fifty times slower.
constexpr int kCallgrindTimeoutMs = 300'000;

long long monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

struct Sample {
    double appMs;    // process start to the application object
    double shownMs;  // process start to the window shown
    double frameMs;  // process start to the first frame
    double cpuMs;    // CPU time used until the window is idle
    double peakMb;   // VmHWM at that moment
};

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first executable file of that name on PATH, or "".
std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', pos), dirs.size());
        const std::string candidate = dirs.substr(pos, end - pos) + "/" + name;
        if (end > pos && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        pos = end + 1;
    }
    return {};
}

std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (const std::string& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

// True when the benchmark runs on an X server that with-x-server.sh started
// for it (the script sets DMSCONV_X_SERVER to its DISPLAY).
bool onPrivateXServer()
{
    const char* display = std::getenv("DISPLAY");
    const char* server = std::getenv("DMSCONV_X_SERVER");
    return display && server && *display && std::strcmp(display, server) == 0;
}

// Runs the benchmark again, with the same arguments, under with-x-server.sh:
// on a private Xvfb server that lives as long as the benchmark. Returns only
// when that cannot be done.
void runOnPrivateXServer(char** argv)
{
    std::vector<std::string> args{DMSCONV_WITH_X_SERVER, "--screen", "1024x768x24"};
    for (char** arg = argv; *arg; ++arg)
        args.emplace_back(*arg);
    execv(args[0].c_str(), pointers(args).data());
    std::fprintf(stderr, "startup_bench: cannot run %s: %s\n", args[0].c_str(), std::strerror(errno));
}

// The benchmark's own environment, with the platform and the probe set.
std::vector<std::string> childEnvironment(const std::string& pluginDir, const std::string& platform,
                                          const std::string& display)
{
    static const char* const kReplaced[] = {"QT_QPA_PLATFORM=", "QT_PLUGIN_PATH=", "QT_QPA_GENERIC_PLUGINS=",
                                            "DISPLAY=", "WAYLAND_DISPLAY="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (std::none_of(std::begin(kReplaced), std::end(kReplaced),
                         [&entry](const char* prefix) { return entry.rfind(prefix, 0) == 0; }))
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    env.push_back("QT_PLUGIN_PATH=" + pluginDir);
    env.push_back("QT_QPA_GENERIC_PLUGINS=exposeprobe");
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    return env;
}

// Runs argv[0] with its standard error read until it closes; nullopt and the
// program's output shown when it reports no frame or does not exit with 0.
std::optional<Sample> runOnce(const std::vector<std::string>& args, const std::vector<std::string>& env,
                              int timeoutMs)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto envp = pointers(env);
    const auto argv = pointers(args);
    pid_t pid = 0;
    const long long start = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", args[0].c_str(), std::strerror(spawned));
        return std::nullopt;
    }

    std::string output;
    const long long deadline = start + timeoutMs * 1'000'000LL;
    for (;;) {
        const long long left = (deadline - monotonicNanoseconds()) / 1'000'000;
        if (left <= 0)
            break;
        pollfd pfd{pipeFds[0], POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[4096];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        output.append(buf, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);

    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

    long long app = -1, shown = -1, exposed = -1, cpu = -1;
    long peakKb = -1;
    std::size_t pos = 0;
    while (pos < output.size()) {
        const std::size_t eol = std::min(output.find('\n', pos), output.size());
        const std::string line = output.substr(pos, eol - pos);
        std::sscanf(line.c_str(), "exposeprobe: app %lld", &app);
        std::sscanf(line.c_str(), "exposeprobe: shown %lld", &shown);
        std::sscanf(line.c_str(), "exposeprobe: exposed %lld", &exposed);
        std::sscanf(line.c_str(), "exposeprobe: cpu %lld", &cpu);
        std::sscanf(line.c_str(), "exposeprobe: peak-rss %ld", &peakKb);
        pos = eol + 1;
    }
    if (app < start || shown < start || exposed < start || cpu < 0 || peakKb < 0 || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s did not report a shown window and exit 0; its output:\n%s\n",
                     baseName(args.back()).c_str(), output.c_str());
        return std::nullopt;
    }
    auto ms = [start](long long t) { return static_cast<double>(t - start) / 1e6; };
    return Sample{ms(app), ms(shown), ms(exposed), static_cast<double>(cpu) / 1e6,
                  static_cast<double>(peakKb) / 1024.0};
}

// Instructions the program executes from its start until the probe ends it,
// counted by callgrind; nullopt when that fails.
std::optional<double> instructions(const std::string& valgrind, const std::string& program,
                                   const std::vector<std::string>& env)
{
    char dir[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(dir))
        return std::nullopt;
    const std::string out = std::string(dir) + "/callgrind.out";
    const std::vector<std::string> args{valgrind, "--tool=callgrind", "--callgrind-out-file=" + out, program};
    std::optional<double> count;
    if (runOnce(args, env, kCallgrindTimeoutMs)) {
        std::ifstream file(out);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
                count = std::strtod(line.c_str() + line.find(':') + 1, nullptr);
                break;
            }
        }
    }
    std::remove(out.c_str());
    rmdir(dir);
    return count;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double appMs, shownMs, frameMs, minFrameMs, maxFrameMs, cpuMs, peakMb;
    std::optional<double> instructions;
};

Figures summarise(const std::vector<Sample>& samples)
{
    std::vector<double> app, shown, frame, cpu, mb;
    for (const Sample& s : samples) {
        app.push_back(s.appMs);
        shown.push_back(s.shownMs);
        frame.push_back(s.frameMs);
        cpu.push_back(s.cpuMs);
        mb.push_back(s.peakMb);
    }
    return Figures{median(app), median(shown), median(frame), *std::min_element(frame.begin(), frame.end()),
                   *std::max_element(frame.begin(), frame.end()), median(cpu), median(mb), std::nullopt};
}

struct Options {
    int runs = 30;
    std::vector<std::string> platforms;
    bool callgrind = true;
    std::string pluginDir;
    std::vector<std::string> programs;
};

// Measures every program on one platform and prints the figures; returns the
// number of goals missed, or -1 when a program could not be measured.
int measurePlatform(const Options& options, const std::string& platform)
{
    // For xcb, main() has made sure that DISPLAY names the private server.
    const std::string display = platform == "xcb" ? std::getenv("DISPLAY") : "";
    const std::vector<std::string> env = childEnvironment(options.pluginDir, platform, display);
    const std::vector<std::string>& programs = options.programs;

    // One untimed start of each fills the page cache and the font cache.
    for (const std::string& program : programs) {
        if (!runOnce({program}, env, kTimeoutMs))
            return -1;
    }
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < options.runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = run % 2 ? programs.size() - 1 - k : k;
            const auto sample = runOnce({programs[which]}, env, kTimeoutMs);
            if (!sample)
                return -1;
            samples[which].push_back(*sample);
        }
    }
    std::vector<Figures> figures;
    for (const auto& s : samples)
        figures.push_back(summarise(s));

    const std::string valgrind = options.callgrind ? findOnPath("valgrind") : std::string();
    if (options.callgrind && valgrind.empty())
        std::fprintf(stderr, "startup_bench: valgrind not found (Debian package valgrind): no instruction counts\n");
    if (!valgrind.empty()) {
        for (std::size_t k = 0; k < programs.size(); ++k)
            figures[k].instructions = instructions(valgrind, programs[k], env);
    }

    std::printf("\nStart-up on the %s platform%s, %d fresh processes of each program. Medians of\n"
                "the time from process start to: the application object (libraries loaded), the\n"
                "window shown (built and show() called), its first frame (exposed and painted);\n"
                "then of the CPU time used and the peak resident memory (VmHWM) until the window\n"
                "is idle (300 ms after its first frame), and the instructions executed until then\n"
                "(callgrind, one run).\n",
                platform.c_str(), display.empty() ? "" : (" (Xvfb " + display + ")").c_str(), options.runs);
    std::printf("  %-20s %9s %9s %12s %17s %10s %12s %14s\n", "", "app", "shown", "first frame", "(min - max)",
                "CPU time", "peak memory", "instructions");
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const Figures& f = figures[k];
        char count[32] = "-";
        if (f.instructions)
            std::snprintf(count, sizeof count, "%.1f M", *f.instructions / 1e6);
        std::printf("  %-20s %6.1f ms %6.1f ms %9.1f ms   (%5.1f - %5.1f ms) %7.1f ms %9.1f MB %14s\n",
                    baseName(programs[k]).c_str(), f.appMs, f.shownMs, f.frameMs, f.minFrameMs, f.maxFrameMs,
                    f.cpuMs, f.peakMb, count);
    }

    const std::size_t measured = programs.size() - 1;
    const Figures& m = figures[measured];
    const std::string name = baseName(programs[measured]);
    for (std::size_t k = 0; k < measured; ++k) {
        const Figures& r = figures[k];
        std::printf("  %s / %s: first frame %.2f, CPU time %.2f, peak memory %.2f", name.c_str(),
                    baseName(programs[k]).c_str(), m.frameMs / r.frameMs, m.cpuMs / r.cpuMs, m.peakMb / r.peakMb);
        if (m.instructions && r.instructions)
            std::printf(", instructions %.2f", *m.instructions / *r.instructions);
        std::printf("\n");
    }

    // The goals, against the floor (the program before the measured one).
    // Each ratio is the median of the runs' own ratios: the two programs of
    // one run start next to each other, under the same load, so a change in
    // the machine's load between runs moves both sides of a run alike.
    const std::vector<Sample>& floorRuns = samples[measured - 1];
    const std::vector<Sample>& measuredRuns = samples[measured];
    const std::string floorName = baseName(programs[measured - 1]);
    int missed = 0;
    auto goal = [&](const char* what, double Sample::*figure, double limit) {
        std::vector<double> ratios;
        for (std::size_t run = 0; run < measuredRuns.size(); ++run)
            ratios.push_back(measuredRuns[run].*figure / (floorRuns[run].*figure));
        const double ratio = median(ratios);
        const bool met = ratio <= limit;
        missed += met ? 0 : 1;
        std::printf("  goal: %-11s <= %.2f x %s: %.3f (median of the runs' ratios)  %s\n", what, limit,
                    floorName.c_str(), ratio, met ? "MET" : "MISSED");
    };
    goal("first frame", &Sample::frameMs, kTimeGoal);
    goal("CPU time", &Sample::cpuMs, kTimeGoal);
    goal("peak memory", &Sample::peakMb, kMemoryGoal);
    return missed;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        if (arg == "--runs" && i + 1 < argc)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--platform" && i + 1 < argc)
            options.platforms.emplace_back(argv[++i]);
        else if (arg == "--no-callgrind")
            options.callgrind = false;
        else
            args.push_back(arg);
    }
    const bool knownPlatforms = std::all_of(options.platforms.begin(), options.platforms.end(),
                                            [](const std::string& p) { return p == "offscreen" || p == "xcb"; });
    if (args.size() < 3 || !knownPlatforms) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] [--platform offscreen|xcb]... [--no-callgrind]\n"
                             "                     PLUGIN_DIR REFERENCE... FLOOR MEASURED\n");
        return 2;
    }
    if (options.platforms.empty())
        options.platforms = {"offscreen", "xcb"};
    if (std::find(options.platforms.begin(), options.platforms.end(), "xcb") != options.platforms.end()
        && !onPrivateXServer()) {
        runOnPrivateXServer(argv);
        return 2;
    }
    options.pluginDir = args[0];
    options.programs.assign(args.begin() + 1, args.end());

    int missed = 0;
    for (const std::string& platform : options.platforms) {
        const int n = measurePlatform(options, platform);
        if (n < 0)
            return 2;
        missed += n;
    }
    if (missed > 0)
        std::printf("\nstartup_bench: %d goal%s MISSED\n", missed, missed == 1 ? "" : "s");
    return missed > 0 ? 1 : 0;
}
