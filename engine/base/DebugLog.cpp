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
    }
    if (sink()) {
        sink()(buffer);
    } else {
        fprintf(stderr, "%s\n", buffer);
    }
}
