// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QClipboard>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

class QKeyEvent;
class QMouseEvent;
class QMenu;
class QObject;
class QWidget;

namespace ui {

// A text box of the window, whichever widget draws it: FieldEdit for a box
// with a limit (a QLineEdit), LongTextEdit for the one without (a widget of
// its own, for texts of millions of characters). The field model, what
// assistive technology is told and the tests reach a box through this.
//
// Positions are UTF-16 units of text(), as in QLineEdit. A user may not put
// more than userLimit() characters (code points) into a box (0: no limit),
// and only the first line of an insertion goes in (logic/TextAdmission.h);
// a handler's write through writeText() is kept whole, however long.
class TextBox {
public:
    virtual ~TextBox() = default;

    virtual QWidget* widget() = 0;
    virtual int userLimit() const = 0;

    virtual QString text() const = 0;
    // text().size() and text().mid(start, length), without building the
    // whole text where the box holds it in pieces.
    virtual int length() const = 0;
    virtual QString mid(int start, int length) const = 0;
    // Replaces the whole text and shows it from its start, as a handler's write.
    virtual void writeText(const QString& text) = 0;
    // Replaces the units [start, end) with what fits of `inserted`, as the
    // user would by selecting them and typing: one step of the undo history.
    // Returns false, changing nothing, when the box is read-only or none of a
    // non-empty `inserted` fits.
    virtual bool replaceFromUser(int start, int end, const QString& inserted) = 0;

    virtual int cursorPosition() const = 0;
    virtual void setCursorPosition(int position) = 0;
    // Selects `length` units from `start`; a negative length selects
    // backwards, leaving the cursor at the selection's start.
    virtual void setSelection(int start, int length) = 0;
    virtual bool hasSelectedText() const = 0;
    virtual int selectionStart() const = 0; // -1 without a selection
    virtual int selectionEnd() const = 0;   // -1 without a selection
    virtual QString selectedText() const = 0;
    virtual void deselect() = 0;
    virtual void selectAll() = 0;
    virtual bool isReadOnly() const = 0;

    // The clipboard: paste() goes through the admission rules.
    virtual void copy() const = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;

    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual bool isUndoAvailable() const = 0;
    virtual bool isRedoAvailable() const = 0;

    // What the numeric keypad's decimal key types: the decimal separator of
    // the locale the numbers are read in, whatever the key's engraving.
    virtual void setKeypadDecimalSeparator(QChar separator) = 0;

    // Where the character at `offset` is drawn, in the widget's coordinates
    // (outside the widget when it is scrolled out of view); empty for an
    // offset outside the text.
    virtual QRect characterRect(int offset) const = 0;
    // The cursor position nearest to a point in the widget's coordinates.
    virtual int offsetAt(QPoint point) = 0;
};

// The text box an object is, or null.
TextBox* textBoxOf(QObject* object);

// What of `inserted` goes in when a user replaces the units [start, end) of
// `current` in a box of `limit` characters (logic::admitted): `inserted`
// itself when all of it does, so that a huge paste is not copied.
QString admittedText(QStringView current, int start, int end, const QString& inserted, int limit);

// The context menu of a text box: the entries of QLineEdit's own (undo, redo,
// cut, copy, paste, delete, select all), with its captions in the user's
// language (Qt's translations, context "QLineEdit") and the object names
// Qt's newer versions give them ("edit-undo", "edit-paste", ... ,
// "select-all"), all acting through the box.
QMenu* createContextMenu(TextBox& box);

// Whether a key press is the numeric keypad's decimal key, which types the
// locale's decimal separator rather than the character it is engraved with.
bool isKeypadDecimalKey(const QKeyEvent* event);

// The two ways to paste the desktop's selection (where it has one, as X11
// does) rather than the clipboard, which both kinds of box honour alike:
// - Ctrl+Shift+Insert; any other paste key takes the clipboard;
QClipboard::Mode pasteSource(const QKeyEvent* event);
// - a middle click released inside the widget.
bool pastesSelection(const QMouseEvent* event, const QWidget* widget);

} // namespace ui
