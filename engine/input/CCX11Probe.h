#pragma once
// Kept apart from OIS and engine headers: Xlib's macros (None, Status, BadWindow) clash.
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

enum class CCX11WindowState { NoDisplay, Unknown, Unmapped, Mapped };

// What the X server says of window `window`, through a connection of its own; `focused` (if
// given) tells whether it holds the input focus.
CCX11WindowState ccProbeX11Window(unsigned long window, bool* focused = nullptr);

NS_CC_END
