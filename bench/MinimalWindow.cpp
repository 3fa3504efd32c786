// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program can do to show what the window shows at
// start: a fixed-size top-level widget of the same client size that paints the
// same camouflage picture, as a JPEG resource decoded at start, the usual way
// for a Qt program (dmsconv decodes it when it is built). The start-up
// benchmark runs it beside dmsconv to tell the cost of the window's own
// controls from the cost of Qt, the platform plugin and the picture.
//
// Built a second time with MINIMAL_WINDOW_TEXT: the same window with one line
// of Greek text in the bold face most of dmsconv's controls use, which adds
// what drawing any text at all costs (fontconfig, a font engine, glyphs), a
// cost every window with a caption pays. This one is the floor dmsconv is
// measured against.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

class MinimalWindow : public QWidget {
public:
    MinimalWindow()
        : m_background(QStringLiteral(":/assets/camouflage.jpg"))
    {
        setWindowTitle(QStringLiteral("ΒΕΡΤΙΜΟΣ - GPS"));
        setFixedSize(696, 548);
#ifdef MINIMAL_WINDOW_TEXT
        QFont bold(QStringLiteral("Liberation Sans"));
        bold.setPixelSize(24);
        bold.setBold(true);
        auto* caption = new QLabel(QStringLiteral("Υπολογισμοί βερτίμησης"), this);
        caption->setFont(bold);
        caption->setGeometry(320, 32, 337, 25);
#endif
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 255, 0));
        painter.drawPixmap(0, 0, m_background);
    }

private:
    QPixmap m_background;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MinimalWindow window;
    window.show();
    return app.exec();
}
