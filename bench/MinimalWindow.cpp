// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program can do to show what the window shows at
// start: a fixed-size top-level widget of the same client size that paints the
// same camouflage picture, as a JPEG resource decoded at start, the usual way
// for a Qt program (dmsconv decodes it when it is built). The start-up
// benchmark runs it beside dmsconv to tell the cost of the window's own
// controls from the cost of Qt, the platform plugin and the picture.
//
// Built a second time with MINIMAL_WINDOW_TEXT: the same window with a line of
// text in each of the design's six fonts (the window's and the five the
// controls name in the layout table: the same faces, sizes and weights), each
// on a label of its own at the place of the first control that shows it. That
// adds what the design's text costs whatever program draws it (fontconfig's
// match and a font engine per font, the glyphs), and nothing of dmsconv's
// own: no text boxes, no buttons, no colours, no logic. This one is the floor
// dmsconv is measured against.

#include <QApplication>
#include <QLabel>
#ifdef MINIMAL_WINDOW_TEXT
#include <algorithm>
#include <vector>

#include "layout/Form1Layout.h"
#include "layout/Presentation.h"
#endif
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

#ifdef MINIMAL_WINDOW_TEXT
// The faces Debian installs in place of the designer's Windows faces, with
// the same metrics and Greek letters.
QFont designFont(const layout::FontDesign& design)
{
    const bool monospace = layout::isMonospace(design);
    QFont font(monospace ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    font.setPixelSize(layout::pointsToPixels(design.points));
    font.setBold(design.weight == layout::Weight::Bold);
    return font;
}

QString text(std::u16string_view caption)
{
    return caption.empty() ? QStringLiteral("12")
                           : QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size()));
}
#endif

class MinimalWindow : public QWidget {
public:
    MinimalWindow()
        : m_background(QStringLiteral(":/assets/camouflage.jpg"))
    {
        setWindowTitle(QStringLiteral("ΒΕΡΤΙΜΟΣ - GPS"));
        setFixedSize(696, 548);
#ifdef MINIMAL_WINDOW_TEXT
        std::vector<layout::FontDesign> fonts;
        for (const layout::ControlRow& row : layout::kControls) {
            const layout::FontDesign& font = layout::effectiveFont(row);
            if (std::find(fonts.begin(), fonts.end(), font) != fonts.end())
                continue;
            fonts.push_back(font);
            auto* label = new QLabel(text(row.caption), this);
            label->setFont(designFont(font));
            label->setGeometry(layout::toPixels(row.left), layout::toPixels(row.top),
                               layout::toPixels(row.width), layout::toPixels(row.height));
        }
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
