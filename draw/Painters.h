// The title and board painters: any part of either picture, at 1:1 or scaled down to fit the view.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>

#include "mapdata/MapData.h"
#include "play/ViewMode.h"

class QPainter;
class QWidget;
namespace platform {
class CWnd;
}

// Fixed look of both pictures.
constexpr QRgb kFloorRgb = 0xFF082152;                 // RGB(8, 33, 82): background fill, matches the floor tile
constexpr QRgb kTextRgb = 0xFFC0C0C0;                  // RGB(192, 192, 192)
constexpr int kTitleCanvasSide = 320;                  // title canvas, and the least board canvas side
constexpr int kBoardOrigin = 32;                       // one tile of margin left of and above the board
inline const QRect kTitleTextRect{16, 32, 288, 64};    // (16, 32) - (304, 96), right and bottom exclusive
inline const QRect kAuthorTextRect{32, 8, 608, 16};    // (32, 8) - (640, 24)

// Largest canvas side we compose: the raster engine's coordinate limit, rounded down to whole tiles.
constexpr int kMaxCanvasSide = 32736;
// Largest canvas area ComposeBoard makes (256 MB at 32 bits a pixel); what lies below it is left out.
constexpr std::int64_t kMaxCanvasPixels = std::int64_t{1} << 26;

// Canvas of a board of width x height cells: 32 pixels a cell plus a tile of margin on each side,
// never below 320 either way. Each side saturates at kMaxCanvasSide, so any board answers a valid size.
QSize BoardCanvasSize(std::int32_t width, std::int32_t height);

// The part of a canvas that is composed when only `shown` pixels of it can be seen:
// never larger than either, and never above kMaxCanvasPixels.
QSize ComposedCanvasSize(QSize canvas, QSize shown);

// The square of board cell `index` (row-major) on the board canvas; empty for an index off the board.
QRect CellRect(const CMapData& mapData, std::int32_t index);

// The screen's logical pixels per inch vertically for this view; 96 when there is no screen.
int LogicalDpiY(const QWidget& view);

// The two point fonts: "Arial Black" of 300 tenths and "ＭＳ Ｐゴシック" of 96 tenths at dpiY.
QFont TitleFont(int dpiY);
QFont AuthorFont(int dpiY);

// The author line: "作：", the author's Shift-JIS bytes decoded, "さん". Control bytes such as the
// line's own CR stay in the line as characters that take no room, so the text stays on one line.
QString AuthorLine(const std::string& authorBytes);

// What the view shows: the title screen in Title mode, else the board of `map` as played or cleared.
struct Scene {
    const CMapData* map = nullptr; // needed unless the mode is Title
    ViewMode mode = Title;
    int dpiY = 96;
};

// The picture's own size in logical pixels: 320 x 320 for the title, BoardCanvasSize for a board.
QSize PictureSize(const Scene& scene);

// How much a picture is shrunk to show it whole in a client area: 1 when it fits, else the smaller of the two
// side ratios, so the aspect is kept. Never above 1: a larger client shows the picture 1:1 at its top-left.
double PictureScale(QSize picture, QSize client);

// The client pixels (logical) that can change when the picture's pixels in `pictureRect` change: the same
// rectangle at 1:1; when scaled, every pixel whose filter footprint reaches it, rounded outwards.
QRect ClientRectOfPictureRect(const QRect& pictureRect, QSize picture, QSize client, double devicePixelRatio);

// Paints scenes. It decodes the sprite sheet once, when it is made, and keeps no canvas: every paint draws
// only what was asked for, straight into the target, so memory does not grow with the board.
class ScenePainter {
public:
    ScenePainter();

    // The decoded sheet; null when the resource is missing (tiles are then left out and the background shows).
    const QImage& Sheet() const { return sheet_; }

    // Paints the picture at 1:1 (the painter's origin at the picture's top-left, any device pixel ratio) over
    // at least `area` in picture pixels. Every pixel it sets holds what a paint of the whole picture puts there.
    void PaintPicture(QPainter& painter, const Scene& scene, const QRegion& area) const;

    // Paints `deviceRect` of a client area whose picture is shrunk by `deviceScale` device pixels a picture
    // pixel: each device pixel is the average of the picture pixels under it (the background beyond the
    // picture), so any part painted alone matches the same part of a whole paint. The painter draws in device
    // pixels with its origin at the client's top-left. Memory stays bounded: the area is done in blocks.
    void PaintScaled(QPainter& painter, const Scene& scene, double deviceScale, const QRect& deviceRect) const;

    // The view's paint handler: the update region of `view` painted from `scene`, scaled when the client area
    // is smaller than the picture. Only inside OnPaint.
    void PaintView(platform::CWnd& view, const Scene& scene) const;

private:
    void PaintTitle(QPainter& painter, int dpiY) const;
    void PaintBoard(QPainter& painter, const Scene& scene, const QRegion& area) const;

    QImage sheet_;
};

// The whole client area as one full paint shows it, in device pixels (tests and benchmarks compare windows
// with it). The device pixel ratio is set on the image.
QImage ComposeClient(const ScenePainter& painter, const Scene& scene, QSize client, double devicePixelRatio);

// The whole title picture, 320 x 320.
QImage ComposeTitle(const ScenePainter& painter, int dpiY);
// The whole board picture for the current stage, cut to `shown` (see ComposedCanvasSize).
QImage ComposeBoard(const ScenePainter& painter, const CMapData& mapData, ViewMode mode, int dpiY, QSize shown);
