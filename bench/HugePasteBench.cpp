// SPDX-License-Identifier: GPL-3.0-or-later
// A huge text in `w`, the field without a limit, edited as a user edits it:
// the window is open, the caret is in `w`, the clipboard holds N digits,
// Ctrl+V; then every ordinary edit of the pasted text, each with its undo and
// redo. For each N (1 k, 1 M and 10 M characters) a fresh process measures
// each step from its input event until the window has painted again:
//
//   paste, its undo and redo;
//   a click and a double-click in the box;
//   a typed character, Backspace, Delete, each with its undo and redo;
//   Home, End, character and word moves, with and without Shift;
//   select all, copy, cut (with undo and redo), select all + Delete (with
//   undo and redo);
//   what assistive technology asks: characterRect of the last character,
//   offsetAtPoint of the box's centre, text(start, end) of 100 characters;
//   Ctrl+Backspace, Ctrl+Delete, an input method's commit, a drop, Shift+click
//   and the accessible insert, delete and replace, each with its undo;
//   the accessible text at, before and after an offset by character, word,
//   sentence, line and paragraph, the count, the value, the attributes, the
//   caret, the selection, scrolling to a substring, and setting the value;
//   a mouse sweep, a triple click, a drag started (and cancelled), a
//   middle-click paste of the primary selection where there is one;
//   the line-deleting keys where the platform binds them;
//   the context menu opened, and each of its entries chosen;
//   Tab out of the box and Shift+Tab back, and the two buttons that write w
//   (the conversion and the clear);
//
// A step the platform cannot take (no primary selection offscreen) is listed
// as not measured, with why.
//
// then the CPU used per second of wall time while the caret stays in `w`
// (idle), and the process's peak resident memory after the whole sequence
// (and its growth over the window as it was before the clipboard was
// filled). The parent prints them beside the goals. The text comes back whole
// through copy, or the run fails.
//
//   huge_paste_bench [--idle-seconds S] [N...]
//
// Runs on the platform QT_QPA_PLATFORM names, offscreen when it is unset
// (QT_QPA_PLATFORM=xcb under Xvfb for the real X11 plugin). The text box is
// reached only through events and its accessible interface, as a user and a
// screen reader reach it.

#include "ui/Form1Window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// Delivers the events that a press and a release would, with the key's text.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

void sendClick(QWidget* target, QPoint at)
{
    sendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void sendDoubleClick(QWidget* target, QPoint at)
{
    sendClick(target, at);
    sendMouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

double paintedAfter(QWidget* window, QElapsedTimer& timer)
{
    window->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

bool isPasted(const QString& text, qsizetype size)
{
    if (text.size() != size)
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != QChar(u'0' + static_cast<char16_t>(i % 10)))
            return false;
    }
    return true;
}

// With a screen reader listening (bench/with-screen-reader.sh), the events of
// an edit of the whole text carry 10 M characters, which the bus and the
// listener take a while to read. Each step starts, untimed, once the listener
// has taken every event sent before, as a user's edits come seconds apart,
// and so does the idle time. The window is renamed to a name the listener
// waits for, which reaches it after every event sent before; it answers by
// writing the file named DMSCONV_LISTENER_CAUGHT_UP, with the length of the
// longest text a change event carried and the characters change events
// carried since its previous answer. Returns how long the wait took and
// those two; without a listener, at once.
struct CaughtUp {
    qint64 waitedMs = 0;
    long long carried = -1;
    long long carriedSince = -1;
};

CaughtUp waitForListener(QWidget* window)
{
    static const QString caughtUp = qEnvironmentVariable("DMSCONV_LISTENER_CAUGHT_UP");
    static int round = 0;
    if (caughtUp.isEmpty())
        return {};
    constexpr int kTimeoutMs = 60'000;
    QElapsedTimer waited;
    waited.start();
    QFile::remove(caughtUp);
    window->setAccessibleName(caughtUp + QLatin1Char('#') + QString::number(++round));
    // The listener asks this process for the renamed object's name, so the
    // event loop runs while it waits.
    while (!QFile::exists(caughtUp) && waited.elapsed() < kTimeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QFile answer(caughtUp);
    if (!answer.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the screen reader's listener did not catch up within %d s\n", kTimeoutMs / 1000);
        std::exit(1);
    }
    const QList<QByteArray> figures = answer.readAll().simplified().split(' ');
    return CaughtUp{waited.elapsed(), figures.value(0).toLongLong(), figures.value(1).toLongLong()};
}

int child(int argc, char** argv, qsizetype size, double idleSeconds)
{
    QApplication app(argc, argv);
    ui::Form1Window window(u',');
    window.show();
    window.activateWindow();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    auto* w = window.findChild<QWidget*>(QStringLiteral("w"));
    QAccessibleInterface* accessible = w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
    QAccessibleTextInterface* text = accessible != nullptr ? accessible->textInterface() : nullptr;
    if (text == nullptr) {
        std::fprintf(stderr, "no text box w with a text interface\n");
        return 1;
    }
    const auto characters = [text] { return static_cast<qsizetype>(text->characterCount()); };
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
    // One step: `act`, then the repaint; its time goes out as "step NAME MS".
    // With a screen reader listening, the characters the step's change
    // events carried follow as "carried-by NAME N", once the listener has
    // taken them (untimed).
    const auto step = [&](const char* name, const auto& act) {
        waitForListener(&window);
        timer.restart();
        act();
        const double ms = paintedAfter(&window, timer);
        std::printf("step %s %.3f\n", name, ms);
        if (const CaughtUp after = waitForListener(&window); after.carriedSince >= 0)
            std::printf("carried-by %s %lld\n", name, after.carriedSince);
    };
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& keyText = {}) {
        return [&, k, modifiers, keyText] { sendKey(w, k, modifiers, keyText); };
    };
    const auto undo = key(Qt::Key_Z, Qt::ControlModifier);
    const auto redo = key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const auto expectSize = [&](qsizetype expected, const char* after) {
        if (characters() != expected) {
            std::fprintf(stderr, "after %s: %lld characters, not %lld\n", after,
                         static_cast<long long>(characters()), static_cast<long long>(expected));
            std::exit(1);
        }
    };

    step("paste", key(Qt::Key_V, Qt::ControlModifier));
    expectSize(size, "paste");
    step("paste-undo", undo);
    step("paste-redo", redo);
    expectSize(size, "paste, undo and redo");

    step("click", [&] { sendClick(w, QPoint(w->width() / 3, w->height() / 2)); });
    step("double-click", [&] { sendDoubleClick(w, QPoint(w->width() / 2, w->height() / 2)); });

    // At the end of the text, then in its middle (Home, then word moves).
    step("end", key(Qt::Key_End));
    step("type", key(Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    step("type-undo", undo);
    step("type-redo", redo);
    step("backspace", key(Qt::Key_Backspace));
    step("backspace-undo", undo);
    step("backspace-redo", redo);
    expectSize(size, "typing and Backspace");
    step("left", key(Qt::Key_Left));
    step("right", key(Qt::Key_Right));
    step("word-left", key(Qt::Key_Left, Qt::ControlModifier));
    step("word-right", key(Qt::Key_Right, Qt::ControlModifier));
    step("shift-left", key(Qt::Key_Left, Qt::ShiftModifier));
    step("shift-right", key(Qt::Key_Right, Qt::ShiftModifier));
    step("shift-word-left", key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier));
    step("shift-word-right", key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier));
    step("shift-home", key(Qt::Key_Home, Qt::ShiftModifier));
    step("shift-end", key(Qt::Key_End, Qt::ShiftModifier));
    step("home", key(Qt::Key_Home));
    step("delete", key(Qt::Key_Delete));
    step("delete-undo", undo);
    step("delete-redo", redo);
    step("delete-undo-again", undo);
    expectSize(size, "Delete, undo, redo, undo");

    step("select-all", key(Qt::Key_A, Qt::ControlModifier));
    step("copy", key(Qt::Key_C, Qt::ControlModifier));
    if (!isPasted(QApplication::clipboard()->text(), size)) {
        std::fprintf(stderr, "copy gave back %lld characters, not the %lld pasted\n",
                     static_cast<long long>(QApplication::clipboard()->text().size()), static_cast<long long>(size));
        return 1;
    }
    step("cut", key(Qt::Key_X, Qt::ControlModifier));
    expectSize(0, "cut");
    step("cut-undo", undo);
    expectSize(size, "undo of the cut");
    step("cut-redo", redo);
    step("cut-undo-again", undo);
    expectSize(size, "cut, undo, redo, undo");
    step("select-all-2", key(Qt::Key_A, Qt::ControlModifier));
    step("select-all-delete", key(Qt::Key_Delete));
    expectSize(0, "select all + Delete");
    step("select-all-delete-undo", undo);
    expectSize(size, "undo of select all + Delete");
    step("select-all-delete-redo", redo);
    step("select-all-delete-undo-again", undo);
    expectSize(size, "select all + Delete, undo, redo, undo");

    // What a screen reader asks, with the end of the text in view, after an
    // edit in the middle, so that the text is held in more than one piece.
    const int middle = static_cast<int>(size / 2);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    if (editable == nullptr) {
        std::fprintf(stderr, "the text box w has no editable-text interface\n");
        return 1;
    }
    const auto editInTheMiddle = [&] {
        editable->insertText(middle, QStringLiteral("9"));
        expectSize(size + 1, "an insertion in the middle");
    };
    const auto undoTheEdit = [&] {
        sendKey(w, Qt::Key_Z, Qt::ControlModifier);
        expectSize(size, "the insertion in the middle, undone");
    };
    editInTheMiddle();
    step("end-2", key(Qt::Key_End));
    QRect lastRect;
    step("a11y-characterRect", [&] { lastRect = text->characterRect(static_cast<int>(size)); });
    int offset = -1;
    step("a11y-offsetAtPoint", [&] { offset = text->offsetAtPoint(w->mapToGlobal(w->rect().center())); });
    QString read;
    step("a11y-text", [&] { read = text->text(middle, middle + 100); });
    const QRect box(w->mapToGlobal(QPoint(0, 0)), w->size());
    std::printf("a11y last character at %d,%d %dx%d in box %d,%d %dx%d; centre at offset %d\n", lastRect.x(),
                lastRect.y(), lastRect.width(), lastRect.height(), box.x(), box.y(), box.width(), box.height(),
                offset);
    if (read.size() != std::min<qsizetype>(100, size + 1 - middle)) {
        std::fprintf(stderr, "accessible text(start, end) gave %lld characters\n",
                     static_cast<long long>(read.size()));
        return 1;
    }
    undoTheEdit();

    // The other ways a user or a screen reader edits the text: word deletes,
    // an input method's commit, a drop, a Shift+click selection, and the
    // accessible editable-text calls, each with its undo.
    step("end-3", key(Qt::Key_End));
    step("word-backspace", key(Qt::Key_Backspace, Qt::ControlModifier));
    step("word-backspace-undo", undo);
    expectSize(size, "Ctrl+Backspace, undo");
    step("home-2", key(Qt::Key_Home));
    step("word-delete", key(Qt::Key_Delete, Qt::ControlModifier));
    step("word-delete-undo", undo);
    expectSize(size, "Ctrl+Delete, undo");
    step("input-method-commit", [&] {
        QInputMethodEvent commit({}, {});
        commit.setCommitString(QStringLiteral("5"));
        QCoreApplication::sendEvent(w, &commit);
    });
    step("input-method-commit-undo", undo);
    expectSize(size, "an input method's commit, undo");
    step("shift-click", [&] {
        sendMouse(w, QEvent::MouseButtonPress, QPoint(w->width() - 4, w->height() / 2), Qt::LeftButton,
                  Qt::ShiftModifier);
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(w->width() - 4, w->height() / 2), Qt::NoButton,
                  Qt::ShiftModifier);
    });
    step("drop", [&] {
        // Outside a drag session the application delivers no drop: the
        // event goes to the box itself, as the window system's would.
        QMimeData data;
        data.setText(QStringLiteral("42"));
        QDropEvent event(QPointF(w->width() / 2, w->height() / 2), Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        static_cast<QObject*>(w)->event(&event);
    });
    step("drop-undo", undo);
    expectSize(size, "a drop, undo");
    step("a11y-insertText", [&] { editable->insertText(static_cast<int>(size / 2), QStringLiteral("9")); });
    step("a11y-insertText-undo", undo);
    step("a11y-deleteText", [&] { editable->deleteText(static_cast<int>(size / 2), static_cast<int>(size / 2) + 1); });
    step("a11y-deleteText-undo", undo);
    step("a11y-replaceText-all", [&] { editable->replaceText(0, static_cast<int>(size), QStringLiteral("1")); });
    step("a11y-replaceText-all-undo", undo);
    expectSize(size, "the accessible insert, delete and replace, each undone");

    // What a screen reader asks as the caret moves and what it may set: the
    // character, word, sentence, line and paragraph at an offset in the
    // middle (all digits: one word, one line), the neighbours, the whole
    // value, the selection and the caret; again after an edit in the middle.
    editInTheMiddle();
    const std::pair<const char*, QAccessible::TextBoundaryType> boundaries[] = {
        {"char", QAccessible::CharBoundary},         {"word", QAccessible::WordBoundary},
        {"sentence", QAccessible::SentenceBoundary}, {"line", QAccessible::LineBoundary},
        {"paragraph", QAccessible::ParagraphBoundary},
    };
    int from = 0, to = 0;
    for (const auto& [boundaryName, boundary] : boundaries) {
        const std::string name = std::string("a11y-textAtOffset-") + boundaryName;
        step(name.c_str(), [&, boundary = boundary] { read = text->textAtOffset(middle, boundary, &from, &to); });
    }
    for (const auto& [boundaryName, boundary] : {boundaries[0], boundaries[1]}) {
        const std::string before = std::string("a11y-textBeforeOffset-") + boundaryName;
        step(before.c_str(), [&, boundary = boundary] { read = text->textBeforeOffset(middle, boundary, &from, &to); });
        const std::string after = std::string("a11y-textAfterOffset-") + boundaryName;
        step(after.c_str(), [&, boundary = boundary] { read = text->textAfterOffset(middle, boundary, &from, &to); });
    }
    int count = 0;
    step("a11y-characterCount", [&] { count = text->characterCount(); });
    if (count != size + 1) {
        std::fprintf(stderr, "accessible characterCount gave %d\n", count);
        return 1;
    }
    step("a11y-value", [&] { read = accessible->text(QAccessible::Value); });
    step("a11y-attributes", [&] { read = text->attributes(middle, &from, &to); });
    step("a11y-setCursorPosition", [&] { text->setCursorPosition(middle); });
    step("a11y-setSelection", [&] { text->setSelection(0, middle, middle + 100); });
    step("a11y-selection", [&] { text->selection(0, &from, &to); });
    step("a11y-scrollToSubstring", [&] { text->scrollToSubstring(static_cast<int>(size) - 10, static_cast<int>(size)); });
    undoTheEdit();
    step("a11y-setValue", [&] { accessible->setText(QAccessible::Value, QStringLiteral("1")); });
    expectSize(1, "the accessible value set");
    step("a11y-setValue-undo", undo);
    expectSize(size, "the accessible value set, undo");

    // Selecting, dragging and pasting with the mouse: a press-and-sweep
    // across the box, a triple click, a drag of the whole text out of the
    // box (cancelled once it has started, as Esc does) and, where the desktop
    // has a primary selection, a middle-click paste of it.
    const int y = w->height() / 2;
    sendKey(w, Qt::Key_End, Qt::NoModifier); // nothing selected: the press starts a selection, not a drag
    step("mouse-select", [&] {
        sendMouse(w, QEvent::MouseButtonPress, QPoint(6, y), Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, QPoint(w->width() - 6, y), Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(w->width() - 6, y), Qt::NoButton);
    });
    step("triple-click", [&] {
        sendDoubleClick(w, QPoint(w->width() / 2, y));
        sendClick(w, QPoint(w->width() / 2, y));
    });
    step("drag-start", [&] {
        const QPoint at(w->width() / 2, y);
        sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Esc to the window, once the drag's own loop runs (where the
        // platform has one), as the window system delivers it.
        QTimer::singleShot(0, w, [w] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(w->window()->windowHandle(), &escape);
        });
        sendMouse(w, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 4, 0), Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, at + QPoint(QApplication::startDragDistance() + 4, 0),
                  Qt::NoButton);
    });
    expectSize(size, "a drag, cancelled");
    if (QApplication::clipboard()->supportsSelection()) {
        sendKey(w, Qt::Key_A, Qt::ControlModifier); // the whole text becomes the primary selection
        step("middle-click-paste", [&] {
            const QPoint at(w->width() - 4, y);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::MiddleButton,
                              Qt::MiddleButton, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)),
                                Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
        });
        expectSize(2 * size, "a middle-click paste of the whole text");
        step("middle-click-paste-undo", undo);
        expectSize(size, "a middle-click paste, undo");
    } else {
        std::printf("skip middle-click-paste this platform has no primary selection\n");
    }

    // The line-deleting keys, where the platform binds them (Ctrl+K and
    // Ctrl+U on X11): from the start, everything goes to the clipboard.
    const std::pair<const char*, QKeySequence::StandardKey> lineKeys[] = {
        {"delete-end-of-line", QKeySequence::DeleteEndOfLine},
        {"delete-complete-line", QKeySequence::DeleteCompleteLine},
    };
    for (const auto& [name, standardKey] : lineKeys) {
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(standardKey);
        if (bindings.isEmpty()) {
            std::printf("skip %s this platform binds no key to it\n", name);
            continue;
        }
        const QKeyCombination combination = bindings.first()[0];
        sendKey(w, Qt::Key_Home, Qt::NoModifier);
        step(name, key(combination.key(), combination.keyboardModifiers()));
        expectSize(0, name);
        step((std::string(name) + "-undo").c_str(), undo);
        expectSize(size, name);
    }

    // The box's context menu, opened with the mouse each time, and each of
    // its entries chosen: the time runs from the click that opens it until
    // it is painted, or until the chosen entry's edit is painted.
    const auto chooseFromMenu = [&](const char* entry) {
        return [&, entry] {
            const QPoint at(w->width() / 2, y);
            QContextMenuEvent open(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
            QApplication::sendEvent(w, &open);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                std::fprintf(stderr, "the context menu did not open\n");
                std::exit(1);
            }
            menu->repaint();
            if (entry != nullptr) {
                auto* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
                if (action == nullptr || !action->isEnabled()) {
                    std::fprintf(stderr, "the context menu has no enabled %s\n", entry);
                    std::exit(1);
                }
                action->trigger();
            }
            menu->close();
        };
    };
    // Opened with the whole of a text in pieces on the clipboard, which the
    // menu asks for to offer Paste.
    editInTheMiddle();
    sendKey(w, Qt::Key_A, Qt::ControlModifier);
    sendKey(w, Qt::Key_C, Qt::ControlModifier);
    step("menu-open", chooseFromMenu(nullptr));
    // That copy, pasted at the end: the clipboard's pieces become one text.
    sendKey(w, Qt::Key_End, Qt::NoModifier);
    step("paste-a-copy-of-edited-text", key(Qt::Key_V, Qt::ControlModifier));
    expectSize(2 * (size + 1), "a paste of the edited text's copy");
    step("paste-a-copy-of-edited-text-undo", undo);
    undoTheEdit();
    sendKey(w, Qt::Key_Home, Qt::NoModifier); // nothing selected, so Select All is offered
    step("menu-select-all", chooseFromMenu("select-all"));
    step("menu-copy", chooseFromMenu("edit-copy"));
    step("menu-cut", chooseFromMenu("edit-cut"));
    expectSize(0, "the menu's Cut");
    step("menu-undo", chooseFromMenu("edit-undo"));
    expectSize(size, "the menu's Cut, Undo");
    step("menu-redo", chooseFromMenu("edit-redo"));
    expectSize(0, "the menu's Cut, Undo, Redo");
    step("menu-undo-again", chooseFromMenu("edit-undo"));
    sendKey(w, Qt::Key_Home, Qt::NoModifier); // nothing selected, so Select All is offered
    step("menu-select-all-2", chooseFromMenu("select-all"));
    step("menu-delete", chooseFromMenu("edit-delete"));
    expectSize(0, "the menu's Delete");
    step("menu-delete-undo", chooseFromMenu("edit-undo"));
    sendKey(w, Qt::Key_Home, Qt::NoModifier); // nothing selected, so Select All is offered
    step("menu-select-all-3", chooseFromMenu("select-all"));
    step("menu-paste", chooseFromMenu("edit-paste"));
    expectSize(size, "the menu's Paste over everything");
    step("menu-paste-undo", chooseFromMenu("edit-undo"));
    expectSize(size, "the menu's Paste, Undo");

    // Leaving the box and coming back with the keyboard, and the buttons
    // whose handlers write w: the conversion replaces the text, the clear
    // empties it; the text is pasted again after each.
    // The closed menu hands the activation back, as a desktop does.
    window.activateWindow();
    w->setFocus(Qt::PopupFocusReason);
    QCoreApplication::processEvents();
    step("tab-out", key(Qt::Key_Tab));
    QWidget* next = QApplication::focusWidget();
    if (next == nullptr || next == w) {
        std::fprintf(stderr, "Tab did not move the focus out of w (%s)\n", next == nullptr ? "none" : "w");
        return 1;
    }
    step("tab-in", [&] { sendKey(next, Qt::Key_Backtab, Qt::ShiftModifier); });
    if (QApplication::focusWidget() != w) {
        std::fprintf(stderr, "Shift+Tab did not come back to w\n");
        return 1;
    }
    const auto clickButton = [&](const char* name) {
        auto* button = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (button == nullptr) {
            std::fprintf(stderr, "no button %s\n", name);
            std::exit(1);
        }
        return [button] { sendClick(button, button->rect().center()); };
    };
    const auto pasteAgain = [&] {
        sendClick(w, w->rect().center());
        sendKey(w, Qt::Key_A, Qt::ControlModifier);
        sendKey(w, Qt::Key_V, Qt::ControlModifier);
        expectSize(size, "a paste after a button");
    };
    // Empty inputs are filled with 0 on the first click, converted on the next.
    step("Command1-fills-its-inputs", clickButton("Command1"));
    expectSize(size, "the conversion's first click");
    step("Command1-converts-over-it", clickButton("Command1"));
    if (characters() >= size) {
        std::fprintf(stderr, "the conversion left %lld characters in w\n", static_cast<long long>(characters()));
        return 1;
    }
    pasteAgain();
    step("Command6-clears-it", clickButton("Command6"));
    expectSize(0, "the clear");
    pasteAgain();

    // Idle with the caret in w: only the caret's blink runs. What the key
    // left to do is done first, and a screen reader listening has taken the
    // events so far.
    w->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const CaughtUp caughtUp = waitForListener(&window);
    if (caughtUp.carried >= 0) {
        std::printf("the listener took the last step's events %lld ms after it\n",
                    static_cast<long long>(caughtUp.waitedMs));
        std::printf("carried %lld\n", caughtUp.carried);
    }
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    // A loop of its own: QCoreApplication::quit() would close the window
    // and count the closing as idle time.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(idleSeconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double idlePercent = 100.0 * (cpuSeconds() - cpuBefore) / (static_cast<double>(idle.nsecsElapsed()) / 1e9);

    // The text comes back whole through copy, once more after everything.
    sendKey(w, Qt::Key_A, Qt::ControlModifier);
    sendKey(w, Qt::Key_C, Qt::ControlModifier);
    if (!isPasted(QApplication::clipboard()->text(), size)) {
        std::fprintf(stderr, "the last copy gave back %lld characters, not the %lld pasted\n",
                     static_cast<long long>(QApplication::clipboard()->text().size()), static_cast<long long>(size));
        return 1;
    }
    std::printf("idle %.3f\npeak %.1f %.1f\n", idlePercent, peakMb(), peakMb() - baseMb);
    return 0;
}

struct Result {
    long long size = 0;
    std::vector<std::pair<std::string, double>> steps;
    std::vector<std::pair<std::string, std::string>> skipped; // step, why this platform cannot take it
    double idlePercent = 0, peakMb = 0, growthMb = 0;
    long long carried = -1; // the longest text a change event carried to a screen reader, when one listened
    std::map<std::string, long long> carriedBy; // step: characters its change events carried, when one listened
    std::string notes;
};

bool runChild(const char* self, long long size, double idleSeconds, Result& result)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    std::fflush(stdout);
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
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.size = size;
    bool idle = false, peak = false;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        char name[128];
        double a = 0, b = 0;
        int reasonAt = 0;
        long long count = 0;
        if (std::sscanf(line.c_str(), "step %127s %lf", name, &a) == 2)
            result.steps.emplace_back(name, a);
        else if (std::sscanf(line.c_str(), "carried-by %127s %lld", name, &count) == 2)
            result.carriedBy[name] = count;
        else if (std::sscanf(line.c_str(), "skip %127s %n", name, &reasonAt) == 1 && reasonAt > 0)
            result.skipped.emplace_back(name, line.substr(static_cast<std::size_t>(reasonAt)));
        else if (std::sscanf(line.c_str(), "idle %lf", &a) == 1)
            idle = true, result.idlePercent = a;
        else if (std::sscanf(line.c_str(), "peak %lf %lf", &a, &b) == 2)
            peak = true, result.peakMb = a, result.growthMb = b;
        else if (std::sscanf(line.c_str(), "carried %lld", &result.carried) == 1)
            continue;
        else if (!line.empty())
            result.notes += line + "\n";
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && idle && peak;
}

const char* verdict(bool met)
{
    return met ? "MET" : "MISSED";
}

// The goals at 10 M characters.
struct Goals {
    double stepMs;          // every step, from its event until painted
    double firstWholeReadMs; // the step kFirstWholeRead
    double twoTextsMs;      // a step whose change events carry two whole texts
    double idlePercent;     // CPU per wall time, idle with the caret in w
    double peakMb;          // after the whole sequence
};

// The first step that reads the whole text after an edit: in a one-line box
// the line at an offset is the whole text, and the edit in the middle before
// it left the text in pieces. Joining them makes a new string of 20 MB, and
// touching that much fresh memory the first time costs about 50 ms on its
// own (a virtual machine's page faults), which no way of holding the text
// removes while a screen reader may ask for a line that is the whole text;
// later reads reuse the joined string.
constexpr const char* kFirstWholeRead = "a11y-textAtOffset-line";

// With a screen reader listening over AT-SPI, each change event carries the
// inserted or removed text, as its clients rely on, so an edit that puts in
// or takes out the whole text costs sending 10 M characters over D-Bus, and
// the bus and the listener hold copies of them until it has taken them. A
// step that takes one whole text out and puts another in (the undo of a
// paste over the whole text) sends two such events, and may take twice as
// long: which steps do is what the listener counted, not a list kept here.
Goals goalsFor(bool screenReader)
{
    if (screenReader)
        return Goals{150, 150, 300, 1.0, 500};
    return Goals{50, 100, 50, 1.0, 200};
}

// Whether a step's change events carried two whole texts of `size`
// characters or more.
bool carriedTwoTexts(const Result& result, const std::string& step)
{
    const auto it = result.carriedBy.find(step);
    return it != result.carriedBy.end() && it->second >= 2 * result.size;
}

double stepGoalMs(const Goals& goals, const Result& result, const std::string& step)
{
    if (step == kFirstWholeRead)
        return goals.firstWholeReadMs;
    return carriedTwoTexts(result, step) ? goals.twoTextsMs : goals.stepMs;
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

    const bool screenReader = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
    std::printf("Huge text in w (platform %s%s; idle measured over %.1f s)\n", std::getenv("QT_QPA_PLATFORM"),
                screenReader ? ", with a screen reader's AT-SPI bridge on" : "", idleSeconds);
    bool ranAll = true, missed = false;
    std::vector<Result> results;
    for (const long long size : sizes) {
        Result r;
        if (!runChild(argv[0], size, idleSeconds, r)) {
            std::printf("%lld characters: FAILED after %zu steps\n", size, r.steps.size());
            ranAll = false;
        }
        results.push_back(r);
    }

    // One row per step, one column per size; the goal is for the largest.
    std::printf("\n%-30s", "ms until painted");
    for (const Result& r : results)
        std::printf(" %12lld", r.size);
    const Result& largest = results.back();
    // With a screen reader: the characters each step's change events carried
    // at the largest size.
    const bool counted = !largest.carriedBy.empty();
    if (counted)
        std::printf(" %12s", "carried");
    std::printf("\n");
    const Goals goals = goalsFor(screenReader);
    bool allSteps = true;
    for (const auto& [name, ignored] : largest.steps) {
        std::printf("%-30s", name.c_str());
        for (const Result& r : results) {
            double ms = -1;
            for (const auto& [n, v] : r.steps) {
                if (n == name)
                    ms = v;
            }
            if (ms < 0)
                std::printf(" %12s", "-");
            else
                std::printf(" %12.2f", ms);
        }
        double ms = 0;
        for (const auto& [n, v] : largest.steps) {
            if (n == name)
                ms = v;
        }
        if (counted) {
            const auto carried = largest.carriedBy.find(name);
            if (carried == largest.carriedBy.end())
                std::printf(" %12s", "-");
            else
                std::printf(" %12lld", carried->second);
        }
        const double goalMs = stepGoalMs(goals, largest, name);
        const bool met = ms <= goalMs;
        allSteps = allSteps && met;
        std::printf("  %s", verdict(met));
        if (name == kFirstWholeRead)
            std::printf(" (goal %.0f ms: the first read of the whole text after an edit)", goalMs);
        else if (goalMs != goals.stepMs)
            std::printf(" (goal %.0f ms: its events carried two whole texts)", goalMs);
        std::printf("\n");
    }
    for (const auto& [name, why] : largest.skipped)
        std::printf("%-30s not measured: %s\n", name.c_str(), why.c_str());
    std::printf("%-30s", "idle CPU %");
    for (const Result& r : results)
        std::printf(" %12.2f", r.idlePercent);
    std::printf("\n%-30s", "peak memory MB");
    for (const Result& r : results)
        std::printf(" %12.1f", r.peakMb);
    std::printf("\n%-30s", "growth MB");
    for (const Result& r : results)
        std::printf(" %12.1f", r.growthMb);
    std::printf("\n");
    for (const Result& r : results) {
        if (!r.notes.empty())
            std::printf("%lld: %s", r.size, r.notes.c_str());
    }

    if (largest.size == 10'000'000) {
        std::printf("\n10 M: every step above within %.0f ms (%s within %.0f ms", goals.stepMs, kFirstWholeRead,
                    goals.firstWholeReadMs);
        if (screenReader)
            std::printf(", a step whose events carried two whole texts within %.0f ms", goals.twoTextsMs);
        std::printf("): %s\n", verdict(allSteps && !largest.steps.empty()));
        if (!largest.skipped.empty())
            std::printf("10 M: %zu step(s) not measured on this platform (listed above); the X11 run measures them\n",
                        largest.skipped.size());
        std::printf("10 M: idle CPU with the caret in w about 0 (below %.0f %%): %.2f %%  %s\n", goals.idlePercent,
                    largest.idlePercent, verdict(largest.idlePercent < goals.idlePercent));
        std::printf("10 M: peak memory after the whole sequence below %.0f MB: %.1f MB  %s\n", goals.peakMb,
                    largest.peakMb, verdict(largest.peakMb > 0 && largest.peakMb < goals.peakMb));
        missed = !(allSteps && !largest.steps.empty() && largest.idlePercent < goals.idlePercent
                   && largest.peakMb > 0 && largest.peakMb < goals.peakMb);
        if (screenReader) {
            // Clients read the inserted or removed text from the event: the
            // whole text's paste and cut must reach the listener whole.
            const bool whole = largest.carried >= largest.size;
            std::printf("10 M: the change events carry the text inserted or removed (the longest the listener read: "
                        "%lld characters): %s\n",
                        largest.carried, verdict(whole));
            missed = missed || !whole;
        }
    }
    if (!ranAll)
        return 2;
    return missed ? 1 : 0;
}
