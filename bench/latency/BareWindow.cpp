// The yardstick for key-to-pixels latency: a bare Qt window of a given client size that repaints all of it, in
// another colour, on every key press.
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow(int width, int height)
    {
        setFixedSize(width, height);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("bare %1x%2").arg(width).arg(height));
    }

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        lit_ = !lit_;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), lit_ ? QColor(192, 192, 192) : QColor(8, 33, 82));
    }

private:
    bool lit_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 320;
    const int height = argc > 2 ? std::atoi(argv[2]) : 320;
    BareWindow window(width > 0 ? width : 320, height > 0 ? height : 320);
    window.show();
    return QApplication::exec();
}
