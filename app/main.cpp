// Process entry: reads the game's general settings and the player store, opens the one window
// in the stored mode with the game's title and icon, starts the keyboard and gamepad, and runs
// the application loop until the window closes.
#include "app/QXPPlayerProcess.h"

int main()
{
    QXPPlayerProcess process;
    if (!process.open()) {
        return 1;
    }
    // Returns with the last scene released and the autorelease pool drained, so no screen
    // outlives the models the process cleans after it.
    return process.app().run();
}
