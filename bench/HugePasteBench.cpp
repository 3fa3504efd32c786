// SPDX-License-Identifier: GPL-3.0-or-later
// A huge paste into `w`, the field without a limit, as a user makes it: the
// window is open, the caret is in `w`, the clipboard holds N digits, Ctrl+V.
// For each N (1 k, 1 M and 10 M characters) a fresh process measures
//
//   paste    Ctrl+V until the window has painted the pasted text;
//   click    the next click into `w` until the window has painted again;
//   key      the next key (Home) until the window has painted again;
//   type     then a typed character, until the window has painted again;
//   idle     CPU used per second of wall time while the caret stays in `w`;
//   peak     the process's peak resident memory, and its growth over the
//            window as it was before the clipboard was filled;
//
// and the parent prints them beside the goals. Copy comes back whole, or the
// run fails.
//
//   huge_paste_bench [--idle-seconds S] [N...]
//
// Runs on the platform QT_QPA_PLATFORM names, offscreen when it is unset
// (QT_QPA_PLATFORM=xcb under Xvfb for the real X11 plugin).

#include "ui/FieldEdit.h"
#include "ui/Form1Window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Delivers the events that a press and a release would.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

void sendClick(QWidget* target, QPoint at)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

double paintedAfter(QWidget* window, QElapsedTimer& timer)
{
    window->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

int child(int argc, char** argv, qsizetype size, double idleSeconds)
{
    QApplication app(argc, argv);
    ui::Form1Window window(u',');
    window.show();
    window.activateWindow();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    auto* w = window.findChild<ui::FieldEdit*>(QStringLiteral("w"));
    if (w == nullptr) {
        std::fprintf(stderr, "no field w\n");
        return 1;
    }
    sendClick(w, w->rect().center());
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const double baseMb = peakMb();

    QString digits(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        digits[i] = QChar(u'0' + static_cast<char16_t>(i % 10));
    QApplication::clipboard()->setText(digits);
    digits = QString(); // the clipboard holds the only copy, as after a copy elsewhere

    QElapsedTimer timer;
    timer.start();
    sendKey(w, Qt::Key_V, Qt::ControlModifier);
    const double pasteMs = paintedAfter(&window, timer);
    if (w->text().size() != size) {
        std::fprintf(stderr, "pasted %lld of %lld characters\n", static_cast<long long>(w->text().size()),
                     static_cast<long long>(size));
        return 1;
    }

    timer.restart();
    sendClick(w, QPoint(w->width() / 3, w->height() / 2));
    const double clickMs = paintedAfter(&window, timer);

    timer.restart();
    sendKey(w, Qt::Key_Home, Qt::NoModifier);
    const double keyMs = paintedAfter(&window, timer);

    timer.restart();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(w, &typed);
    const double typeMs = paintedAfter(&window, timer);
    w->backspace(); // the text is the pasted one again

    // Idle with the caret in w: only the caret's blink runs. What the key
    // left to do is done first.
    w->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    // A loop of its own: QCoreApplication::quit() would close the window
    // and count the closing as idle time.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(idleSeconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double idlePercent = 100.0 * (cpuSeconds() - cpuBefore) / (static_cast<double>(idle.nsecsElapsed()) / 1e9);

    // The text comes back whole through copy.
    w->selectAll();
    sendKey(w, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    bool whole = copied.size() == size;
    for (qsizetype i = 0; whole && i < size; ++i)
        whole = copied[i] == QChar(u'0' + static_cast<char16_t>(i % 10));
    if (!whole) {
        std::fprintf(stderr, "copy gave back %lld characters, not the %lld pasted\n",
                     static_cast<long long>(copied.size()), static_cast<long long>(size));
        return 1;
    }

    std::printf("%lld %.2f %.2f %.2f %.2f %.2f %.1f %.1f\n", static_cast<long long>(size), pasteMs, clickMs, keyMs,
                typeMs, idlePercent, peakMb(), peakMb() - baseMb);
    return 0;
}

struct Result {
    long long size = 0;
    double pasteMs = 0, clickMs = 0, keyMs = 0, typeMs = 0, idlePercent = 0, peakMb = 0, growthMb = 0;
};

bool runChild(const char* self, long long size, double idleSeconds, Result& result)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string sizeArg = std::to_string(size);
        const std::string idleArg = std::to_string(idleSeconds);
        execl(self, self, "--child", sizeArg.c_str(), idleArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(out.c_str(), "%lld %lf %lf %lf %lf %lf %lf %lf", &result.size, &result.pasteMs,
                       &result.clickMs, &result.keyMs, &result.typeMs, &result.idlePercent, &result.peakMb,
                       &result.growthMb)
           == 8;
}

const char* verdict(bool met)
{
    return met ? "MET" : "MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, std::atoll(argv[2]), std::atof(argv[3]));

    double idleSeconds = 3.0;
    std::vector<long long> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc)
            idleSeconds = std::atof(argv[++i]);
        else
            sizes.push_back(std::atoll(argv[i]));
    }
    if (sizes.empty())
        sizes = {1'000, 1'000'000, 10'000'000};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::printf("Huge paste into w (platform %s; idle measured over %.1f s)\n", std::getenv("QT_QPA_PLATFORM"),
                idleSeconds);
    std::printf("%12s %10s %10s %10s %10s %8s %9s %9s\n", "characters", "paste ms", "click ms", "key ms",
                "type ms", "idle %", "peak MB", "growth MB");
    bool ok = true;
    std::vector<Result> results;
    for (const long long size : sizes) {
        Result r;
        if (!runChild(argv[0], size, idleSeconds, r)) {
            std::printf("%12lld  FAILED\n", size);
            ok = false;
            continue;
        }
        std::printf("%12lld %10.2f %10.2f %10.2f %10.2f %8.2f %9.1f %9.1f\n", r.size, r.pasteMs, r.clickMs,
                    r.keyMs, r.typeMs, r.idlePercent, r.peakMb, r.growthMb);
        results.push_back(r);
    }
    // The goals: a 1 M paste below 50 ms; after a 10 M paste, the next click
    // and key within 0.5 s, no measurable CPU while idle, peak below 200 MB.
    for (const Result& r : results) {
        if (r.size == 1'000'000)
            std::printf("1 M paste below 50 ms: %.2f ms  %s\n", r.pasteMs, verdict(r.pasteMs < 50));
        if (r.size == 10'000'000) {
            std::printf("10 M: next click, key and typed character within 500 ms: %.2f / %.2f / %.2f ms  %s\n",
                        r.clickMs, r.keyMs, r.typeMs, verdict(r.clickMs < 500 && r.keyMs < 500 && r.typeMs < 500));
            std::printf("10 M: idle CPU with the caret in w below 1 %%: %.2f %%  %s\n", r.idlePercent,
                        verdict(r.idlePercent < 1.0));
            std::printf("10 M: peak memory below 200 MB: %.1f MB  %s\n", r.peakMb, verdict(r.peakMb < 200));
        }
    }
    return ok ? 0 : 1;
}
