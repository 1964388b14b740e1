#include "base/DebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
DebugLogSink& sink()
{
    static DebugLogSink s;
    return s;
}
}

void setDebugLogSink(DebugLogSink s)
{
    sink() = std::move(s);
}

void debugLog(const char* format, ...)
{
    char buffer[kDebugLogMaxChars + 1];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
    } else if (n > kDebugLogMaxChars) {
        // Cut text must not end in part of a character: drop the continuation bytes and the
        // lead byte of a sequence that did not fit whole.
        int end = kDebugLogMaxChars;
        int start = end;
        while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80) {
            --start;
        }
        if (start > 0) {
            const unsigned char lead = static_cast<unsigned char>(buffer[start - 1]);
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (lead >= 0xC0 && end - (start - 1) < length) {
                end = start - 1;
            }
        }
        buffer[end] = '\0';
    }
    if (sink()) {
        sink()(buffer);
    } else {
        fprintf(stderr, "%s\n", buffer);
    }
}
