// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Form1Window.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::installTranslations(app, QLocale::system().uiLanguages());
    // The window's font is the application font (see windowFont()); menus,
    // such as a text box's context menu, keep the desktop's.
    const QFont desktopFont = QApplication::font();
    QApplication::setFont(ui::windowFont());
    QApplication::setFont(desktopFont, "QMenu"); // after: the line above clears it
    ui::Form1Window window(ui::systemDecimalSeparator());
    window.show();
    return app.exec(); // ends when the window is closed
}
