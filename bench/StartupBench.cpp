// Starts two Qt programs afresh, many times each, on the offscreen platform
// with the exposeprobe plugin loaded, and prints the median time from process
// start to the first frame of the window and the median peak resident memory
// of each, and the ratios of the second program to the first (the reference).
//
//   startup_bench [--runs N] PLUGIN_DIR REFERENCE MEASURED
//
// PLUGIN_DIR holds generic/libexposeprobe.so. The two programs alternate, so
// that a change in the machine's load affects both alike. Standard C++ and
// POSIX only: nothing here may share a library with what it measures.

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
    double startupMs;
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

    long long exposed = -1;
    long peakKb = -1;
    std::size_t pos = 0;
    while (pos < output.size()) {
        const std::size_t eol = std::min(output.find('\n', pos), output.size());
        const std::string line = output.substr(pos, eol - pos);
        std::sscanf(line.c_str(), "exposeprobe: exposed %lld", &exposed);
        std::sscanf(line.c_str(), "exposeprobe: peak-rss %ld", &peakKb);
        pos = eol + 1;
    }
    if (exposed < 0 || peakKb < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s did not report a shown window and exit 0; its output:\n%s\n",
                     program.c_str(), output.c_str());
        return std::nullopt;
    }
    return Sample{static_cast<double>(exposed - start) / 1e6, static_cast<double>(peakKb) / 1024.0};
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
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PLUGIN_DIR REFERENCE MEASURED\n");
        return 2;
    }
    const std::vector<std::string> env = childEnvironment(args[0]);
    const std::vector<std::string> programs{args[1], args[2]};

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

    std::printf("\nStart-up, offscreen platform, %d fresh processes each: time from process start\n"
                "to the first frame of the window, and peak resident memory (VmHWM) %d ms later.\n",
                runs, 300);
    std::printf("  %-16s %12s %20s %14s\n", "", "median", "min - max", "peak memory");
    std::vector<double> startup(programs.size());
    std::vector<double> peak(programs.size());
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::vector<double> ms;
        std::vector<double> mb;
        for (const Sample& s : samples[k]) {
            ms.push_back(s.startupMs);
            mb.push_back(s.peakMb);
        }
        startup[k] = median(ms);
        peak[k] = median(mb);
        std::printf("  %-16s %9.1f ms %8.1f - %6.1f ms %11.1f MB\n", baseName(programs[k]).c_str(), startup[k],
                    *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), peak[k]);
    }
    const std::string ratioName = baseName(programs[1]) + " / " + baseName(programs[0]);
    std::printf("  %-16s %12.2f %20s %14.2f\n", ratioName.c_str(), startup[1] / startup[0], "", peak[1] / peak[0]);
    std::printf("  goals: start-up ratio <= 1.15, memory ratio <= 1.15\n");
    return 0;
}
