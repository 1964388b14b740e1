#pragma once
#include <functional>
#include "base/CCPlatformMacros.h"

// printf-style log line. The text is cut to 254 bytes, never inside a UTF-8 character; a line
// break is added by the sink.
// Text that comes from data must be passed as an argument, never as the format.
void debugLog(const char* format, ...) CC_FORMAT_PRINTF(1, 2);

// Where finished lines go: standard error by default. Tests install a sink to capture lines;
// an empty function restores the default.
using DebugLogSink = std::function<void(const char* line)>;
void setDebugLogSink(DebugLogSink sink);

// Longest text (bytes) one call can emit, without the terminating null.
constexpr int kDebugLogMaxChars = 254;
