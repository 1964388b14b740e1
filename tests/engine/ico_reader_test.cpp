/*
 * Builds tiny icon files byte by byte and checks which image the decoder picks, how it turns
 * stored pixels into top-down RGBA, and which damaged files it refuses. The two put helpers write
 * little-endian numbers, a third helper wraps pixel rows in a bitmap header, and a fourth places a
 * directory in front of the finished images. The last test sends a real file through the view,
 * where a failure must also leave a log line and keep the earlier icon path.
 */
#include "EngineFixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>
#include "platform/headless/CCHeadlessViewBackend.h"
#include "platform/CCIcoReader.h"

USING_NS_CC;

namespace {

// Low byte first whatever the host's byte order: 300 is written as 0x2C, 0x01.
void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

// A BITMAPINFOHEADER image of w x h at `bpp`, pixel rows bottom-up, plus the AND mask.
std::vector<unsigned char> dib(int w, int h, int bpp, const std::vector<unsigned char>& rows,
                               const std::vector<unsigned char>& mask)
{
    std::vector<unsigned char> out;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(w));
    // An icon bitmap states twice its real height, because the colour rows and the mask rows are
    // counted together; a 2 x 2 image says 4.
    put32(out, static_cast<uint32_t>(h * 2));
    put16(out, 1);
    put16(out, static_cast<uint16_t>(bpp));
    // The fields so far take 16 bytes, and these six bring the header to the 40 it declares.
    for (int i = 0; i < 6; ++i) {
        put32(out, 0);
    }
    out.insert(out.end(), rows.begin(), rows.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// Each pair holds the side length and the encoded image. The length is written into single bytes,
// so images are square and 256 would be stored as 0, which is how the format spells it.
std::vector<unsigned char> ico(const std::vector<std::pair<int, std::vector<unsigned char>>>& images)
{
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(images.size()));
    // Image data starts after the 6-byte header and 16 bytes per entry, so at 38 for two images.
    // Each entry then moves the offset on by its own size, and the data must follow in the same
    // order.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const auto& image : images) {
        out.push_back(static_cast<unsigned char>(image.first));
        out.push_back(static_cast<unsigned char>(image.first));
        out.insert(out.end(), {0, 0});
        put16(out, 1);
        // The directory says 32 bits even for the 24-bit bitmaps, so a correct decode has to take
        // the depth from the bitmap header.
        put16(out, 32);
        put32(out, static_cast<uint32_t>(image.second.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(image.second.size());
    }
    for (const auto& image : images) {
        out.insert(out.end(), image.second.begin(), image.second.end());
    }
    return out;
}

TEST(IcoReader, TakesTheEntryNearest32AndDecodesBothKinds)
{
    // 2x2, 24-bit: bottom row blue, green; top row red, white. AND mask hides the white pixel.
    const std::vector<unsigned char> rows = {
        255, 0, 0, 0, 255, 0, 0, 0, // bottom row (BGR), padded to 8 bytes
        0, 0, 255, 255, 255, 255, 0, 0,
    };
    // The highest bit is the leftmost pixel, so 0x40 hides the second pixel of the top row. Each
    // mask row is padded to 4 bytes.
    const std::vector<unsigned char> mask = {0x00, 0, 0, 0, 0x40, 0, 0, 0}; // bottom, top
    std::ifstream pngFile(QX_TEST_DIR "/engine/fixtures/font.png", std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(pngFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());

    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // The small bitmap comes first, so a decoder that simply took the first entry would return 2 x
    // 2 and fail.
    const std::vector<unsigned char> both = ico({{2, dib(2, 2, 24, rows, mask)}, {32, png}});
    ASSERT_TRUE(ccDecodeIco(both.data(), both.size(), 32, rgba, w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);

    // With nothing nearer to 32 the small image is used as it is, without scaling.
    const std::vector<unsigned char> small = ico({{2, dib(2, 2, 24, rows, mask)}});
    ASSERT_TRUE(ccDecodeIco(small.data(), small.size(), 32, rgba, w, h));
    ASSERT_EQ(w, 2);
    const std::vector<unsigned char> expected = {
        255, 0, 0, 255, 255, 255, 255, 0, // top row: red, masked white
        0, 0, 255, 255, 0, 255, 0, 255,   // bottom row: blue, green
    };
    // The hidden pixel keeps its white colour and only its alpha becomes 0.
    EXPECT_EQ(rgba, expected);

    // 32-bit BGRA keeps its own alpha and has no mask.
    const std::vector<unsigned char> bgra = {10, 20, 30, 40};
    const std::vector<unsigned char> one = ico({{1, dib(1, 1, 32, bgra, {})}});
    ASSERT_TRUE(ccDecodeIco(one.data(), one.size(), 32, rgba, w, h));
    EXPECT_EQ(rgba, (std::vector<unsigned char>{30, 20, 10, 40}));
}

TEST(IcoReader, RefusesDamagedFiles)
{
    const std::vector<unsigned char> rows = {0, 0, 255, 0};
    std::vector<unsigned char> file = ico({{1, dib(1, 1, 24, rows, {0, 0, 0, 0})}});
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // The whole file is 70 bytes. The cuts leave nothing, part of the 6-byte header, one byte less
    // than the first directory entry needs (22), and a mask that lacks its last 3 bytes.
    for (size_t cut : {size_t(0), size_t(5), size_t(21), file.size() - 3}) {
        EXPECT_FALSE(ccDecodeIco(file.data(), cut, 32, rgba, w, h)) << cut;
    }
    file[2] = 2; // a cursor file, not an icon
    EXPECT_FALSE(ccDecodeIco(file.data(), file.size(), 32, rgba, w, h));
}

using WindowIcon = EngineTest;

// The view without a window decodes the icon as the real one does, so start-up sees the same
// failures.
TEST_F(WindowIcon, IsDecodedOrRefusedWithALogLine)
{
    // The process id keeps test runs that overlap from sharing one file.
    const std::string path = "/tmp/qx_icon_" + std::to_string(getpid()) + ".ico";
    const std::vector<unsigned char> file = ico({{1, dib(1, 1, 32, {10, 20, 30, 40}, {})}});
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the view reads them.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    EXPECT_TRUE(view->setIcon(path.c_str()));
    EXPECT_EQ(window()->iconPath(), path);
    std::remove(path.c_str());

    // This file can be read but not decoded, while the next one cannot be read at all; the two
    // failures must log different messages.
    EXPECT_FALSE(view->setIcon("font.png")) << "a PNG is not an icon file";
    EXPECT_TRUE(logged("cannot decode icon font.png"));
    EXPECT_FALSE(view->setIcon("icon.ico"));
    EXPECT_TRUE(logged("cannot read icon icon.ico"));
    // Neither failure replaces the path of the icon that was set successfully, even though that
    // file has been deleted by now.
    EXPECT_EQ(window()->iconPath(), path);
}

} // namespace
