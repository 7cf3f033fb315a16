// What the game window holds on screen, read from its backing store, beside a fresh full paint of the same state.
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

#include "draw/Painters.h"
#include "view/ChildView.h"

namespace windowpixels {

// Lets the queued repaints run, so that the backing store holds what the window shows.
inline void Settle() { QTest::qWait(30); }

// The view's client area as the window holds it now, in device pixels: whatever the paints so far left in the
// window's backing store. Unlike QWidget::grab, this paints nothing anew.
inline QImage Shown(CChildView& view)
{
    Settle();
    QWidget* window = view.window();
    QBackingStore* store = window->backingStore();
    if (store == nullptr || store->paintDevice() == nullptr || store->paintDevice()->devType() != QInternal::Image) {
        ADD_FAILURE() << "the window's backing store is not an image";
        return QImage();
    }
    const QImage& pixels = *static_cast<const QImage*>(store->paintDevice());
    const double dpr = pixels.devicePixelRatio();
    const QRect client(view.mapTo(window, view.contentsRect().topLeft()), view.contentsRect().size());
    const QRect device(qRound(client.x() * dpr), qRound(client.y() * dpr), qRound(client.width() * dpr),
                       qRound(client.height() * dpr));
    return pixels.copy(device).convertToFormat(QImage::Format_RGB32);
}

// The same client area as one full paint of the view's present state shows it.
inline QImage FullPaint(CChildView& view, const ScenePainter& painter)
{
    const Scene scene{&view.GetMapData(), view.GetSession().GetMode(), LogicalDpiY(view)};
    QImage image = ComposeClient(painter, scene, view.GetClientRect().size(), view.devicePixelRatioF());
    image.setDevicePixelRatio(1.0);
    return image;
}

// Empty when the two are alike; else where they differ, for the failure message.
inline std::string Difference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size()) {
        return "size " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " against " +
               std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    }
    QRect box;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if ((a[x] | 0xFF000000u) != (b[x] | 0xFF000000u)) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (count == 0)
        return std::string();
    return std::to_string(count) + " pixels differ within (" + std::to_string(box.x()) + ", " + std::to_string(box.y()) +
           ") " + std::to_string(box.width()) + "x" + std::to_string(box.height());
}

// Records the region of every paint the view gets, in client coordinates.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(CChildView& view) : view_(view) { view.installEventFilter(this); }
    ~PaintRegions() override { view_.removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region().translated(-view_.contentsRect().topLeft());
        return false;
    }
    // What was painted since the last call.
    QRegion Take()
    {
        Settle();
        const QRegion taken = painted;
        painted = QRegion();
        return taken;
    }

    QRegion painted;

private:
    CChildView& view_;
};

} // namespace windowpixels
