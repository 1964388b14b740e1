/*
 * Turns the bytes of an icon file into one RGBA image. ccLoadIcoFile reads the file and hands the
 * buffer to ccDecodeIco, which picks a directory entry by width, checks that its data lies inside
 * the buffer and passes that slice to decodePng or decodeDib by its first bytes. Nothing is kept
 * between calls. Only the chosen entry is tried: when it fails to decode, the whole call fails.
 */
#include "platform/CCIcoReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "render/CCImage.h"

NS_CC_BEGIN

namespace {

uint32_t le32(const unsigned char* p)
{
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool decodePng(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& w, int& h)
{
    CCImage* image = new CCImage();
    const bool ok = image->initWithImageData(data, size, "icon", false);
    if (ok) {
        w = image->getWidth();
        h = image->getHeight();
        // The pixels are copied out here because the image is released below, on success and
        // failure alike.
        rgba.assign(image->getData(), image->getData() + static_cast<size_t>(w) * h * 4);
    }
    image->release();
    return ok;
}

// A BITMAPINFOHEADER image whose height counts the colour and the AND mask rows.
bool decodeDib(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba, int& w, int& h)
{
    // The size is tested first, so the fixed offsets up to 35 read below stay inside the data.
    if (size < 40 || le32(data) < 40) {
        return false;
    }
    const uint32_t headerSize = le32(data);
    const int32_t width = static_cast<int32_t>(le32(data + 4));
    const int32_t doubleHeight = static_cast<int32_t>(le32(data + 8));
    const int bpp = le16(data + 14);
    const uint32_t compression = le32(data + 16);
    uint32_t colours = le32(data + 32);
    // These limits also keep the size arithmetic below small. Only uncompressed rows are handled.
    if (width <= 0 || width > 1024 || doubleHeight <= 0 || doubleHeight > 2048 || compression != 0) {
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
        return false;
    }
    // A 32 x 32 icon states a height of 64: 32 colour rows followed by 32 mask rows.
    const int height = doubleHeight / 2;
    // A zero count means a full palette, so 4 bits per pixel gives 16 entries.
    if (bpp <= 8 && colours == 0) {
        colours = 1u << bpp;
    }
    if (bpp > 8) {
        colours = 0;
    }
    const size_t paletteOffset = headerSize;
    const size_t pixelsOffset = paletteOffset + static_cast<size_t>(colours) * 4;
    // Rows are padded to whole 32-bit words: 17 pixels of 24 bits are 408 bits, which rounds up to
    // 13 words or 52 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskOffset = pixelsOffset + stride * height;
    // 32-bit images carry their own alpha, so their mask is neither applied nor required to be
    // present.
    const bool hasMask = bpp != 32;
    if (pixelsOffset > size || maskOffset > size || (hasMask && maskOffset + maskStride * height > size)) {
        return false;
    }
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + pixelsOffset + stride * (height - 1 - y); // bottom-up
        const unsigned char* mask = data + maskOffset + maskStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            unsigned char* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            unsigned char b = 0, g = 0, r = 0, a = 255;
            if (bpp == 32) {
                b = row[x * 4];
                g = row[x * 4 + 1];
                r = row[x * 4 + 2];
                a = row[x * 4 + 3];
            } else if (bpp == 24) {
                b = row[x * 3];
                g = row[x * 3 + 1];
                r = row[x * 3 + 2];
            } else {
                const int perByte = 8 / bpp;
                // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 0 shifts
                // by 4 and x = 1 by 0.
                const int shift = (perByte - 1 - x % perByte) * bpp;
                const unsigned index = (row[x / perByte] >> shift) & ((1u << bpp) - 1);
                // A stated palette can be shorter than the index range, and an index past it would
                // read pixel data as colour.
                if (index >= colours) {
                    return false;
                }
                const unsigned char* entry = data + paletteOffset + index * 4;
                b = entry[0];
                g = entry[1];
                r = entry[2];
            }
            // A set mask bit means transparent; bit 7 of each byte is the leftmost pixel.
            if (hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1)) {
                a = 0;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }
    // The dimensions are set only on success, whereas rgba may already be partly filled when a bad
    // palette index ends the decode.
    w = width;
    h = height;
    return true;
}

} // namespace

bool ccDecodeIco(const unsigned char* data, size_t size, int wanted, std::vector<unsigned char>& rgba,
                 int& width, int& height)
{
    if (!data || size < 6 || le16(data) != 0 || le16(data + 2) != 1) {
        return false;
    }
    const int count = le16(data + 4);
    // The directory is a 6-byte header and 16 bytes per entry; all of it must be present before
    // the loop reads it.
    if (count <= 0 || 6 + static_cast<size_t>(count) * 16 > size) {
        return false;
    }
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + i * 16;
        // The width is stored in one byte, with 0 standing for 256.
        const int w = entry[0] ? entry[0] : 256;
        const int distance = std::abs(w - wanted);
        // On a tie the larger entry wins: scaling down looks better than scaling up.
        const int bestWidth = best < 0 ? 0 : (data[6 + best * 16] ? data[6 + best * 16] : 256);
        // With 40 wanted and entries of 32 and 48, both are 8 away and 48 wins. Of entries with
        // equal width the first stays.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && w > bestWidth)) {
            best = i;
            bestDistance = distance;
        }
    }
    const unsigned char* entry = data + 6 + best * 16;
    const uint32_t length = le32(entry + 8);
    const uint32_t offset = le32(entry + 12);
    // Subtracting from size, once offset is known to be smaller, avoids the 32-bit wrap that
    // offset + length could have.
    if (offset >= size || length > size - offset) {
        return false;
    }
    const unsigned char* image = data + offset;
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (length >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
        return decodePng(image, length, rgba, width, height);
    }
    return decodeDib(image, length, rgba, width, height);
}

bool ccLoadIcoFile(const char* path, int wanted, std::vector<unsigned char>& rgba, int& width,
                   int& height)
{
    unsigned long size = 0;
    // The unique_ptr takes over the returned buffer and frees it with delete[] on every return
    // path.
    std::unique_ptr<unsigned char[]> data(CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
    if (!data) {
        debugLog("[CCEGLView] cannot read icon %s", path ? path : "");
        return false;
    }
    if (!ccDecodeIco(data.get(), size, wanted, rgba, width, height)) {
        debugLog("[CCEGLView] cannot decode icon %s", path);
        return false;
    }
    return true;
}

NS_CC_END
