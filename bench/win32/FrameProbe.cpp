// SPDX-License-Identifier: GPL-3.0-or-later
// A probe DLL that the start-up benchmark (StartupBench.cpp) hooks into the
// main thread of each program it starts, so that the programs measured carry
// no code for it: the system loads it into the program with the hooks.
//
// The first frame is the moment the program's top-level window is visible
// and neither it nor any control in it has an update region left: showing a
// window invalidates it and all its controls, and each one's region empties
// as it paints (BeginPaint). The hooks check that after each WM_PAINT the window
// procedure returns from when it was sent (UpdateWindow: WH_CALLWNDPROCRET)
// and each time the thread takes a message from its queue (WH_GETMESSAGE).
// Queued WM_PAINTs are dispatched after the hook sees them, so after taking
// one the probe posts the thread a WM_NULL: it is taken as soon as that
// paint is done, before any later paint, and the check runs then.
//
// At the first frame it notes the time (QueryPerformanceCounter); 300 ms
// later, the window idle, the process's CPU time and peak working set. It
// hands these over in a shared block named after the process id and sets an
// event of the same name.

#include "bench/win32/FrameProbe.h"

#include <windows.h>
#include <psapi.h>

namespace {

bool g_reported = false;
HWND g_lastPainted = nullptr; // the window of the last queued WM_PAINT taken

// The window's top-level window is visible and nothing of the thread's is
// left to paint: QS_PAINT stays set while any of its windows, the controls
// included, has an update region. One call, so that the probe adds next to
// nothing to the start it measures.
bool painted(HWND window)
{
    HWND root = GetAncestor(window, GA_ROOT);
    return root && IsWindowVisible(root) && !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT);
}

DWORD WINAPI reportWhenIdle(void* shared)
{
    auto* report = static_cast<FrameProbeReport*>(shared);
    Sleep(FrameProbeReport::kIdleMs);
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        report->cpu100ns = static_cast<LONGLONG>(ticks(kernel) + ticks(user));
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        report->peakWorkingSet = memory.PeakWorkingSetSize;
    wchar_t name[64];
    frameProbeName(name, GetCurrentProcessId(), L"done");
    if (HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
        SetEvent(done);
        CloseHandle(done);
    }
    return 0;
}

void check(HWND window)
{
    if (g_reported || !window || !painted(window))
        return;
    g_reported = true;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    wchar_t name[64];
    frameProbeName(name, GetCurrentProcessId(), L"report");
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    void* shared = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(FrameProbeReport)) : nullptr;
    if (!shared)
        return;
    static_cast<FrameProbeReport*>(shared)->frameCounter = now.QuadPart;
    if (HANDLE thread = CreateThread(nullptr, 0, reportWhenIdle, shared, 0, nullptr))
        CloseHandle(thread);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK frameProbeAfterSend(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (sent->message == WM_PAINT)
            check(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK frameProbeOnTake(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE && !g_reported) {
        const auto* taken = reinterpret_cast<const MSG*>(lParam);
        if (taken->message == WM_PAINT) {
            g_lastPainted = taken->hwnd;
            PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
        } else {
            check(taken->hwnd ? taken->hwnd : g_lastPainted);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
