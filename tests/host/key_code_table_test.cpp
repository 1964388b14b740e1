/*
 * Checks the table that turns OIS key codes into the key numbers used by the data. One test
 * compares the production table with a handwritten copy, entry by entry, and sends each key
 * through the lookup function as well. The other asks the lookup for keys the table leaves out and
 * for numbers outside the code range, which must read as 0. The tests share no state beyond the
 * constant expected table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <OIS.h>
#include <set>
#include "host/input/QXKeyCodeTable.h"

using namespace OIS;

namespace {

// The table as the data's key numbering (Qt::Key) gives it, written out in its own order.
const QXKeyCodePair kExpected[] = {
    {KC_GRAVE, 0x60},
    {KC_1, 0x31}, {KC_2, 0x32}, {KC_3, 0x33}, {KC_4, 0x34}, {KC_5, 0x35},
    {KC_6, 0x36}, {KC_7, 0x37}, {KC_8, 0x38}, {KC_9, 0x39}, {KC_0, 0x30},
    {KC_MINUS, 0x2d}, {KC_EQUALS, 0x3d},
    {KC_Q, 0x51}, {KC_W, 0x57}, {KC_E, 0x45}, {KC_R, 0x52}, {KC_T, 0x54},
    {KC_Y, 0x59}, {KC_U, 0x55}, {KC_I, 0x49}, {KC_O, 0x4f}, {KC_P, 0x50},
    {KC_LBRACKET, 0x5b}, {KC_RBRACKET, 0x5d}, {KC_BACKSLASH, 0x5c},
    {KC_A, 0x41}, {KC_S, 0x53}, {KC_D, 0x44}, {KC_F, 0x46}, {KC_G, 0x47},
    {KC_H, 0x48}, {KC_J, 0x4a}, {KC_K, 0x4b}, {KC_L, 0x4c},
    {KC_SEMICOLON, 0x3b}, {KC_APOSTROPHE, 0x27},
    {KC_Z, 0x5a}, {KC_X, 0x58}, {KC_C, 0x43}, {KC_V, 0x56}, {KC_B, 0x42}, {KC_N, 0x4e}, {KC_M, 0x4d},
    {KC_COMMA, 0x2c}, {KC_PERIOD, 0x2e}, {KC_SLASH, 0x2f},
    {KC_LEFT, 0x01000012}, {KC_DOWN, 0x01000015}, {KC_RIGHT, 0x01000014}, {KC_UP, 0x01000013},
    {KC_ESCAPE, 0x01000000},
    {KC_F1, 0x01000030}, {KC_F2, 0x01000031}, {KC_F3, 0x01000032}, {KC_F4, 0x01000033},
    {KC_F5, 0x01000034}, {KC_F6, 0x01000035}, {KC_F7, 0x01000036}, {KC_F8, 0x01000037},
    {KC_F9, 0x01000038}, {KC_F10, 0x01000039}, {KC_F11, 0x0100003a}, {KC_F12, 0x0100003b},
    {KC_HOME, 0x01000010}, {KC_END, 0x01000011}, {KC_INSERT, 0x01000006}, {KC_DELETE, 0x01000007},
    {KC_TAB, 0x01000001}, {KC_CAPITAL, 0x01000024},
    {KC_LSHIFT, 0x01000020}, {KC_LCONTROL, 0x01000021}, {KC_LMENU, 0x01000023},
    {KC_SPACE, 0x20},
    {KC_DIVIDE, 0x2f}, {KC_MULTIPLY, 0x2a}, {KC_SUBTRACT, 0x2d}, {KC_ADD, 0x2b},
    {KC_NUMPADENTER, 0x01000005},
};
// Stops the build when the two tables differ in length, so the loop below, bounded by
// kQXKeyCodeCount, cannot run past the end of kExpected.
static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == kQXKeyCodeCount, "79 keys");

// Position counts as well as content: swapping two correct pairs fails here even though lookups
// would still give the right answers.
TEST(KeyCodeTable, EveryEntryInOrder)
{
    const QXKeyCodePair* pairs = qxKeyCodePairs();
    std::set<int> keys;
    for (size_t i = 0; i < kQXKeyCodeCount; ++i) {
        EXPECT_EQ(pairs[i].oisKey, kExpected[i].oisKey) << "entry " << i;
        EXPECT_EQ(pairs[i].qtKey, kExpected[i].qtKey) << "entry " << i;
        EXPECT_EQ(qxKeyCodeForOIS(kExpected[i].oisKey), kExpected[i].qtKey) << "OIS key " << kExpected[i].oisKey;
        // A repeated OIS key would leave the set smaller than 79. Qt codes are not checked this
        // way because they do repeat: 0x2f serves both KC_SLASH and KC_DIVIDE.
        keys.insert(kExpected[i].oisKey);
    }
    EXPECT_EQ(keys.size(), kQXKeyCodeCount) << "no OIS key twice";
}

TEST(KeyCodeTable, KeysWithoutAnEntryAndOutOfRangeCodesReadZero)
{
    // A key can be missing while its twin is present: KC_LSHIFT has an entry and KC_RSHIFT has
    // none. The values -1, 256 and 100000 check that the lookup tests its range before using the
    // code as an index.
    const int missing[] = {KC_RETURN, KC_BACK, KC_RSHIFT, KC_RCONTROL, KC_RMENU, KC_NUMPAD0,
                           KC_NUMPAD7, KC_PGUP, KC_PGDOWN, KC_UNASSIGNED, -1, 256, 100000};
    for (int key : missing) {
        EXPECT_EQ(qxKeyCodeForOIS(key), 0) << "key " << key;
    }
    // The keypad operators read as the main keys.
    EXPECT_EQ(qxKeyCodeForOIS(KC_SUBTRACT), qxKeyCodeForOIS(KC_MINUS));
    EXPECT_EQ(qxKeyCodeForOIS(KC_DIVIDE), qxKeyCodeForOIS(KC_SLASH));
}

} // namespace
