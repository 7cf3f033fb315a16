// The title painter, the board painter and the scaled view.
#include "draw/Painters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/TileOrigin.h"
#include "io/Cp932.h"
#include "platform/Fonts.h"
#include "platform/Wnd.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"

namespace {

const QString kTitleFace = QStringLiteral("Arial Black");
const QString kAuthorFace = QString::fromUtf8("ＭＳ Ｐゴシック");
constexpr int kTitleFontTenths = 300;
constexpr int kAuthorFontTenths = 96;
constexpr int kTitleFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kAuthorFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// A scaled paint composes the picture under one block of device pixels at a time: about this many picture
// pixels a side (1 MB of canvas), whatever the board or the scale.
constexpr int kBlockPictureSide = 512;
// Filter weights are fixed-point with this many units to a whole pixel.
constexpr int kWeightBits = 16;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

int SaturatedCanvasSide(std::int32_t cells)
{
    const std::int64_t side = std::int64_t{kTileSize} * (std::int64_t{cells} + 2);
    return static_cast<int>(std::clamp<std::int64_t>(side, kTitleCanvasSide, kMaxCanvasSide));
}

// The faces the game names are Windows fonts; their stand-ins must be known before the first text is laid out.
void EnsureFontSubstitutions()
{
    static const bool installed = [] {
        platform::InstallFontSubstitutions();
        return true;
    }();
    (void)installed;
}

// Glyphs only, blended over what lies beneath, and only inside `clip`: text drawn twice over the same pixels
// would darken its edges, so a partial paint draws it only where it has just painted the ground.
void DrawTextLine(QPainter& painter, const QFont& font, const QRect& rect, int flags, const QString& text,
                  const QRegion& clip)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRegion(clip, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kTextRgb));
    painter.drawText(rect, flags, text);
    painter.restore();
}

bool SheetIsWhole(const QImage& sheet)
{
    return sheet.width() >= kSheetWidth && sheet.height() >= kSheetHeight;
}

void CopyTile(QPainter& painter, const QImage& sheet, int x, int y, TileOrigin tile)
{
    painter.drawImage(QPoint(x, y), sheet, QRect(tile.x, tile.y, kTileSize, kTileSize));
}

// The taps of a box filter along one axis: device pixel X covers picture pixels [X / scale, (X + 1) / scale),
// each weighted by how much of it lies under X. The weights of one pixel add up to kWeightOne exactly.
// Each pixel's taps depend on X and the scale alone, never on the range asked for.
struct FilterAxis {
    std::vector<int> first;                // first picture pixel of each device pixel
    std::vector<int> count;                // how many picture pixels it covers
    std::vector<std::uint32_t> weights;    // all taps, pixel after pixel
    int sourceBegin = 0;                   // picture pixels [sourceBegin, sourceEnd) cover the range
    int sourceEnd = 0;
};

FilterAxis MakeFilterAxis(int from, int to, double scale)
{
    FilterAxis axis;
    axis.first.reserve(static_cast<std::size_t>(to - from));
    axis.count.reserve(static_cast<std::size_t>(to - from));
    for (int x = from; x < to; ++x) {
        const double a = x / scale;
        const double b = (x + 1) / scale;
        const int i0 = static_cast<int>(std::floor(a));
        const int i1 = std::max(i0 + 1, static_cast<int>(std::ceil(b)));
        const std::size_t start = axis.weights.size();
        std::uint32_t sum = 0;
        std::size_t largest = start;
        for (int i = i0; i < i1; ++i) {
            const double cover = std::min(b, i + 1.0) - std::max(a, static_cast<double>(i));
            const auto w = static_cast<std::uint32_t>(std::lround(std::max(0.0, cover) * scale * kWeightOne));
            axis.weights.push_back(w);
            sum += w;
            if (w > axis.weights[largest])
                largest = axis.weights.size() - 1;
        }
        // Rounding may leave the sum a unit or two off; the largest tap takes the difference.
        axis.weights[largest] += kWeightOne - sum;
        axis.first.push_back(i0);
        axis.count.push_back(i1 - i0);
    }
    axis.sourceBegin = axis.first.front();
    axis.sourceEnd = axis.first.back() + axis.count.back();
    return axis;
}

// Device pixels [x0, x1) x [y0, y1) of the scaled picture from the picture pixels under them, which `source`
// holds from (xs.sourceBegin, ys.sourceBegin) on. Rows are filtered first into 8.8 fixed point, then columns.
QImage FilterBlock(const QImage& source, const FilterAxis& xs, const FilterAxis& ys)
{
    const int width = static_cast<int>(xs.first.size());
    const int height = static_cast<int>(ys.first.size());
    const int rows = ys.sourceEnd - ys.sourceBegin;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;

    std::vector<std::uint16_t> across(stride * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(r));
        std::uint16_t* out = &across[stride * static_cast<std::size_t>(r)];
        std::size_t tap = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb* px = line + (xs.first[static_cast<std::size_t>(x)] - xs.sourceBegin);
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int k = 0; k < xs.count[static_cast<std::size_t>(x)]; ++k, ++tap) {
                const std::uint32_t w = xs.weights[tap];
                red += w * static_cast<std::uint32_t>(qRed(px[k]));
                green += w * static_cast<std::uint32_t>(qGreen(px[k]));
                blue += w * static_cast<std::uint32_t>(qBlue(px[k]));
            }
            out[3 * x] = static_cast<std::uint16_t>((red + 128) >> 8);
            out[3 * x + 1] = static_cast<std::uint16_t>((green + 128) >> 8);
            out[3 * x + 2] = static_cast<std::uint16_t>((blue + 128) >> 8);
        }
    }

    QImage block(width, height, QImage::Format_RGB32);
    std::vector<std::uint32_t> sums(stride);
    std::size_t tap = 0;
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int row0 = ys.first[static_cast<std::size_t>(y)] - ys.sourceBegin;
        for (int k = 0; k < ys.count[static_cast<std::size_t>(y)]; ++k, ++tap) {
            const std::uint32_t w = ys.weights[tap];
            const std::uint16_t* in = &across[stride * static_cast<std::size_t>(row0 + k)];
            for (std::size_t i = 0; i < stride; ++i)
                sums[i] += w * in[i];
        }
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
        constexpr std::uint32_t half = 1u << (kWeightBits + 7);
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(static_cast<int>((sums[3 * x] + half) >> (kWeightBits + 8)),
                           static_cast<int>((sums[3 * x + 1] + half) >> (kWeightBits + 8)),
                           static_cast<int>((sums[3 * x + 2] + half) >> (kWeightBits + 8)));
        }
    }
    return block;
}

// The first device pixel whose filter footprint starts at or past picture pixel `length`: the pixels before it
// are the ones the picture reaches. Found with the footprint's own arithmetic, so the two never disagree.
int DeviceExtent(int length, double scale)
{
    auto startsPast = [&](int x) { return static_cast<int>(std::floor(x / scale)) >= length; };
    int x = std::max(0, static_cast<int>(std::ceil(length * scale)));
    while (x > 0 && startsPast(x - 1))
        --x;
    while (!startsPast(x))
        ++x;
    return x;
}

// A logical rectangle in device pixels, rounded outwards.
QRect DeviceRect(const QRect& logical, double dpr)
{
    const int x0 = static_cast<int>(std::floor(logical.left() * dpr));
    const int y0 = static_cast<int>(std::floor(logical.top() * dpr));
    const int x1 = static_cast<int>(std::ceil((logical.right() + 1) * dpr));
    const int y1 = static_cast<int>(std::ceil((logical.bottom() + 1) * dpr));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

} // namespace

QSize BoardCanvasSize(std::int32_t width, std::int32_t height)
{
    return {SaturatedCanvasSide(width), SaturatedCanvasSide(height)};
}

QSize ComposedCanvasSize(QSize canvas, QSize shown)
{
    const int cx = std::clamp(std::min(canvas.width(), shown.width()), 0, kMaxCanvasSide);
    int cy = std::clamp(std::min(canvas.height(), shown.height()), 0, kMaxCanvasSide);
    if (cx > 0 && std::int64_t{cx} * cy > kMaxCanvasPixels)
        cy = static_cast<int>(kMaxCanvasPixels / cx);
    return {cx, cy};
}

QRect CellRect(const CMapData& mapData, std::int32_t index)
{
    const std::int32_t width = mapData.GetWidth();
    if (width <= 0 || index < 0 || index >= mapData.GetCellCount())
        return QRect();
    const std::int64_t x = kBoardOrigin + std::int64_t{kTileSize} * (index % width);
    const std::int64_t y = kBoardOrigin + std::int64_t{kTileSize} * (index / width);
    if (x >= kMaxCanvasSide || y >= kMaxCanvasSide)
        return QRect(); // past any canvas
    return QRect(static_cast<int>(x), static_cast<int>(y), kTileSize, kTileSize);
}

int LogicalDpiY(const QWidget& view)
{
    const QScreen* screen = view.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QFont TitleFont(int dpiY)
{
    return platform::CreatePointFont(kTitleFace, kTitleFontTenths, dpiY);
}

QFont AuthorFont(int dpiY)
{
    return platform::CreatePointFont(kAuthorFace, kAuthorFontTenths, dpiY);
}

QString AuthorLine(const std::string& authorBytes)
{
    QString author = QString::fromUtf8(io::Cp932ToUtf8(authorBytes));
    for (QChar& ch : author) {
        // A CR or other control byte would break the line or show as a blank; keep it, but zero-width.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QChar(0x200B);
    }
    return platform::LoadString(IDS_AUTHOR_PREFIX) + author + platform::LoadString(IDS_AUTHOR_SUFFIX);
}

QSize PictureSize(const Scene& scene)
{
    if (scene.mode == Title || scene.map == nullptr)
        return {kTitleCanvasSide, kTitleCanvasSide};
    return BoardCanvasSize(scene.map->GetWidth(), scene.map->GetHeight());
}

double PictureScale(QSize picture, QSize client)
{
    if (picture.isEmpty() || (client.width() >= picture.width() && client.height() >= picture.height()))
        return 1.0;
    const double sx = std::max(0, client.width()) / static_cast<double>(picture.width());
    const double sy = std::max(0, client.height()) / static_cast<double>(picture.height());
    return std::min(sx, sy);
}

QRect ClientRectOfPictureRect(const QRect& pictureRect, QSize picture, QSize client, double devicePixelRatio)
{
    const double scale = PictureScale(picture, client);
    if (scale >= 1.0 || pictureRect.isEmpty())
        return pictureRect;
    // A device pixel reaches picture pixels [X / d, (X + 1) / d); one more on each side covers any rounding.
    const double d = scale * devicePixelRatio;
    const double x0 = std::floor(pictureRect.left() * d) - 1;
    const double y0 = std::floor(pictureRect.top() * d) - 1;
    const double x1 = std::ceil((pictureRect.right() + 1) * d) + 1;
    const double y1 = std::ceil((pictureRect.bottom() + 1) * d) + 1;
    const int left = static_cast<int>(std::floor(x0 / devicePixelRatio));
    const int top = static_cast<int>(std::floor(y0 / devicePixelRatio));
    const int right = static_cast<int>(std::ceil(x1 / devicePixelRatio));
    const int bottom = static_cast<int>(std::ceil(y1 / devicePixelRatio));
    return QRect(QPoint(std::max(0, left), std::max(0, top)), QPoint(right - 1, bottom - 1));
}

ScenePainter::ScenePainter()
{
    const char* path = res::FindBitmapPath(IDB_SPRITES);
    if (path != nullptr)
        sheet_ = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
}

void ScenePainter::PaintPicture(QPainter& painter, const Scene& scene, const QRegion& area) const
{
    EnsureFontSubstitutions();
    if (scene.mode == Title || scene.map == nullptr)
        PaintTitle(painter, scene.dpiY);
    else
        PaintBoard(painter, scene, area);
}

void ScenePainter::PaintTitle(QPainter& painter, int dpiY) const
{
    // Small enough to paint whole every time; the painter's clip keeps it to what was asked for.
    if (!SheetIsWhole(sheet_))
        painter.fillRect(QRect(0, 0, kTitleCanvasSide, kTitleCanvasSide), QColor::fromRgb(kFloorRgb));
    else {
        for (int y = 0; y < kTitleCanvasSide; y += kTileSize) {
            for (int x = 0; x < kTitleCanvasSide; x += kTileSize)
                CopyTile(painter, sheet_, x, y, kFloorTile);
        }
        // The orb, the lit chest and the heroine facing it, centred on the ninth tile row.
        CopyTile(painter, sheet_, 112, 256, kGoalTile);
        CopyTile(painter, sheet_, 144, 256, kLitChestTile);
        CopyTile(painter, sheet_, 176, 256, kHeroineLeftPoseBTile);
    }
    DrawTextLine(painter, TitleFont(dpiY), kTitleTextRect, kTitleFlags, platform::LoadString(IDS_TITLE_TEXT),
                 QRegion(kTitleTextRect));
}

void ScenePainter::PaintBoard(QPainter& painter, const Scene& scene, const QRegion& area) const
{
    const CMapData& map = *scene.map;
    const QSize size = PictureSize(scene);
    const QRegion paintArea = area & QRect(QPoint(0, 0), size);
    if (paintArea.isEmpty())
        return;

    // Only the cells whose square lies (partly) on the canvas; a well-built board has width x height cells.
    const std::int32_t width = map.GetWidth();
    const std::int32_t height = map.GetHeight();
    const Cell* cells = map.GetCells();
    int columns = 0;
    int rows = 0;
    if (SheetIsWhole(sheet_) && width > 0 && height > 0 && cells != nullptr &&
        std::int64_t{width} * height <= map.GetCellCount()) {
        columns = std::clamp((size.width() - kBoardOrigin + kTileSize - 1) / kTileSize, 0, width);
        rows = std::clamp((size.height() - kBoardOrigin + kTileSize - 1) / kTileSize, 0, height);
    }

    // The background goes where no tile will.
    const QRect tiled(kBoardOrigin, kBoardOrigin, kTileSize * columns, kTileSize * rows);
    for (const QRect& rect : paintArea.subtracted(QRegion(tiled)))
        painter.fillRect(rect, QColor::fromRgb(kFloorRgb));

    // Whole tiles of every cell under the area: pixels past the area get the values they already hold.
    const Facing facing = map.GetFacing();
    const std::uint8_t step = map.GetStep();
    for (const QRect& rect : paintArea) {
        const QRect part = rect & tiled;
        if (part.isEmpty())
            continue;
        const int c0 = (part.left() - kBoardOrigin) / kTileSize;
        const int c1 = (part.right() - kBoardOrigin) / kTileSize;
        const int r0 = (part.top() - kBoardOrigin) / kTileSize;
        const int r1 = (part.bottom() - kBoardOrigin) / kTileSize;
        for (int r = r0; r <= r1; ++r) {
            const Cell* row = cells + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
            for (int c = c0; c <= c1; ++c) {
                CopyTile(painter, sheet_, kBoardOrigin + kTileSize * c, kBoardOrigin + kTileSize * r,
                         GetTileOrigin(row[c], facing, step, scene.mode));
            }
        }
    }

    // The author line lies on background alone, in the margin above the board.
    const QRegion textArea = paintArea & kAuthorTextRect;
    if (!textArea.isEmpty())
        DrawTextLine(painter, AuthorFont(scene.dpiY), kAuthorTextRect, kAuthorFlags, AuthorLine(map.GetAuthor()), textArea);
}

void ScenePainter::PaintScaled(QPainter& painter, const Scene& scene, double deviceScale, const QRect& deviceRect) const
{
    if (deviceRect.isEmpty() || !(deviceScale > 0.0) || deviceRect.left() < 0 || deviceRect.top() < 0)
        return;
    const QRect picture(QPoint(0, 0), PictureSize(scene));
    // Past the picture's last device pixels lies nothing but background, which the filter would give exactly.
    const QRect reached = deviceRect & QRect(0, 0, DeviceExtent(picture.width(), deviceScale),
                                             DeviceExtent(picture.height(), deviceScale));
    for (const QRect& rect : QRegion(deviceRect).subtracted(QRegion(reached)))
        painter.fillRect(rect, QColor::fromRgb(kFloorRgb));
    if (reached.isEmpty())
        return;

    const int block = std::max(8, static_cast<int>(kBlockPictureSide * deviceScale));
    QImage source;
    for (int by = reached.top(); by <= reached.bottom(); by += block) {
        const int byEnd = std::min(by + block, reached.bottom() + 1);
        const FilterAxis ys = MakeFilterAxis(by, byEnd, deviceScale);
        for (int bx = reached.left(); bx <= reached.right(); bx += block) {
            const int bxEnd = std::min(bx + block, reached.right() + 1);
            const FilterAxis xs = MakeFilterAxis(bx, bxEnd, deviceScale);

            // The picture under the block at 1:1, background beyond its edges.
            const QRect under(QPoint(xs.sourceBegin, ys.sourceBegin), QPoint(xs.sourceEnd - 1, ys.sourceEnd - 1));
            if (source.size() != under.size())
                source = QImage(under.size(), QImage::Format_RGB32);
            source.fill(QColor::fromRgb(kFloorRgb));
            {
                QPainter canvas(&source);
                canvas.setCompositionMode(QPainter::CompositionMode_Source);
                canvas.translate(-under.topLeft());
                PaintPicture(canvas, scene, QRegion(under & picture));
            }
            painter.drawImage(QPoint(bx, by), FilterBlock(source, xs, ys));
        }
    }
}

void ScenePainter::PaintView(platform::CWnd& view, const Scene& scene) const
{
    const QRect client = view.GetClientRect();
    const QRegion update = view.GetUpdateRegion() & client;
    if (update.isEmpty())
        return;
    const QSize picture = PictureSize(scene);
    platform::CClientDC dc(&view);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    const double scale = PictureScale(picture, client.size());
    if (scale >= 1.0) {
        const QRegion inside = update & QRect(QPoint(0, 0), picture);
        PaintPicture(dc, scene, inside);
        for (const QRect& rect : update.subtracted(inside))
            dc.fillRect(rect, QColor::fromRgb(kFloorRgb));
        return;
    }
    // Scaled pictures are made in device pixels and copied one to one.
    const double dpr = view.devicePixelRatioF();
    dc.scale(1.0 / dpr, 1.0 / dpr);
    const QRect deviceClient = DeviceRect(client, dpr);
    for (const QRect& rect : update)
        PaintScaled(dc, scene, scale * dpr, DeviceRect(rect, dpr) & deviceClient);
}

QImage ComposeClient(const ScenePainter& painter, const Scene& scene, QSize client, double devicePixelRatio)
{
    const QRect device = DeviceRect(QRect(QPoint(0, 0), client), devicePixelRatio);
    if (device.isEmpty())
        return QImage();
    QImage image(device.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter dc(&image);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    const QSize picture = PictureSize(scene);
    const double scale = PictureScale(picture, client);
    if (scale >= 1.0) {
        image.fill(QColor::fromRgb(kFloorRgb));
        painter.PaintPicture(dc, scene, QRegion(QRect(QPoint(0, 0), picture)));
    } else {
        dc.scale(1.0 / devicePixelRatio, 1.0 / devicePixelRatio);
        painter.PaintScaled(dc, scene, scale * devicePixelRatio, device);
    }
    return image;
}

QImage ComposeTitle(const ScenePainter& painter, int dpiY)
{
    QImage canvas(kTitleCanvasSide, kTitleCanvasSide, QImage::Format_RGB32);
    QPainter dc(&canvas);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    painter.PaintPicture(dc, Scene{nullptr, Title, dpiY}, QRegion(canvas.rect()));
    return canvas;
}

QImage ComposeBoard(const ScenePainter& painter, const CMapData& mapData, ViewMode mode, int dpiY, QSize shown)
{
    const Scene scene{&mapData, mode == Title ? Playing : mode, dpiY};
    const QSize size = ComposedCanvasSize(PictureSize(scene), shown);
    if (size.isEmpty())
        return QImage();
    QImage canvas(size, QImage::Format_RGB32);
    QPainter dc(&canvas);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    painter.PaintPicture(dc, scene, QRegion(canvas.rect()));
    return canvas;
}
