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
//   exposeprobe: peak-rss <kB>   VmHWM of the process, a moment later
//
// and then ends the program through QCoreApplication::quit(), as closing the
// window would.

#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long long monotonicNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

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

// How long the window runs after its first frame before the peak is read:
// long enough for anything queued at start to have happened.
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
        QTimer::singleShot(0, this, [] {
            report("exposed", monotonicNanoseconds());
            QTimer::singleShot(kSettleMs, [] {
                std::fprintf(stderr, "exposeprobe: peak-rss %ld\n", peakResidentKilobytes());
                std::fflush(stderr);
                QCoreApplication::quit();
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
