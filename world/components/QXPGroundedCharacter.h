#pragma once

// What the components and units need of a character: its grounded flag. The world's character
// object implements it; an iso-jump landing clears and sets it, and a platform carrying a
// character through a joint grounds it.
class QXPGroundedCharacter {
public:
    virtual ~QXPGroundedCharacter() = default;
    virtual void setGrounded(bool grounded) = 0;
};
