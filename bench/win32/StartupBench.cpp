// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of dmsconv.exe beside windows that show the same thing with less,
// all started afresh many times by this program, which runs as a Windows
// program itself (under Wine here) so that each start is a CreateProcess like
// a click on a shortcut, without the cost of starting Wine's loader from a
// shell.
//
//   startup_bench_win32 [--runs N] REFERENCE.exe... FLOOR.exe MEASURED.exe
//
// FLOOR.exe is the window with MEASURED.exe's native controls and no code of
// MEASURED.exe's own (MinimalWindow.cpp built with them): the goals are set
// against it, since no window made of those controls starts faster than the
// platform makes them. Each REFERENCE.exe (the minimal window: the picture
// and one line of text) is measured in the same turns and its ratios are
// printed for information: what the native controls themselves cost.
//
// Each program is created suspended, the probe DLL (FrameProbe.cpp) is
// hooked into its main thread, and then it runs. For each start it takes,
// from the probe:
// - the first frame: the time from CreateProcess until the window is
//   visible and it and every control in it have painted (see FrameProbe.cpp);
// - the CPU time (user and kernel) the process used until it is idle, 300 ms
//   after that first frame, as the Linux start-up benchmark does;
// - the peak working set until then, for information.
// (Polling the window from here instead would load the Wine server, which
// the program measured needs, the more the more controls it has; and
// WaitForInputIdle is signalled by Wine at times before the window shows.)
// The programs take turns, in an order reversed on every other run, so that a
// change in the machine's load affects all alike. It prints the medians, the
// ratios, and MET or MISSED for each goal: first frame and CPU time within
// 1.10 times FLOOR.exe, and MEASURED.exe under 2 MB. Exits with 1 when a goal
// is missed, 2 when a program cannot be measured.

#include "bench/win32/FrameProbe.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kGoal = 1.10;
constexpr double kSizeGoalBytes = 2.0 * 1024 * 1024;
constexpr DWORD kTimeoutMs = 30'000;

struct Sample {
    double frameMs;
    double cpuMs;
    double peakMb;
};

double seconds(LONGLONG ticks)
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return static_cast<double>(ticks) / static_cast<double>(frequency);
}

LONGLONG now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

std::string narrow(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::wstring baseName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// An exported hook procedure of the probe, or null. GetProcAddress returns
// every export as one pointer type; copying it into the real type is what the
// platform defines.
HOOKPROC hookProcedure(HMODULE module, const char* name)
{
    const FARPROC exported = GetProcAddress(module, name);
    HOOKPROC hook = nullptr;
    static_assert(sizeof hook == sizeof exported);
    std::memcpy(&hook, &exported, sizeof hook);
    return hook;
}

struct Probe {
    HMODULE module = nullptr;
    HOOKPROC afterSend = nullptr;
    HOOKPROC onTake = nullptr;
};

std::optional<Sample> runOnce(const Probe& probe, const std::wstring& program)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const LONGLONG start = now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
        std::fprintf(stderr, "startup_bench_win32: cannot start %s (error %lu)\n", narrow(program).c_str(),
                     GetLastError());
        return std::nullopt;
    }
    wchar_t name[64];
    frameProbeName(name, process.dwProcessId, L"report");
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FrameProbeReport), name);
    auto* report = mapping ? static_cast<FrameProbeReport*>(
                                 MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(FrameProbeReport)))
                           : nullptr;
    frameProbeName(name, process.dwProcessId, L"done");
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, name);
    HHOOK afterSend = SetWindowsHookExW(WH_CALLWNDPROCRET, probe.afterSend, probe.module, process.dwThreadId);
    HHOOK onTake = SetWindowsHookExW(WH_GETMESSAGE, probe.onTake, probe.module, process.dwThreadId);
    bool reported = false;
    if (report && done && afterSend && onTake) {
        *report = FrameProbeReport{};
        ResumeThread(process.hThread);
        HANDLE waits[] = {done, process.hProcess};
        reported = WaitForMultipleObjects(2, waits, FALSE, kTimeoutMs) == WAIT_OBJECT_0;
    }
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process.hProcess, &exitCode) && exitCode == STILL_ACTIVE;
    const FrameProbeReport figures = report ? *report : FrameProbeReport{};

    for (HHOOK hook : {afterSend, onTake}) {
        if (hook)
            UnhookWindowsHookEx(hook);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    if (report)
        UnmapViewOfFile(report);
    for (HANDLE handle : {mapping, done, process.hThread, process.hProcess}) {
        if (handle)
            CloseHandle(handle);
    }

    if (!reported || !running || figures.cpu100ns < 0) {
        std::fprintf(stderr, "startup_bench_win32: %s %s\n", narrow(baseName(program)).c_str(),
                     !reported ? "painted no window within 30 s" : "ended before it was idle");
        return std::nullopt;
    }
    return Sample{seconds(figures.frameCounter - start) * 1e3, static_cast<double>(figures.cpu100ns) / 1e4,
                  static_cast<double>(figures.peakWorkingSet) / (1024.0 * 1024.0)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double frameMs, minFrameMs, maxFrameMs, cpuMs, peakMb, sizeMb;
};

double fileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<double>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int runs = 20;
    std::vector<std::wstring> programs;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg(argv[i]);
        if (arg == L"--runs" && i + 1 < argc)
            runs = std::max(1, _wtoi(argv[++i]));
        else
            programs.push_back(arg);
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: startup_bench_win32 [--runs N] REFERENCE.exe... FLOOR.exe MEASURED.exe\n");
        return 2;
    }

    // The probe is the DLL beside this program.
    std::wstring probePath(MAX_PATH, L'\0');
    probePath.resize(GetModuleFileNameW(nullptr, probePath.data(), MAX_PATH));
    probePath = probePath.substr(0, probePath.find_last_of(L"\\/") + 1) + L"frameprobe.dll";
    Probe probe;
    probe.module = LoadLibraryW(probePath.c_str());
    if (probe.module) {
        probe.afterSend = hookProcedure(probe.module, "frameProbeAfterSend");
        probe.onTake = hookProcedure(probe.module, "frameProbeOnTake");
    }
    if (!probe.afterSend || !probe.onTake) {
        std::fprintf(stderr, "startup_bench_win32: cannot load %s\n", narrow(probePath).c_str());
        return 2;
    }

    // One untimed start of each fills the page cache and Wine's font cache.
    for (const std::wstring& program : programs) {
        if (!runOnce(probe, program))
            return 2;
    }
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = run % 2 ? programs.size() - 1 - k : k;
            const auto sample = runOnce(probe, programs[which]);
            if (!sample)
                return 2;
            samples[which].push_back(*sample);
        }
    }

    std::vector<Figures> figures;
    for (std::size_t k = 0; k < programs.size(); ++k) {
        std::vector<double> frame, cpu, mb;
        for (const Sample& s : samples[k]) {
            frame.push_back(s.frameMs);
            cpu.push_back(s.cpuMs);
            mb.push_back(s.peakMb);
        }
        figures.push_back(Figures{median(frame), *std::min_element(frame.begin(), frame.end()),
                                  *std::max_element(frame.begin(), frame.end()), median(cpu), median(mb),
                                  fileSize(programs[k]) / (1024.0 * 1024.0)});
    }

    std::printf("\nStart-up under Wine, %d fresh processes of each program, each started with\n"
                "CreateProcess by a Windows program. Medians of the time from CreateProcess to\n"
                "the first frame (the window and every control in it visible and painted), of\n"
                "the CPU time used and of the peak working set until the window is idle (300 ms\n"
                "after its first frame), and the .exe's size.\n",
                runs);
    std::printf("  %-28s %12s %17s %10s %12s %10s\n", "", "first frame", "(min - max)", "CPU time", "peak memory",
                ".exe size");
    for (std::size_t k = 0; k < programs.size(); ++k) {
        const Figures& f = figures[k];
        std::printf("  %-28s %9.1f ms   (%5.1f - %5.1f ms) %7.1f ms %9.1f MB %7.2f MB\n",
                    narrow(baseName(programs[k])).c_str(), f.frameMs, f.minFrameMs, f.maxFrameMs, f.cpuMs,
                    f.peakMb, f.sizeMb);
    }
    const std::size_t measured = programs.size() - 1;
    const Figures& m = figures[measured];
    const Figures& floor = figures[measured - 1];
    const std::string name = narrow(baseName(programs[measured]));
    const std::string floorName = narrow(baseName(programs[measured - 1]));
    for (std::size_t k = 0; k < measured; ++k) {
        const Figures& r = figures[k];
        std::printf("  %s / %s: first frame %.2f, CPU time %.2f, peak memory %.2f%s\n", name.c_str(),
                    narrow(baseName(programs[k])).c_str(), m.frameMs / r.frameMs, m.cpuMs / r.cpuMs,
                    m.peakMb / r.peakMb, k + 1 < measured ? " (for information)" : "");
    }

    int missed = 0;
    auto goal = [&](const char* what, double ratio) {
        const bool met = ratio <= kGoal;
        missed += met ? 0 : 1;
        std::printf("  goal: %-11s <= %.2f x %s: %.3f  %s\n", what, kGoal, floorName.c_str(), ratio,
                    met ? "MET" : "MISSED");
    };
    goal("first frame", m.frameMs / floor.frameMs);
    goal("CPU time", m.cpuMs / floor.cpuMs);
    const bool small = m.sizeMb >= 0 && m.sizeMb * 1024 * 1024 < kSizeGoalBytes;
    missed += small ? 0 : 1;
    std::printf("  goal: %s < 2 MB: %.2f MB  %s\n", name.c_str(), m.sizeMb, small ? "MET" : "MISSED");
    if (missed > 0)
        std::printf("\nstartup_bench_win32: %d goal%s MISSED\n", missed, missed == 1 ? "" : "s");
    std::fflush(stdout);
    return missed > 0 ? 1 : 0;
}
