// The sprite sheet as stored in the source tree and as compiled into the program.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "draw/Painters.h"
#include "res/Resources.h"
#include "draw/TileOrigin.h"
#include "res/ResourceIds.h"

namespace {

std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

} // namespace

TEST(SpriteSheet, FileIsAnUncompressed24BitBitmapOf128By160)
{
    std::ifstream in(MORVO_SOURCE_DIR "/res/sprites.bmp", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 2, 4), b.size());   // file size
    EXPECT_EQ(Le(b, 10, 4), 54u);       // pixel data offset: no colour table
    EXPECT_EQ(Le(b, 14, 4), 40u);       // info header size
    EXPECT_EQ(Le(b, 18, 4), 128u);      // width
    EXPECT_EQ(Le(b, 22, 4), 160u);      // height, positive: rows stored bottom-up
    EXPECT_EQ(Le(b, 26, 2), 1u);        // planes
    EXPECT_EQ(Le(b, 28, 2), 24u);       // bits per pixel
    EXPECT_EQ(Le(b, 30, 4), 0u);        // no compression
    EXPECT_EQ(Le(b, 34, 4), 61440u);    // image size
    EXPECT_EQ(b.size(), 54u + 61440u);
}

// The compiled-in sheet decodes to the full grid; the floor tile is plain floor colour and no two tiles are alike.
TEST(SpriteSheet, CompiledInSheetHoldsTwentyDistinctTiles)
{
    const char* path = res::FindBitmapPath(IDB_SPRITES);
    ASSERT_NE(path, nullptr);
    const QImage sheet = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sheet.size(), QSize(kSheetWidth, kSheetHeight));

    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x)
            ASSERT_EQ(sheet.pixel(kFloorTile.x + x, kFloorTile.y + y), kFloorRgb) << x << "," << y;
    }
    std::set<QByteArray> tiles;
    for (int ty = 0; ty < kSheetHeight; ty += kTileSize) {
        for (int tx = 0; tx < kSheetWidth; tx += kTileSize) {
            const QImage tile = sheet.copy(tx, ty, kTileSize, kTileSize);
            tiles.insert(QByteArray(reinterpret_cast<const char*>(tile.constBits()), tile.sizeInBytes()));
        }
    }
    EXPECT_EQ(tiles.size(), 20u);
}
