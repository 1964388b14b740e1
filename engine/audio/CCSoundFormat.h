#pragma once
#include <cstddef>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// What a sound file's first bytes say it is. Sound files are told apart by content, not by the
// name's extension: the data gives every sound file the extension it chose.
enum class CCSoundFormat {
    Unknown,
    Wav,
    Ogg,
    Opus,
    Flac,
    Mp3,
    Aiff,
    Voc,
    Midi
};
CCSoundFormat ccSoundFormatOf(const unsigned char* data, size_t size);
// Bytes ccSoundFormatOf looks at, at most.
constexpr size_t kCCSoundSniffBytes = 36;

NS_CC_END
