#pragma once
#include <string>
#include <OISKeyboard.h>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// The SDL window's key numbering and names, in OIS key codes: the view backend hands its keys
// on in OIS key codes, so nothing past it knows SDL's.

// OIS key code of an SDL scancode (USB HID usage id); KC_UNASSIGNED when none.
OIS::KeyCode ccOISKeyCodeForScancode(int scancode);
// SDL's name of the key ("Return"), "" when it has none.
std::string ccSDLKeyName(OIS::KeyCode key);
// The printable ASCII character the key types unshifted on the current layout, or 0.
unsigned int ccSDLKeyText(int scancode);

NS_CC_END
