// Times what a key press costs the window on boards of growing size: one move with the repaint it asks for,
// beside a full repaint of the same board and one copy of a ready canvas, the cases taking turns in one run.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "draw/Painters.h"
#include "mapdata/MapData.h"
#include "platform/Wnd.h"
#include "play/PlaySession.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"
#include "res/VirtualKeys.h"
#include "tests/support/OffscreenPlatform.h"

namespace {

// A window like the game view whose paint handler only copies a canvas made beforehand: the floor of any paint
// that covers the whole client area.
class CopyOnlyView : public platform::CWnd {
public:
    QImage readyCanvas;

    bool OnMessage(platform::Message& msg) override
    {
        if (msg.kind != platform::MsgKind::Paint)
            return platform::CWnd::OnMessage(msg);
        platform::CClientDC dc(this);
        dc.setCompositionMode(QPainter::CompositionMode_Source);
        dc.drawImage(QPoint(0, 0), readyCanvas);
        return true;
    }
};

// No clear record is read or written here.
class NoRecords : public ClearRecordStore {
public:
    int Read(const std::string&, const std::string&, ClearRecord&) override { return -1; }
    int Write(const std::string&, const std::string&, const ClearRecord&) override { return 0; }
};

// A window that plays and paints as the game view does: the session's answer to a key names the cells to
// repaint, the painter draws the region asked for.
class PlayView : public platform::CWnd {
public:
    bool OnMessage(platform::Message& msg) override
    {
        if (msg.kind != platform::MsgKind::Paint)
            return platform::CWnd::OnMessage(msg);
        painter.PaintView(*this, Scene{&map, session.GetMode(), 96});
        return true;
    }

    // The region the game view invalidates for these effects, in widget coordinates.
    QRegion Dirty(const Effects& effects)
    {
        QRegion region;
        const QSize picture = PictureSize(Scene{&map, session.GetMode(), 96});
        for (const Effect& effect : effects.list) {
            if (effect.kind != Effect::Repaint)
                continue;
            if (effect.cells.empty())
                return QRegion(rect());
            for (const std::int32_t cell : effect.cells) {
                region += ClientRectOfPictureRect(CellRect(map, cell), picture, GetClientRect().size(),
                                                  devicePixelRatioF());
            }
        }
        return region.translated(contentsRect().topLeft());
    }

    CMapData map;
    NoRecords records;
    PlaySession session{map, records};
    ScenePainter painter;
};

// Creates a window as the main frame creates the game view, in a top-level window of its own, shown.
void CreateLikeTheView(platform::CWnd& view, QWidget& parent, QSize clientSize)
{
    using namespace res::style;
    view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, QRect(), &parent, AFX_IDW_PANE_FIRST);
    view.SetClientSize(clientSize.width(), clientSize.height());
    parent.adjustSize();
    parent.show();
    if (!QTest::qWaitForWindowExposed(&parent))
        std::fprintf(stderr, "the window was not exposed\n");
}

// Stage bytes of one w x h room: walls round it, chests and goals scattered inside, the heroine at (1, 1)
// with floor to her right.
std::string Room(int w, int h, const char* author)
{
    const char inner[] = {' ', '.', ' ', '*', '#', ' ', ' ', '+', ' ', ' ', ' '};
    std::string s = "E\r\n/" + std::string(author) + "\r\n";
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const bool edge = r == 0 || c == 0 || r == h - 1 || c == w - 1;
            s += edge ? '#' : (r == 1 && c == 1) ? 'P' : (r == 1 && c <= 3) ? ' ' : inner[(r * 7 + c * 3) % 11];
        }
        s += "\r\n";
    }
    return s;
}

struct Figures {
    std::vector<double> us; // per operation, one figure per round
    double Min() const { return *std::min_element(us.begin(), us.end()); }
    double Median() const
    {
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

// Times `batch` runs of op; microseconds per run.
double Time(int batch, const std::function<void()>& op)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < batch; ++i)
        op();
    return timer.nsecsElapsed() / 1000.0 / batch;
}

struct Board {
    int w, h;
    int rounds;
};

} // namespace

int main(int argc, char** argv)
{
    morvotest::PrepareOffscreenPlatform(MORVO_BENCH_SCREEN);
    QApplication app(argc, argv);
    int roundsScale = 1;
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0)
        roundsScale = 0;

    const Board boards[] = {{20, 15, 31}, {60, 40, 21}, {100, 100, 15}, {254, 254, 7}};
    std::printf("Each case runs in turn within every round; figures are microseconds per operation.\n");
    std::printf("move: one arrow key through the play session, then the repaint of the cells it names.\n");
    std::printf("full: a repaint of the whole view.  copy: a view that only copies a ready canvas of its size.\n");
    std::printf("first: the first full paint after entering the stage from one of another size.\n\n");
    std::printf("%-8s %-6s %10s %10s\n", "board", "case", "min", "median");

    struct Row {
        std::string board;
        double move, full, copy, first;
    };
    std::vector<Row> rows;
    for (const Board& board : boards) {
        const int rounds = roundsScale == 0 ? 3 : board.rounds;
        const std::string name = std::to_string(board.w) + "x" + std::to_string(board.h);
        // Stage 1 is the board; stage 2 a small room to step out to before each first paint.
        const std::string file = "Benchmark stages\r\n" + Room(board.w, board.h, "bench") + Room(9, 7, "small") + "E\r\n";

        QWidget playWindow;
        PlayView view;
        view.map.LoadMapBytes(reinterpret_cast<const unsigned char*>(file.data()), static_cast<std::int32_t>(file.size()));
        Effects entered = view.session.EnterStage(0);
        const QSize client = PictureSize(Scene{&view.map, view.session.GetMode(), 96});
        CreateLikeTheView(view, playWindow, client);

        QWidget copyWindow;
        CopyOnlyView copy;
        copy.readyCanvas = QImage(client, QImage::Format_RGB32);
        copy.readyCanvas.fill(QColor::fromRgb(kFloorRgb));
        CreateLikeTheView(copy, copyWindow, client);
        view.repaint();
        copy.repaint();

        bool right = true;
        auto move = [&] {
            const unsigned key = right ? VK_RIGHT : VK_LEFT;
            right = !right;
            const Effects effects = view.session.KeyDown(key);
            view.session.KeyUp(key);
            view.repaint(view.Dirty(effects));
        };
        auto enterSmallThenBoard = [&] {
            view.session.EnterStage(1);
            view.SetClientSize(320, 320);
            playWindow.adjustSize();
            view.repaint();
            view.session.EnterStage(0);
            view.SetClientSize(client.width(), client.height());
            playWindow.adjustSize();
            QCoreApplication::processEvents();
            right = true;
        };

        Figures moves, fulls, copies, firsts;
        const int moveBatch = 40;
        const int paintBatch = std::max(1, 2000000 / (client.width() * client.height()));
        for (int r = 0; r < rounds; ++r) {
            moves.us.push_back(Time(moveBatch, move));
            fulls.us.push_back(Time(paintBatch, [&] { view.repaint(); }));
            copies.us.push_back(Time(paintBatch, [&] { copy.repaint(); }));
            enterSmallThenBoard();
            firsts.us.push_back(Time(1, [&] { view.repaint(); }));
        }
        for (const auto& [label, figures] : {std::pair{"move", &moves}, std::pair{"full", &fulls},
                                             std::pair{"copy", &copies}, std::pair{"first", &firsts}}) {
            std::printf("%-8s %-6s %10.1f %10.1f\n", name.c_str(), label, figures->Min(), figures->Median());
        }
        rows.push_back({name, moves.Median(), fulls.Median(), copies.Median(), firsts.Median()});
        (void)entered;
    }

    std::printf("\nmedians    move/full  move/copy  first/full   goals: move < 1/10 full at 100x100; first <= 1.2x full\n");
    for (const Row& row : rows) {
        std::printf("%-8s %10.3f %10.3f %11.2f\n", row.board.c_str(), row.move / row.full, row.move / row.copy,
                    row.first / row.full);
    }
    return 0;
}
