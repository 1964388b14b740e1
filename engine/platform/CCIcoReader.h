#pragma once
#include <cstddef>
#include <vector>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Decodes the entry of an .ico file nearest to `wanted` x `wanted` pixels (of two as near, the
// larger) into RGBA rows, top row first (not premultiplied). PNG entries go through libpng; DIB
// entries may be 32-bit BGRA or 1/4/8/24-bit with the AND mask as transparency. False for
// anything else.
bool ccDecodeIco(const unsigned char* data, size_t size, int wanted, std::vector<unsigned char>& rgba,
                 int& width, int& height);

// Reads and decodes the window icon file `path` (through CCFileUtils) as above; false, with a
// log line, when it cannot be read or decoded. Every window backend loads its icon so.
bool ccLoadIcoFile(const char* path, int wanted, std::vector<unsigned char>& rgba, int& width,
                   int& height);

NS_CC_END
