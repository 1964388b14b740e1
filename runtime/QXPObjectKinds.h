#pragma once

// The states every runtime object moves through; one integer space for all kinds.
enum QXPObjectState {
    kObjectStateIdle = 0,      // initial; a loop sound starts only here
    kObjectStateActive = 1,    // moving, activated
    kObjectStateShooting = 2,  // characters
    kObjectStateJumping = 3,   // characters
    kObjectStateDefeated = 4,  // defeated or finishing; deals no damage
    kObjectStateRemoved = 5,   // final: the parent takes the object out at its next update
};

// No state waiting for the next update.
constexpr int kObjectStateNone = -1;

// Object-kind bits of a runtime object's type flags. A spawned copy keeps its kind's bit and
// adds kObjectKindSpawned; a path adds kObjectKindCarried while it carries an object.
enum QXPObjectKind {
    kObjectKindCharacter = 0x1,   // and the bullets a character shoots
    kObjectKindUnit = 0x2,
    kObjectKindPowerup = 0x4,
    kObjectKindBackground = 0x8,
    kObjectKindSpawned = 0x10,
    kObjectKindEffect = 0x20,     // light, trail, flag, particle emitter
    kObjectKindText = 0x40,
    kObjectKindLogic = 0x80,      // logic trigger, path, gatekeeper, screen jump
    kObjectKindTeleport = 0x100,
    kObjectKindCarried = 0x200,
    kObjectKindGroup = 0x400,
    kObjectKindMirror = 0x800,
};
