#pragma once
#include <cstddef>

// OIS key codes to the key numbering of the game's data (Qt::Key, US layout): letters and
// digits as upper-case ASCII, punctuation as its unshifted symbol, special keys from
// 0x01000000. The keypad's operators read as the main keys; keys without an entry (Return,
// Backspace, the right-hand modifiers, the keypad digits, page up and down) read as 0.
struct QXKeyCodePair {
    int oisKey;
    int qtKey;
};

// The 79 pairs in the order the table lists them.
constexpr size_t kQXKeyCodeCount = 79;
const QXKeyCodePair* qxKeyCodePairs();

// The data's code for an OIS key code; 0 for any other number.
int qxKeyCodeForOIS(int oisKey);
