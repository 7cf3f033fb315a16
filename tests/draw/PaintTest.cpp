// The title screen and the board as painted pixels, read back from the game view's client area.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/MapData.h"
#include "draw/Painters.h"
#include "res/Resources.h"
#include "draw/TileOrigin.h"
#include "res/ResourceIds.h"
#include "platform/Wnd.h"
#include "tests/support/StageFile.h"

namespace {

// A window that paints as the game view does: the title in Title mode, else the board of its own map data.
class PaintedView : public platform::CWnd {
public:
    bool PreCreateWindow(platform::CreateStruct& cs) override
    {
        cs.dwExStyle |= res::style::WS_EX_CLIENTEDGE;
        return true;
    }
    bool OnMessage(platform::Message& msg) override
    {
        if (msg.kind != platform::MsgKind::Paint)
            return platform::CWnd::OnMessage(msg);
        painter.PaintView(*this, Scene{&map, mode, LogicalDpiY(*this)});
        return true;
    }

    CMapData map;
    ViewMode mode = Title;
    ScenePainter painter;
};

// The painting window in a parent window, created as the main frame creates the game view.
class ViewHost {
public:
    ViewHost()
    {
        using namespace res::style;
        EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, QRect(), &parent, AFX_IDW_PANE_FIRST));
        view.SetClientSize(kTitleCanvasSide, kTitleCanvasSide);
    }

    // Builds a one-stage file into the map data and shows it in `mode`, with the client area
    // the size the frame gives it for that board unless `clientSize` says otherwise.
    void Enter(const std::string& author, const std::vector<std::string>& rows, ViewMode mode = Playing,
               QSize clientSize = QSize())
    {
        const std::string bytes = testfiles::StageFile({{rows, author}});
        CMapData& map = view.map;
        ASSERT_EQ(map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<std::int32_t>(bytes.size())),
                  0);
        ASSERT_EQ(map.BuildStage(0), 0);
        const QSize size = clientSize.isValid() ? clientSize : BoardCanvasSize(map.GetWidth(), map.GetHeight());
        view.SetClientSize(size.width(), size.height());
        view.mode = mode;
    }

    QImage Grab() { return view.GrabClient().convertToFormat(QImage::Format_RGB32); }
    const CMapData& Map() const { return view.map; }

    QWidget parent;
    PaintedView view;
};

// A w x h board with a wall ring, the player at (1, 1), and every other kind and some inner walls inside.
std::vector<std::string> MixedRows(int w, int h)
{
    if (w < 3 || h < 3)
        return {std::string("P") + std::string(static_cast<std::size_t>(std::max(0, w - 1)), ' ')};
    const char inner[] = {' ', '.', '+', '*', '#', ' ', 'Q', '#'};
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        std::string row;
        for (int c = 0; c < w; ++c) {
            if (r == 0 || c == 0 || r == h - 1 || c == w - 1)
                row += '#';
            else if (r == 1 && c == 1)
                row += 'P';
            else
                row += inner[(r * 3 + c) % 8];
        }
        rows.push_back(row);
    }
    return rows;
}

QImage Sheet()
{
    return QImage(QString::fromLatin1(res::FindBitmapPath(IDB_SPRITES))).convertToFormat(QImage::Format_RGB32);
}

bool SquareIsTile(const QImage& img, int x, int y, const QImage& sheet, TileOrigin tile)
{
    for (int dy = 0; dy < kTileSize; ++dy) {
        for (int dx = 0; dx < kTileSize; ++dx) {
            if (img.pixel(x + dx, y + dy) != sheet.pixel(tile.x + dx, tile.y + dy))
                return false;
        }
    }
    return true;
}

// Which sheet tile the square of a cell shows; (-1, -1) when it shows none exactly.
TileOrigin TileAtCell(const QImage& img, int r, int c, const QImage& sheet)
{
    for (int ty = 0; ty < kSheetHeight; ty += kTileSize) {
        for (int tx = 0; tx < kSheetWidth; tx += kTileSize) {
            if (SquareIsTile(img, kBoardOrigin + kTileSize * c, kBoardOrigin + kTileSize * r, sheet, {tx, ty}))
                return {tx, ty};
        }
    }
    return {-1, -1};
}

// Bounding box of the pixels that differ from `expected` inside `area`.
QRect InkBox(const QImage& img, const QImage& expected, QRect area)
{
    QRect box;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (img.pixel(x, y) != expected.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// What a board canvas shows without text: background, with every cell's tile at its place.
QImage ExpectedBoard(const CMapData& map, ViewMode mode, QSize size, const QImage& sheet)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(kFloorRgb);
    const Cell* cells = map.GetCells();
    for (int r = 0; r < map.GetHeight(); ++r) {
        for (int c = 0; c < map.GetWidth(); ++c) {
            const TileOrigin t = GetTileOrigin(cells[r * map.GetWidth() + c], map.GetFacing(), map.GetStep(), mode);
            const int x0 = kBoardOrigin + kTileSize * c;
            const int y0 = kBoardOrigin + kTileSize * r;
            for (int dy = 0; dy < kTileSize && y0 + dy < size.height(); ++dy) {
                for (int dx = 0; dx < kTileSize && x0 + dx < size.width(); ++dx)
                    img.setPixel(x0 + dx, y0 + dy, sheet.pixel(t.x + dx, t.y + dy));
            }
        }
    }
    return img;
}

// The ink of the author line of a one-square board with this author text.
QRect AuthorInk(const std::string& author)
{
    ViewHost host;
    host.Enter(author, {"P"});
    const QImage img = host.Grab();
    return InkBox(img, ExpectedBoard(host.Map(), Playing, img.size(), Sheet()), img.rect());
}

} // namespace

TEST(BoardCanvas, SizeRule)
{
    struct Case {
        std::int32_t w, h;
        int cx, cy;
    };
    const Case cases[] = {
        {1, 1, 320, 320},   {6, 5, 320, 320},   {8, 8, 320, 320},      {9, 7, 352, 320},
        {20, 15, 704, 544}, {12, 3, 448, 320},  {18, 1, 640, 320},     {3, 9, 320, 352},
        {0, 0, 320, 320},   {-4, -1, 320, 320}, {1021, 1, 32736, 320}, {1023, 1, 32736, 320},
        {INT_MAX, INT_MAX, kMaxCanvasSide, kMaxCanvasSide},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardCanvasSize(c.w, c.h), QSize(c.cx, c.cy)) << c.w << " x " << c.h;
}

TEST(BoardCanvas, ComposedPartStaysWithinViewAndMemoryBound)
{
    EXPECT_EQ(ComposedCanvasSize({704, 544}, {2000, 2000}), QSize(704, 544));
    EXPECT_EQ(ComposedCanvasSize({704, 544}, {320, 320}), QSize(320, 320));
    EXPECT_EQ(ComposedCanvasSize({704, 544}, {0, 0}), QSize(0, 0));
    const QSize huge = ComposedCanvasSize({kMaxCanvasSide, kMaxCanvasSide}, {INT_MAX, INT_MAX});
    EXPECT_EQ(huge.width(), kMaxCanvasSide);
    EXPECT_LE(std::int64_t{huge.width()} * huge.height(), kMaxCanvasPixels);
    EXPECT_GT(std::int64_t{huge.width()} * (huge.height() + 1), kMaxCanvasPixels);
}

// Character heights from the screen resolution, rounded: 40 and 13 pixels at 96 per inch, 50 and 16 at 120.
TEST(PaintFonts, FacesAndHeightsFollowTheScreenResolution)
{
    const struct {
        int dpi, title, author;
    } cases[] = {{96, 40, 13}, {120, 50, 16}, {144, 60, 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(TitleFont(c.dpi).pixelSize(), c.title) << c.dpi;
        EXPECT_EQ(AuthorFont(c.dpi).pixelSize(), c.author) << c.dpi;
    }
    EXPECT_EQ(TitleFont(96).family(), QStringLiteral("Arial Black"));
    EXPECT_EQ(AuthorFont(96).family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    // After a paint the stand-ins are in place: the author face resolves to a font that has kana.
    ViewHost host;
    host.Grab();
    EXPECT_TRUE(QFontMetrics(AuthorFont(96)).inFont(QChar(0x3055))) << QFontInfo(AuthorFont(96)).family().toStdString();
}

TEST(AuthorLine, DecodesShiftJisAndKeepsControlBytesWithoutWidth)
{
    // "モルヴォ" in Shift-JIS, then the line's CR.
    EXPECT_EQ(AuthorLine("\x83\x82\x83\x8B\x83\x94\x83\x48\r"), QString::fromUtf8("作：モルヴォ\u200Bさん"));
    EXPECT_EQ(AuthorLine(""), QString::fromUtf8("作：さん"));
    // Code page 932 reads 0x5C as a backslash, not a yen sign.
    EXPECT_EQ(AuthorLine("a\\b"), QString::fromUtf8("作：a\\bさん"));
}

// For boards of each size class: the canvas size, every cell's tile, background elsewhere, text only in its band.
TEST(BoardPaint, CanvasTilesBackgroundAndTextBand)
{
    const QImage sheet = Sheet();
    ASSERT_FALSE(sheet.isNull());
    const struct {
        int w, h;
        QSize canvas;
    } boards[] = {{1, 1, {320, 320}}, {8, 8, {320, 320}}, {9, 7, {352, 320}}, {20, 15, {704, 544}}};
    for (const auto& b : boards) {
        SCOPED_TRACE(testing::Message() << b.w << " x " << b.h);
        ViewHost host;
        host.Enter("Map team", MixedRows(b.w, b.h));
        ASSERT_EQ(host.Map().GetWidth(), b.w);
        ASSERT_EQ(host.Map().GetHeight(), b.h);
        EXPECT_EQ(ComposeBoard(host.view.painter, host.Map(), Playing, 96, {INT_MAX, INT_MAX}).size(), b.canvas);

        const QImage img = host.Grab();
        ASSERT_EQ(img.size(), b.canvas);
        const QRect ink = InkBox(img, ExpectedBoard(host.Map(), Playing, b.canvas, sheet), img.rect());
        EXPECT_FALSE(ink.isEmpty()) << "the author line is drawn";
        EXPECT_TRUE(kAuthorTextRect.contains(ink)) << "ink outside the author rectangle";
    }
}

// The tiles of a known board, named one by one rather than through the tile choice.
TEST(BoardPaint, CellsShowTheirTiles)
{
    const QImage sheet = Sheet();
    ViewHost host;
    host.Enter("x", {"#####", "#Q+*#", "#. ##", "#####"});
    const QImage img = host.Grab();
    const struct {
        int r, c;
        TileOrigin tile;
    } cells[] = {
        {1, 1, {0, 0}},    // player on a goal: the plain player tile, facing down, pose A
        {1, 2, {64, 64}},  // box
        {1, 3, {96, 64}},  // box on a goal, lit while playing
        {2, 1, {32, 64}},  // goal
        {2, 2, {0, 64}},   // floor
        {0, 0, {64, 96}},  // wall shapes, as the board builder gives them to this ring
        {0, 2, {96, 96}},
        {0, 4, {0, 128}},
        {1, 0, {32, 128}},
        {2, 0, {96, 128}},
        {1, 4, {32, 96}},
        {2, 3, {64, 96}},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(TileAtCell(img, cell.r, cell.c, sheet), cell.tile) << "row " << cell.r << " column " << cell.c;
}

TEST(BoardPaint, ClearedBoardOpensChestsOnGoalsAndNothingElse)
{
    const QImage sheet = Sheet();
    ViewHost host;
    host.Enter("x", {"######", "#P*  #", "#  * #", "######"}, Playing);
    const QImage playing = host.Grab();
    host.view.mode = Cleared;
    const QImage cleared = host.Grab();
    for (const auto& [r, c] : {std::pair{1, 2}, std::pair{2, 3}}) {
        EXPECT_EQ(TileAtCell(playing, r, c, sheet), (TileOrigin{96, 64}));
        EXPECT_EQ(TileAtCell(cleared, r, c, sheet), (TileOrigin{0, 96}));
    }
    const QRect differ = InkBox(cleared, playing, cleared.rect());
    EXPECT_TRUE(QRect(kBoardOrigin + 2 * kTileSize, kBoardOrigin + kTileSize, 2 * kTileSize, 2 * kTileSize).contains(differ))
        << "only the two chests change";
}

// Every move attempt turns the heroine and switches her pose, whether she moves or not.
TEST(BoardPaint, HeroineFacingAndPoseFollowMoveAttempts)
{
    const QImage sheet = Sheet();
    ViewHost host;
    host.Enter("x", {"#####", "#   #", "# P #", "#   #", "#####"});
    struct Step {
        Direction dir;
        MoveResult result;
        int r, c;
        TileOrigin tile;
    };
    const Step steps[] = {
        {Direction::Right, MoveResult::Moved, 2, 3, {96, 32}},   // right, pose B
        {Direction::Right, MoveResult::Blocked, 2, 3, {64, 32}}, // into the wall: turned, pose A, same square
        {Direction::Up, MoveResult::Moved, 1, 3, {32, 32}},      // back view, pose B
        {Direction::Left, MoveResult::Moved, 1, 2, {64, 0}},     // left, pose A
        {Direction::Up, MoveResult::Blocked, 1, 2, {32, 32}},    // blocked upwards, pose B
        {Direction::Down, MoveResult::Moved, 2, 2, {0, 0}},      // front view, pose A
        {Direction::Down, MoveResult::Moved, 3, 2, {32, 0}},     // front view, pose B
    };
    EXPECT_EQ(TileAtCell(host.Grab(), 2, 2, sheet), (TileOrigin{0, 0})) << "a fresh stage faces down, pose A";
    int prevR = 2, prevC = 2;
    for (const Step& s : steps) {
        ASSERT_EQ(host.view.map.MovePlayer(s.dir), s.result);
        const QImage img = host.Grab();
        EXPECT_EQ(TileAtCell(img, s.r, s.c, sheet), s.tile) << "after trying " << static_cast<int>(s.dir);
        if (prevR != s.r || prevC != s.c) {
            EXPECT_EQ(TileAtCell(img, prevR, prevC, sheet), kFloorTile) << "the square she left";
        }
        prevR = s.r;
        prevC = s.c;
    }
}

// The author line is clipped at x = 640, or at the canvas's right edge when that comes first.
TEST(BoardPaint, AuthorLineIsCutAtTheSmallerOf640AndTheCanvasWidth)
{
    const std::string longName(120, 'W');
    const struct {
        int w;
        int cut;
    } cases[] = {{8, 320}, {12, 448}, {20, 640}, {30, 640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        ViewHost host;
        host.Enter(longName, {"P" + std::string(static_cast<std::size_t>(c.w - 1), ' ')});
        const QImage img = host.Grab();
        const QRect ink = InkBox(img, ExpectedBoard(host.Map(), Playing, img.size(), Sheet()), img.rect());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.left(), kAuthorTextRect.left(), 2) << "starts at the left of the rectangle";
        EXPECT_LE(ink.right(), c.cut - 1);
        EXPECT_GE(ink.right(), c.cut - 8) << "a long name runs up to the cut";
        EXPECT_GE(ink.top(), kAuthorTextRect.top());
        EXPECT_LE(ink.bottom(), kAuthorTextRect.bottom());
    }
}

// The CR that ends an author line stays in it but neither breaks the line nor takes room.
TEST(BoardPaint, CarriageReturnInTheAuthorLineTakesNoRoom)
{
    const QRect plain = AuthorInk("Morvo");
    const QRect withCr = AuthorInk("Morvo\r");
    const QRect withSpace = AuthorInk("Morvo ");
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(withCr.right(), plain.right(), 1);
    EXPECT_EQ(withCr.top(), plain.top());
    EXPECT_EQ(withCr.bottom(), plain.bottom());
    EXPECT_GE(withSpace.right(), plain.right() + 2) << "the check tells a blank from nothing";
}

TEST(BoardPaint, EmptyAuthorDrawsOnlyTheFixedPieces)
{
    const QRect empty = AuthorInk("");
    const QRect named = AuthorInk("Morvo");
    ASSERT_FALSE(empty.isEmpty());
    EXPECT_EQ(empty.left(), named.left());
    EXPECT_LT(empty.right() + 20, named.right());
}

TEST(TitlePaint, TilesTextAndNothingElse)
{
    const QImage sheet = Sheet();
    ViewHost host;
    EXPECT_EQ(ComposeTitle(host.view.painter, 96).size(), QSize(320, 320));
    ASSERT_EQ(host.view.mode, Title);
    const QImage img = host.Grab();
    ASSERT_EQ(img.size(), QSize(320, 320));

    // The floor everywhere, the three tiles on the ninth row, and nothing else outside the text.
    QImage expected(320, 320, QImage::Format_RGB32);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 320; ++x)
            expected.setPixel(x, y, sheet.pixel(kFloorTile.x + x % kTileSize, kFloorTile.y + y % kTileSize));
    }
    const struct {
        int x;
        TileOrigin tile;
    } group[] = {{112, {32, 64}}, {144, {96, 64}}, {176, {96, 0}}};
    for (const auto& g : group) {
        EXPECT_TRUE(SquareIsTile(img, g.x, 256, sheet, g.tile)) << g.x;
        for (int dy = 0; dy < kTileSize; ++dy) {
            for (int dx = 0; dx < kTileSize; ++dx)
                expected.setPixel(g.x + dx, 256 + dy, sheet.pixel(g.tile.x + dx, g.tile.y + dy));
        }
    }
    const QRect ink = InkBox(img, expected, expected.rect());
    EXPECT_TRUE(kTitleTextRect.contains(ink)) << "ink outside the title rectangle";
    // Centred both ways in its band, in the text colour.
    EXPECT_NEAR(ink.center().x(), kTitleTextRect.center().x(), 4);
    EXPECT_NEAR(ink.center().y(), kTitleTextRect.center().y(), 8);
    EXPECT_GT(ink.width(), 150) << "the whole title is drawn";
    int textColoured = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x)
            textColoured += img.pixel(x, y) == kTextRgb ? 1 : 0;
    }
    EXPECT_GT(textColoured, 200);
    EXPECT_EQ(host.Grab(), img) << "the same on every paint";
}

// Boards wider or taller than any canvas can be: their composition stays within the canvas limits, and a view
// smaller than the picture shows it whole, scaled down, with the background below it.
TEST(BoardPaint, OversizedBoardsStayWithinTheCanvasLimitsAndShowWholeWhenScaled)
{
    const QImage sheet = Sheet();
    ViewHost wide;
    wide.Enter("wide", {"P" + std::string(1199, ' ') + "+"}, Playing, {800, 600});
    ASSERT_EQ(wide.Map().GetWidth(), 1201);
    const QImage full = ComposeBoard(wide.view.painter, wide.Map(), Playing, 96, {INT_MAX, INT_MAX});
    EXPECT_EQ(full.size(), QSize(kMaxCanvasSide, 320));
    EXPECT_TRUE(SquareIsTile(full, kBoardOrigin, kBoardOrigin, sheet, {0, 0}));
    EXPECT_TRUE(SquareIsTile(full, kBoardOrigin + kTileSize * 1000, kBoardOrigin, sheet, kFloorTile));

    const QImage shown = wide.Grab();
    const Scene scene{&wide.Map(), Playing, 96};
    EXPECT_EQ(shown, ComposeClient(wide.view.painter, scene, {800, 600}, 1.0));
    // 32736 x 320 into 800 pixels across: the board is a strip about 8 pixels high at the top.
    EXPECT_NE(shown.pixel(1, 1), kFloorRgb) << "the heroine's tile, averaged, at the top-left";
    for (int y = 10; y < 600; y += 50)
        EXPECT_EQ(shown.pixel(400, y), kFloorRgb) << y;

    ViewHost square;
    std::vector<std::string> rows(1100, std::string(1100, ' '));
    rows[0][0] = 'P';
    square.Enter("square", rows, Playing, {640, 480});
    const QImage big = ComposeBoard(square.view.painter, square.Map(), Playing, 96, {INT_MAX, INT_MAX});
    EXPECT_EQ(big.width(), kMaxCanvasSide);
    EXPECT_GT(big.height(), 320);
    EXPECT_LE(std::int64_t{big.width()} * big.height(), kMaxCanvasPixels);
    EXPECT_TRUE(SquareIsTile(big, kBoardOrigin, kBoardOrigin, sheet, {0, 0}));
}
