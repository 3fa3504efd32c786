// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textmodel/TextModel.h"

#include <QChar>
#include <QClipboard>

class QKeyEvent;

namespace ui {

// What a key does in the box without a limit (LongTextEdit), on its
// TextModel: the platform's standard key bindings (moves, selections,
// deletions, undo and redo, the clipboard), Backspace, the numeric keypad's
// decimal key and typed text, in one table, as QLineEdit takes them. It
// needs no widget: what goes beyond the model, the clipboard, it asks of the
// box through KeyTable::Clipboard. Edits change nothing in a read-only model.
class KeyTable {
public:
    // The box's clipboard, for the keys that use it.
    class Clipboard {
    public:
        // The selection onto the clipboard; nothing without one.
        virtual void copy() const = 0;
        // The selection onto the clipboard and out of the text.
        virtual void cut() = 0;
        // The clipboard (or the desktop's selection) over the selection, or
        // else at the cursor.
        virtual void pasteFrom(QClipboard::Mode mode) = 0;

    protected:
        ~Clipboard() = default;
    };

    enum class Outcome {
        Ignored,  // not a key of the box's: for its parent
        Taken,    // done (or, in a read-only box, an edit refused)
        Selected, // taken, and the selection it leaves becomes the desktop's primary selection
    };

    // Does to `model` what `event` does, the keypad's decimal key typing
    // `keypadSeparator`.
    static Outcome press(textmodel::TextModel& model, Clipboard& clipboard, const QKeyEvent& event,
                         QChar keypadSeparator);

    // Whether the box takes `event` before any shortcut of the window: the
    // clipboard, undo, redo, select all, and typed text.
    static bool takesBeforeShortcuts(const QKeyEvent& event);

private:
    struct Binding;
    static const Binding* bindingFor(const QKeyEvent& event);
};

} // namespace ui
