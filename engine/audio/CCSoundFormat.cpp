/*
 * Names a sound format from a buffer's leading bytes by comparing known tags at fixed offsets. The
 * first match wins, and null data or bytes that fit nothing give Unknown.
 */
#include "audio/CCSoundFormat.h"

#include <cstring>

NS_CC_BEGIN

CCSoundFormat ccSoundFormatOf(const unsigned char* data, size_t size)
{
    if (!data) {
        return CCSoundFormat::Unknown;
    }
    // The length test runs before the compare, so a short or empty buffer fails the tag instead of
    // being read past its end.
    auto is = [data, size](size_t at, const char* tag) {
        const size_t n = std::strlen(tag);
        return size >= at + n && std::memcmp(data + at, tag, n) == 0;
    };
    if (is(0, "RIFF") && is(8, "WAVE")) {
        return CCSoundFormat::Wav;
    }
    if (is(0, "OggS")) {
        // An Ogg page header with one segment takes 28 bytes, so the first packet starts there; 28
        // + 8 tag bytes make the 36 of kCCSoundSniffBytes.
        return is(28, "OpusHead") ? CCSoundFormat::Opus : CCSoundFormat::Ogg;
    }
    if (is(0, "fLaC")) {
        return CCSoundFormat::Flac;
    }
    if (is(0, "FORM") && (is(8, "AIFF") || is(8, "AIFC"))) {
        return CCSoundFormat::Aiff;
    }
    if (is(0, "Creative Voice File")) {
        return CCSoundFormat::Voc;
    }
    if (is(0, "MThd")) {
        return CCSoundFormat::Midi;
    }
    if (is(0, "ID3")) {
        return CCSoundFormat::Mp3;
    }
    // An MPEG audio frame header: 11 sync bits, a version that is not reserved, layer III.
    if (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x18) != 0x08 &&
        (data[1] & 0x06) == 0x02) {
        return CCSoundFormat::Mp3;
    }
    return CCSoundFormat::Unknown;
}

NS_CC_END
