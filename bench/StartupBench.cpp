// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Qt programs afresh, many times each, on the offscreen platform with
// the exposeprobe plugin loaded, and prints for each the median time from
// process start to the first frame of its window, split into phases, and its
// median peak resident memory; then the ratios of the last program (the one
// measured) to each of the others (the references).
//
//   startup_bench [--runs N] PLUGIN_DIR REFERENCE... MEASURED
//
// PLUGIN_DIR holds generic/libexposeprobe.so. The programs take turns, in an
// order reversed on every other run, so that a change in the machine's load
// affects all alike. Standard C++ and POSIX only.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

constexpr int kTimeoutMs = 20'000;

long long monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

struct Sample {
    double appMs;      // process start to the application object
    double shownMs;    // process start to the window shown
    double startupMs;  // process start to the first frame
    double peakMb;
};

// The environment of the benchmark itself, with the platform and the probe set.
std::vector<std::string> childEnvironment(const std::string& pluginDir)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("QT_PLUGIN_PATH=", 0) == 0
            || entry.rfind("QT_QPA_GENERIC_PLUGINS=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QT_PLUGIN_PATH=" + pluginDir);
    env.push_back("QT_QPA_GENERIC_PLUGINS=exposeprobe");
    return env;
}

std::optional<Sample> runOnce(const std::string& program, const std::vector<std::string>& env)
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

    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    pid_t pid = 0;
    const long long start = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return std::nullopt;
    }

    // Everything the program writes to stderr, kept to show on a failure.
    std::string output;
    const long long deadline = start + kTimeoutMs * 1'000'000LL;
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

    long long app = -1;
    long long shown = -1;
    long long exposed = -1;
    long peakKb = -1;
    std::size_t pos = 0;
    while (pos < output.size()) {
        const std::size_t eol = std::min(output.find('\n', pos), output.size());
        const std::string line = output.substr(pos, eol - pos);
        std::sscanf(line.c_str(), "exposeprobe: app %lld", &app);
        std::sscanf(line.c_str(), "exposeprobe: shown %lld", &shown);
        std::sscanf(line.c_str(), "exposeprobe: exposed %lld", &exposed);
        std::sscanf(line.c_str(), "exposeprobe: peak-rss %ld", &peakKb);
        pos = eol + 1;
    }
    if (app < 0 || shown < 0 || exposed < 0 || peakKb < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s did not report a shown window and exit 0; its output:\n%s\n",
                     program.c_str(), output.c_str());
        return std::nullopt;
    }
    auto ms = [start](long long t) { return static_cast<double>(t - start) / 1e6; };
    return Sample{ms(app), ms(shown), ms(exposed), static_cast<double>(peakKb) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 30;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            args.push_back(arg);
    }
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PLUGIN_DIR REFERENCE... MEASURED\n");
        return 2;
    }
    const std::vector<std::string> env = childEnvironment(args[0]);
    const std::vector<std::string> programs(args.begin() + 1, args.end());

    // One untimed start of each fills the page cache and the font cache.
    for (const std::string& program : programs) {
        if (!runOnce(program, env))
            return 1;
    }

    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = run % 2 ? programs.size() - 1 - k : k;
            const auto sample = runOnce(programs[which], env);
            if (!sample)
                return 1;
            samples[which].push_back(*sample);
        }
    }

    std::printf("\nStart-up, offscreen platform, %d fresh processes of each program. Medians of the\n"
                "time from process start to: the application object (libraries loaded), the\n"
                "window shown (built and show() called), its first frame (exposed and painted);\n"
                "and of the peak resident memory (VmHWM) 300 ms after the first frame.\n",
                runs);
    std::printf("  %-20s %9s %9s %12s %17s %12s\n", "", "app", "shown", "first frame", "(min - max)",
                "peak memory");
    std::vector<double> startup(programs.size());
    std::vector<double> peak(programs.size());
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::vector<double> app, shown, frame, mb;
        for (const Sample& s : samples[k]) {
            app.push_back(s.appMs);
            shown.push_back(s.shownMs);
            frame.push_back(s.startupMs);
            mb.push_back(s.peakMb);
        }
        startup[k] = median(frame);
        peak[k] = median(mb);
        std::printf("  %-20s %6.1f ms %6.1f ms %9.1f ms   (%5.1f - %5.1f ms) %9.1f MB\n",
                    baseName(programs[k]).c_str(), median(app), median(shown), startup[k],
                    *std::min_element(frame.begin(), frame.end()), *std::max_element(frame.begin(), frame.end()),
                    peak[k]);
    }
    const std::size_t measured = programs.size() - 1;
    for (std::size_t k = 0; k < measured; ++k) {
        std::printf("  %s / %s: start-up %.2f, peak memory %.2f\n", baseName(programs[measured]).c_str(),
                    baseName(programs[k]).c_str(), startup[measured] / startup[k], peak[measured] / peak[k]);
    }
    std::printf("  goals, against %s: start-up <= 1.15, peak memory <= 1.15\n", baseName(programs[0]).c_str());
    return 0;
}
