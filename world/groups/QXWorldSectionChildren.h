#pragma once

// Registers what a level section's groups, buttons and labels become on the game field: the
// group kind and the text object with the runtime object factory, the group and button
// builders with the creation queue. Called once by `qxRegisterWorldObjects()`.
void qxRegisterWorldSectionChildren();
