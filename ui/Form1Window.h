// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's one window, built from the tables of layout/Form1Layout.h.
//
// Form1Window owns the conversion handlers (logic::Form1) and the field model
// they work on, which reads and writes the window's text boxes directly. Of
// its controls' events it handles only the eight buttons' clicks; each runs
// its handler to completion through logic::dispatchClick, which keeps a
// failure from reaching the event loop. Its own show and move events serve only to centre
// it, frame included, when it opens.

#include "logic/Form1.h"
#include "ui/LineEditFields.h"

#include <QFont>
#include <QImage>
#include <QWidget>

namespace ui {

class Form1Window final : public QWidget {
    Q_OBJECT

public:
    // decimalSeparator: the user's locale's, which the handlers read and write
    // numbers with (see systemDecimalSeparator()).
    explicit Form1Window(char16_t decimalSeparator, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    void centreOnScreen();
    void centreOnceFramed();

    bool m_centredWithFrame = false;

    QImage m_background; // read-only data, see ui/Pictures.h
    LineEditFields m_fields;
    logic::Form1 m_form;
};

// The window's font, from the layout table. The program makes it the
// application font too: a text box lays out its text while it is being
// built, before its own font applies, and would otherwise load Qt's default
// face, which the window never shows.
QFont windowFont();

// The decimal separator of the user's locale (LC_ALL, then LC_NUMERIC, then
// LANG): ',' under el_GR.UTF-8.
char16_t systemDecimalSeparator();

} // namespace ui
