// SPDX-License-Identifier: GPL-3.0-or-later
// What the probe DLL (FrameProbe.cpp) hands to the start-up benchmark
// (StartupBench.cpp) for one process: a shared block and an event, both
// named after the process id.
#pragma once

#include <windows.h>

#include <cwchar>

struct FrameProbeReport {
    static constexpr DWORD kIdleMs = 300; // from the first frame to the idle figures

    LONGLONG frameCounter = 0; // QueryPerformanceCounter at the first frame
    LONGLONG cpu100ns = -1;    // kernel and user time until idle
    SIZE_T peakWorkingSet = 0; // bytes, until idle
};

// "report" names the shared block, "done" the event set once it is filled.
inline void frameProbeName(wchar_t (&name)[64], DWORD processId, const wchar_t* what)
{
    std::swprintf(name, 64, L"Local\\dmsconv-frameprobe-%lu-%ls", static_cast<unsigned long>(processId), what);
}
