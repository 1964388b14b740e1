#pragma once
// The loops that must not grow the heap, over the demo game headless: a scene restart from the
// pause screen, a trip from the main menu into the world and back through the pause screen's
// menu button, and a trip to the heroes screen and back. Each returns false with the reason
// when a screen does not come.
#include <string>

#include "HeadlessPlayer.h"
#include "screens/QXPGameplayScene.h"

namespace qxloops {

// Frames a gameplay scene plays before it is left: enough for the level's first sections to be
// created from the queue and for the character to fall onto the ground.
constexpr int kPlayFrames = 30;

// In the world: pause, restart, play a little.
inline bool restartScene(HeadlessPlayer& player, std::string& why)
{
    if (!player.pressAndWait("Pause", "Pause")) {
        why = "no pause screen over the world (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    if (!player.pressAndWait("Restart", "Hud")) {
        why = "the restart did not go back to the world (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    player.frames(kPlayFrames);
    return true;
}

// From the main menu: play, pause, quit to the menu.
inline bool worldTrip(HeadlessPlayer& player, std::string& why)
{
    if (!player.pressAndWait("Play", "Hud")) {
        why = "Play did not open the world (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    player.frames(kPlayFrames);
    if (!player.pressAndWait("Pause", "Pause")) {
        why = "no pause screen over the world (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    if (!player.pressAndWait("Quit To Menu", "Menu")) {
        why = "quitting did not reach the menu (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    return true;
}

// From the main menu: heroes, back.
inline bool heroesTrip(HeadlessPlayer& player, std::string& why)
{
    if (!player.pressAndWait("Heroes", "Heroes")) {
        why = "Heroes did not open (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    player.frames(5);
    if (!player.pressAndWait("Back", "Menu")) {
        why = "Back did not reach the menu (top: " + HeadlessPlayer::topKey() + ")";
        return false;
    }
    return true;
}

}  // namespace qxloops
