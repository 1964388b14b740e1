/*
 * Translates between SDL's physical key positions and OIS key codes, and looks up names and
 * characters for keys. ccOISKeyCodeForScancode is the one place where the mapping is written down:
 * contiguous runs go through tables, the rest through a switch. ccSDLKeyName searches that same
 * mapping backwards, so a key added there gets its name with no second table to maintain.
 * ccSDLKeyText goes by the current keyboard layout instead and does not use the mapping.
 */
#include "platform/sdl/CCSDLKeyCodes.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

NS_CC_BEGIN

OIS::KeyCode ccOISKeyCodeForScancode(int scancode)
{
    using namespace OIS;
    // Each table is indexed by the distance from the first scancode of its run, so its entries
    // must stay in SDL's order.
    static const KeyCode letters[26] = {KC_A, KC_B, KC_C, KC_D, KC_E, KC_F, KC_G, KC_H, KC_I,
                                        KC_J, KC_K, KC_L, KC_M, KC_N, KC_O, KC_P, KC_Q, KC_R,
                                        KC_S, KC_T, KC_U, KC_V, KC_W, KC_X, KC_Y, KC_Z};
    // SDL puts 0 after 9, as on the keyboard: scancode 30 is the key 1 and 39 is the key 0, so
    // index 39 - 30 = 9 gives KC_0. The keypad table follows the same order.
    static const KeyCode digits[10] = {KC_1, KC_2, KC_3, KC_4, KC_5, KC_6, KC_7, KC_8, KC_9, KC_0};
    static const KeyCode functions[12] = {KC_F1, KC_F2, KC_F3, KC_F4, KC_F5, KC_F6,
                                          KC_F7, KC_F8, KC_F9, KC_F10, KC_F11, KC_F12};
    static const KeyCode keypad[10] = {KC_NUMPAD1, KC_NUMPAD2, KC_NUMPAD3, KC_NUMPAD4, KC_NUMPAD5,
                                       KC_NUMPAD6, KC_NUMPAD7, KC_NUMPAD8, KC_NUMPAD9, KC_NUMPAD0};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return letters[scancode - SDL_SCANCODE_A];
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return digits[scancode - SDL_SCANCODE_1];
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return functions[scancode - SDL_SCANCODE_F1];
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        return keypad[scancode - SDL_SCANCODE_KP_1];
    }
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return KC_RETURN;
    case SDL_SCANCODE_ESCAPE: return KC_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return KC_BACK;
    case SDL_SCANCODE_TAB: return KC_TAB;
    case SDL_SCANCODE_SPACE: return KC_SPACE;
    case SDL_SCANCODE_MINUS: return KC_MINUS;
    case SDL_SCANCODE_EQUALS: return KC_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return KC_LBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return KC_RBRACKET;
    case SDL_SCANCODE_BACKSLASH: return KC_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON: return KC_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return KC_APOSTROPHE;
    case SDL_SCANCODE_GRAVE: return KC_GRAVE;
    case SDL_SCANCODE_COMMA: return KC_COMMA;
    case SDL_SCANCODE_PERIOD: return KC_PERIOD;
    case SDL_SCANCODE_SLASH: return KC_SLASH;
    case SDL_SCANCODE_CAPSLOCK: return KC_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return KC_SYSRQ;
    case SDL_SCANCODE_SCROLLLOCK: return KC_SCROLL;
    case SDL_SCANCODE_PAUSE: return KC_PAUSE;
    case SDL_SCANCODE_INSERT: return KC_INSERT;
    case SDL_SCANCODE_HOME: return KC_HOME;
    case SDL_SCANCODE_PAGEUP: return KC_PGUP;
    case SDL_SCANCODE_DELETE: return KC_DELETE;
    case SDL_SCANCODE_END: return KC_END;
    case SDL_SCANCODE_PAGEDOWN: return KC_PGDOWN;
    case SDL_SCANCODE_RIGHT: return KC_RIGHT;
    case SDL_SCANCODE_LEFT: return KC_LEFT;
    case SDL_SCANCODE_DOWN: return KC_DOWN;
    case SDL_SCANCODE_UP: return KC_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KC_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return KC_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return KC_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return KC_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return KC_ADD;
    case SDL_SCANCODE_KP_ENTER: return KC_NUMPADENTER;
    case SDL_SCANCODE_KP_PERIOD: return KC_DECIMAL;
    case SDL_SCANCODE_NONUSBACKSLASH: return KC_OEM_102;
    case SDL_SCANCODE_APPLICATION: return KC_APPS;
    case SDL_SCANCODE_KP_EQUALS: return KC_NUMPADEQUALS;
    case SDL_SCANCODE_LCTRL: return KC_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return KC_LSHIFT;
    case SDL_SCANCODE_LALT: return KC_LMENU;
    case SDL_SCANCODE_LGUI: return KC_LWIN;
    case SDL_SCANCODE_RCTRL: return KC_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return KC_RSHIFT;
    case SDL_SCANCODE_RALT: return KC_RMENU;
    case SDL_SCANCODE_RGUI: return KC_RWIN;
    // Covers SDL scancodes with no entry above as well as numbers outside SDL's range, so callers
    // may pass any int.
    default: return KC_UNASSIGNED;
    }
}

std::string ccSDLKeyName(OIS::KeyCode key)
{
    // Without this check the search would stop at the first unmapped scancode, because those also
    // yield KC_UNASSIGNED.
    if (key == OIS::KC_UNASSIGNED) {
        return std::string();
    }
    // A linear search over all scancodes, meant for occasional lookups such as showing a key's
    // name. SDL returns an empty string, not null, for a scancode without a name, so building the
    // std::string is well defined.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (ccOISKeyCodeForScancode(scancode) == key) {
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        }
    }
    return std::string();
}

unsigned int ccSDLKeyText(int scancode)
{
    // For printable keys SDL's key symbol is the character code itself: A on a US layout gives 97,
    // 'a'. Return (13) and Escape (27) fall below 32, Delete is 127, and keys without a character,
    // arrows and keypad included, carry a high bit that puts them far above the range; all of
    // these give 0.
    const SDL_Keycode symbol = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return (symbol >= 32 && symbol < 127) ? static_cast<unsigned int>(symbol) : 0;
}

NS_CC_END
