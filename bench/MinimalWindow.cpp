// The least a Qt Widgets program can do to show what the window shows at
// start: a fixed-size top-level widget of the same client size that paints the
// same camouflage picture, embedded the same way. The start-up benchmark runs
// it beside dmsconv to tell the cost of the window's own controls from the
// cost of Qt, the platform plugin and the picture.

#include <QApplication>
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
