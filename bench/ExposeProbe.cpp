// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt generic plugin that the start-up benchmark loads into a program it
// starts (QT_QPA_GENERIC_PLUGINS=exposeprobe), so that the program itself
// needs no code for being measured. It reports on stderr, times as
// CLOCK_MONOTONIC nanoseconds:
//
//   exposeprobe: app <ns>        the application object is being set up
//                                (libraries loaded, platform plugin ready)
//   exposeprobe: shown <ns>      the first top-level window is shown: the
//                                program has built it and called show()
//   exposeprobe: exposed <ns>    that window is exposed and its first frame
//                                painted
//   exposeprobe: cpu <ns>        CPU time the process has used (user and
//                                system), a moment later, when it is idle
//   exposeprobe: peak-rss <kB>   VmHWM of the process, at the same moment
//
// and then ends the program at once with exit status 0. What a program does
// when it closes is not part of its start-up, so it is not run: that keeps
// it out of the instruction counts taken under callgrind, which end with the
// process.
//
// With EXPOSEPROBE_SCREENSHOT=FILE.png set, it first saves the window as the
// platform shows it to that file, so that a change can be checked to leave
// the picture pixel for pixel the same.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {

long long nanoseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

long long monotonicNanoseconds() { return nanoseconds(CLOCK_MONOTONIC); }

long peakResidentKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// How long the window runs after its first frame before the CPU time and the
// peak are read: long enough for anything queued at start to have happened,
// so that the program is idle by then.
constexpr int kSettleMs = 300;

class ExposeProbe : public QObject {
public:
    ExposeProbe()
    {
        report("app", monotonicNanoseconds());
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool show = event->type() == QEvent::Show;
        if (m_exposed || (!show && event->type() != QEvent::Expose))
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isTopLevel())
            return false;
        if (show) {
            if (!m_shown)
                report("shown", monotonicNanoseconds());
            m_shown = true;
            return false;
        }
        m_exposed = true;
        // The expose event paints the first frame when it is delivered; the
        // zero timer runs right after that delivery.
        QTimer::singleShot(0, this, [window = QPointer<QWindow>(window)] {
            report("exposed", monotonicNanoseconds());
            QTimer::singleShot(kSettleMs, [window] {
                report("cpu", nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
                const QString shot = qEnvironmentVariable("EXPOSEPROBE_SCREENSHOT");
                if (window && !shot.isEmpty())
                    window->screen()->grabWindow(window->winId()).save(shot);
                std::fprintf(stderr, "exposeprobe: peak-rss %ld\n", peakResidentKilobytes());
                std::fflush(stderr);
                _exit(0);
            });
        });
        return false;
    }

private:
    static void report(const char* what, long long ns)
    {
        std::fprintf(stderr, "exposeprobe: %s %lld\n", what, ns);
        std::fflush(stderr);
    }

    bool m_shown = false;
    bool m_exposed = false;
};

} // namespace

class ExposeProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ExposeProbe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("exposeprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // Without a parent: the application deletes the objects its generic
        // plugins create.
        return new ExposeProbe;
    }
};

#include "ExposeProbe.moc"
