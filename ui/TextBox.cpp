// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextBox.h"

#include "logic/TextAdmission.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QObject>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

namespace ui {

TextBox* textBoxOf(QObject* object)
{
    // TextBox is not a QObject, so qobject_cast cannot reach it; dynamic_cast gives the interface
    // of a widget that implements it, and null for any other object.
    return dynamic_cast<TextBox*>(object);
}

QString admittedText(QStringView current, int start, int end, const QString& inserted, int limit)
{
    // Views a QString's UTF-16 units as a std::u16string_view over the same storage, so nothing is
    // copied to call logic::admitted.
    const auto view = [](QStringView text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    };
    // Negative positions are clamped to 0, so a -1 from selectionStart() without a selection reads
    // as the start of the text.
    const std::u16string_view fitting =
        logic::admitted(view(current), static_cast<std::size_t>(std::max(0, start)),
                        static_cast<std::size_t>(std::max(0, end)), view(inserted), limit);
    // Only the size of the admitted view is used: when it equals the whole insertion the caller's
    // string is returned as it is; otherwise its leading units of that count are kept.
    if (fitting.size() == static_cast<std::size_t>(inserted.size()))
        return inserted;
    return inserted.left(static_cast<qsizetype>(fitting.size()));
}

QMenu* createContextMenu(TextBox& box)
{
    auto* menu = new QMenu(box.widget());
    // The platform's style hints decide whether each caption also shows its shortcut after a tab.
    const bool shortcuts = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    const auto add = [&](const char* caption, QKeySequence::StandardKey key, const char* name, bool enabled,
                         auto act) {
        // The context "QLineEdit" lets Qt's qtbase catalogue supply the captions in the user's
        // language.
        QString text = QCoreApplication::translate("QLineEdit", caption);
        if (shortcuts && key != QKeySequence::UnknownKey)
            text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        // The box's widget is the connection's context, so each action stops calling into the box
        // once that widget is destroyed.
        QObject::connect(action, &QAction::triggered, box.widget(), act);
    };
    TextBox* target = &box;
    // The enabled states are read once, as the menu is built, and are not updated while it stays
    // open.
    const bool editable = !box.isReadOnly();
    const bool selected = box.hasSelectedText();
    const int length = box.length();
    add("&Undo", QKeySequence::Undo, "edit-undo", editable && box.isUndoAvailable(), [target] { target->undo(); });
    add("&Redo", QKeySequence::Redo, "edit-redo", editable && box.isRedoAvailable(), [target] { target->redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", editable && selected, [target] { target->cut(); });
    add("&Copy", QKeySequence::Copy, "edit-copy", selected, [target] { target->copy(); });
    // Offered when the clipboard offers text: asking for the text itself
    // would fetch all of it, millions of characters perhaps, at every opening.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    add("&Paste", QKeySequence::Paste, "edit-paste", editable && clipboard != nullptr && clipboard->hasText(),
        [target] { target->paste(); });
    add("Delete", QKeySequence::UnknownKey, "edit-delete", editable && selected, [target] {
        // The selection is checked again when the entry fires, since it may have changed after the
        // menu opened.
        if (target->hasSelectedText())
            target->replaceFromUser(target->selectionStart(), target->selectionEnd(), QString());
    });
    menu->addSeparator();
    // Disabled when the text is empty or already wholly selected: with length 5, a selection 0 to
    // 5 disables it.
    add("Select All", QKeySequence::SelectAll, "select-all",
        length > 0 && !(box.selectionStart() == 0 && box.selectionEnd() == length), [target] { target->selectAll(); });
    return menu;
}

bool isKeypadDecimalKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift may be held; Ctrl, Alt or Meta make it an ordinary key.
    return (modifiers & Qt::KeypadModifier)
           && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
           && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
}

QClipboard::Mode pasteSource(const QKeyEvent* event)
{
    // Only exactly Ctrl+Shift counts, and only where the desktop has a selection; otherwise it
    // falls back to the clipboard.
    const bool selection = event->key() == Qt::Key_Insert
                           && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                           && QGuiApplication::clipboard()->supportsSelection();
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

bool pastesSelection(const QMouseEvent* event, const QWidget* widget)
{
    // The release position must lie inside the widget's own rectangle.
    return event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
           && widget->rect().contains(event->position().toPoint());
}

} // namespace ui
