/*
 * Checks image decoding against files that command line tools make on the spot. For PNGs, a shell
 * command writes a file, the engine's CCImage and ImageMagick decode the same bytes, and the two
 * RGBA results are compared byte by byte. A small chunk parser first confirms that the file
 * carries, or lacks, the colour tags its case is about. For icons, icotool packs solid squares
 * into ICO files, and the size that ccDecodeIco returns shows which entry it chose.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "ToolFixtures.h"
#include "platform/CCIcoReader.h"
#include "render/CCImage.h"

USING_NS_CC;

namespace {

// Straight RGBA8888 pixels of `name` as decoded by ImageMagick, the other decoder.
std::vector<unsigned char> referencePixels(const ToolFixtures& media, const std::string& name)
{
    // The raw output has no header, so its size is exactly width * height * 4. When convert fails,
    // the empty result is caught by the caller's size comparison.
    if (!media.run("convert '" + name + "' -depth 8 rgba:'" + name + ".rgba'")) {
        return {};
    }
    return media.read(name + ".rgba");
}

// Chunk types of a PNG file, in order.
std::vector<std::string> chunksOf(const std::vector<unsigned char>& png)
{
    std::vector<std::string> types;
    size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. IHDR with 13 data
    // bytes starts at 8, so the next chunk is at 8 + 12 + 13 = 33. A length running past the end
    // just ends the loop.
    while (at + 12 <= png.size()) {
        const size_t length =
            (size_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        at += 12 + length;
    }
    return types;
}

bool hasColourSpace(const std::vector<std::string>& chunks)
{
    for (const std::string& type : chunks) {
        if (type == "gAMA" || type == "sRGB" || type == "iCCP") {
            return true;
        }
    }
    return false;
}

} // namespace

// 16-bit files without gAMA, sRGB or iCCP were read as linear light and brightened (a stored 60
// came out 133); they read as sRGB, like 8-bit files and like other decoders read them.
TEST(ToolMadeImages, PngsOfEveryDepthDecodeAsOtherDecodersDo)
{
    QX_NEED_TOOL("convert");
    QX_NEED_TOOL("pngcrush");
    ToolFixtures media;
    const std::string gradient = "-size 32x4 gradient:'rgb(0,20,60)-rgb(255,230,128)'";
    const std::string alpha = "\\( -size 32x4 gradient:white-'rgb(40,40,40)' \\) -alpha off "
                              "-compose copy_opacity -composite";
    struct Case {
        const char* name;
        std::string command;
        bool tagged;
    };
    const Case cases[] = {
        {"rgb16 stripped", "convert -size 8x2 xc:'rgb(60,60,60)' -depth 16 -strip png48:flat16.png",
         false},
        {"rgb16 gradient stripped", "convert " + gradient + " -depth 16 -strip png48:rgb16.png",
         false},
        {"rgba16 stripped",
         "convert " + gradient + " " + alpha + " -depth 16 -strip png64:rgba16.png", false},
        {"grey16 stripped",
         "convert " + gradient +
             " -colorspace gray -depth 16 -strip "
             "-define png:color-type=0 -define png:bit-depth=16 grey16.png",
         false},
        {"rgb16 tagged", "convert " + gradient + " -depth 16 png48:tagged16.png", true},
        {"rgb16 crushed",
         "convert " + gradient +
             " -depth 16 png48:t.png && "
             "pngcrush -q -rem gAMA -rem cHRM -rem sRGB -rem iCCP t.png crushed16.png",
         false},
        {"rgba8 stripped", "convert " + gradient + " " + alpha + " -depth 8 -strip png32:rgba8.png",
         false},
    };
    // Runs parallel to cases: entry i names the file that command i writes, so a new case needs
    // its entry here at the same position.
    const char* files[] = {"flat16.png",   "rgb16.png",     "rgba16.png", "grey16.png",
                           "tagged16.png", "crushed16.png", "rgba8.png"};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(media.run(c.command)) << c.name;
        const std::vector<unsigned char> file = media.read(files[i]);
        // Tests the test file itself: if the tool left a gAMA chunk in a stripped PNG, the case
        // would no longer exercise untagged input.
        EXPECT_EQ(hasColourSpace(chunksOf(file)), c.tagged) << c.name;
        CCImage* image = new CCImage();
        ASSERT_TRUE(image->initWithImageData(file.data(), file.size(), c.name, false)) << c.name;
        const std::vector<unsigned char> expected = referencePixels(media, files[i]);
        const size_t bytes = static_cast<size_t>(image->getWidth()) * image->getHeight() * 4;
        // Must stop the test on a mismatch, because the loop below indexes expected up to bytes.
        ASSERT_EQ(expected.size(), bytes) << c.name;
        int worst = 0;
        for (size_t b = 0; b < bytes; ++b) {
            worst = std::max(worst, std::abs(int(image->getData()[b]) - int(expected[b])));
        }
        // One step of difference is allowed, since two decoders may round a 16-bit sample to
        // neighbouring 8-bit values.
        EXPECT_LE(worst, 1) << c.name;
        // An absolute check on the flat image, which holds even if both decoders were wrong in the
        // same way.
        if (i == 0) {
            EXPECT_EQ(image->getData()[0], 60) << "stored 60 stays 60";
        }
        image->release();
    }
}

// The window icon nearest 32x32: of 16 and 48, equally near, the larger.
TEST(ToolMadeImages, IconTiesGoToTheLargerEntry)
{
    QX_NEED_TOOL("convert");
    QX_NEED_TOOL("icotool");
    ToolFixtures media;
    // icotool stores bitmap (DIB) entries, or with -r the PNG files as they are.
    ASSERT_TRUE(media.run("convert -size 16x16 xc:red png32:i16.png"
                          " && convert -size 48x48 xc:blue png32:i48.png"
                          " && convert -size 32x32 xc:lime png32:i32.png"
                          " && icotool -c -o small_first.ico i16.png i48.png"
                          " && icotool -c -o large_first.ico i48.png i16.png"
                          " && icotool -c -o exact.ico i16.png i32.png i48.png"
                          " && icotool -c -o png.ico -r i16.png -r i48.png"));
    struct Case {
        const char* file;
        int side;
    };
    // With 32 wanted, 16 and 48 are both 16 away. Packing them in either order shows that the
    // position in the file doesn't settle the tie, and 32 at distance 0 beats both.
    for (const Case& c : {Case{"small_first.ico", 48}, Case{"large_first.ico", 48},
                          Case{"exact.ico", 32}, Case{"png.ico", 48}}) {
        const std::vector<unsigned char> ico = media.read(c.file);
        std::vector<unsigned char> rgba;
        int w = 0;
        int h = 0;
        ASSERT_TRUE(ccDecodeIco(ico.data(), ico.size(), 32, rgba, w, h)) << c.file;
        EXPECT_EQ(w, c.side) << c.file;
        EXPECT_EQ(h, c.side) << c.file;
    }
}
