/*
 * Translates OIS key codes into the key numbers of the game's data. One list of pairs is the
 * source for both uses: callers can walk it in order, or ask for a single code through an array
 * that is filled from it on first use.
 */
#include "host/input/QXKeyCodeTable.h"

#include <array>
#include <OIS.h>

namespace {

// Qt::Key values of the special keys.
enum : int {
    Key_Escape = 0x01000000, Key_Tab = 0x01000001, Key_Enter = 0x01000005,
    Key_Insert = 0x01000006, Key_Delete = 0x01000007, Key_Home = 0x01000010, Key_End = 0x01000011,
    Key_Left = 0x01000012, Key_Up = 0x01000013, Key_Right = 0x01000014, Key_Down = 0x01000015,
    Key_Shift = 0x01000020, Key_Control = 0x01000021, Key_Alt = 0x01000023, Key_CapsLock = 0x01000024,
    Key_F1 = 0x01000030,
};

using namespace OIS;

// The order is visible to callers of qxKeyCodePairs. Too many entries for kQXKeyCodeCount will not
// compile, while too few leave zero pairs at the end. Function keys count up from Key_F1, so F5 is
// 0x01000030 + 4 = 0x01000034. The mapping cannot be reversed uniquely: KC_SLASH and KC_DIVIDE
// both give '/'.
const QXKeyCodePair kPairs[kQXKeyCodeCount] = {
    {KC_GRAVE, '`'},
    {KC_1, '1'}, {KC_2, '2'}, {KC_3, '3'}, {KC_4, '4'}, {KC_5, '5'},
    {KC_6, '6'}, {KC_7, '7'}, {KC_8, '8'}, {KC_9, '9'}, {KC_0, '0'},
    {KC_MINUS, '-'}, {KC_EQUALS, '='},
    {KC_Q, 'Q'}, {KC_W, 'W'}, {KC_E, 'E'}, {KC_R, 'R'}, {KC_T, 'T'},
    {KC_Y, 'Y'}, {KC_U, 'U'}, {KC_I, 'I'}, {KC_O, 'O'}, {KC_P, 'P'},
    {KC_LBRACKET, '['}, {KC_RBRACKET, ']'}, {KC_BACKSLASH, '\\'},
    {KC_A, 'A'}, {KC_S, 'S'}, {KC_D, 'D'}, {KC_F, 'F'}, {KC_G, 'G'},
    {KC_H, 'H'}, {KC_J, 'J'}, {KC_K, 'K'}, {KC_L, 'L'},
    {KC_SEMICOLON, ';'}, {KC_APOSTROPHE, '\''},
    {KC_Z, 'Z'}, {KC_X, 'X'}, {KC_C, 'C'}, {KC_V, 'V'}, {KC_B, 'B'}, {KC_N, 'N'}, {KC_M, 'M'},
    {KC_COMMA, ','}, {KC_PERIOD, '.'}, {KC_SLASH, '/'},
    {KC_LEFT, Key_Left}, {KC_DOWN, Key_Down}, {KC_RIGHT, Key_Right}, {KC_UP, Key_Up},
    {KC_ESCAPE, Key_Escape},
    {KC_F1, Key_F1}, {KC_F2, Key_F1 + 1}, {KC_F3, Key_F1 + 2}, {KC_F4, Key_F1 + 3},
    {KC_F5, Key_F1 + 4}, {KC_F6, Key_F1 + 5}, {KC_F7, Key_F1 + 6}, {KC_F8, Key_F1 + 7},
    {KC_F9, Key_F1 + 8}, {KC_F10, Key_F1 + 9}, {KC_F11, Key_F1 + 10}, {KC_F12, Key_F1 + 11},
    {KC_HOME, Key_Home}, {KC_END, Key_End}, {KC_INSERT, Key_Insert}, {KC_DELETE, Key_Delete},
    {KC_TAB, Key_Tab}, {KC_CAPITAL, Key_CapsLock},
    {KC_LSHIFT, Key_Shift}, {KC_LCONTROL, Key_Control}, {KC_LMENU, Key_Alt},
    {KC_SPACE, ' '},
    {KC_DIVIDE, '/'}, {KC_MULTIPLY, '*'}, {KC_SUBTRACT, '-'}, {KC_ADD, '+'},
    {KC_NUMPADENTER, Key_Enter},
};

// OIS key codes are one byte.
constexpr int kOISKeyRange = 256;

const std::array<int, kOISKeyRange>& lookup()
{
    static const std::array<int, kOISKeyRange> table = [] {
        // The braces zero the array, which is what makes a key without a pair read as 0.
        std::array<int, kOISKeyRange> t{};
        for (const QXKeyCodePair& pair : kPairs) {
            // Nothing checks the index here, so each OIS code in the list must stay below
            // kOISKeyRange.
            t[static_cast<size_t>(pair.oisKey)] = pair.qtKey;
        }
        return t;
    }();
    return table;
}

} // namespace

const QXKeyCodePair* qxKeyCodePairs()
{
    // The array has static storage and no end marker; callers stop after kQXKeyCodeCount entries.
    return kPairs;
}

int qxKeyCodeForOIS(int oisKey)
{
    // The range is tested before the cast, since a negative code would become a huge index. KC_A
    // gives 65, the code of 'A'; 256 gives 0.
    if (oisKey < 0 || oisKey >= kOISKeyRange) {
        return 0;
    }
    return lookup()[static_cast<size_t>(oisKey)];
}
