#pragma once
#include <functional>
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCAudioDevice;

namespace experimental {

class AudioProfile {
public:
    std::string name;
};

// Sound effects, several at once. Ids come from one process-wide counter from 0 and are never
// reused, so an id kept after its play ended or was stopped names nothing. Decoded data is
// cached by path. Every call is safe without a sound device and before or after the loop.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // -1, logged, for a missing or undecodable file or when every channel is busy.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    // Halts without the finish callback. Unknown ids do nothing.
    static void stop(int audioID);
    // Halts every effect without callbacks and forgets all ids; data stays cached.
    static void stopAll();
    // A paused play never ends.
    static void pauseAll();
    static void resumeAll();
    // Clamped to 0..1.
    static void setVolume(int audioID, float volume);
    // The last volume set; 0 for an unknown id.
    static float getVolume(int audioID);
    // Turning a loop off lets its current pass end, then the finish callback fires.
    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    // Called once, at the natural end of the play, on the main thread at the start of a tick.
    static void setFinishCallback(int audioID,
                                  const std::function<void(int, const std::string&)>& callback);
    // Halts that file's plays without callbacks and frees its data.
    static void uncache(const std::string& filePath);
    static void uncacheAll();
    // Closes the device; idempotent. A later call opens it again.
    static void end();

    // --- engine and test seams ---
    // Replaces the device (owned afterwards); null goes back to the SDL_mixer device. Ends
    // every play and empties the cache.
    static void setDevice(CCAudioDevice* device);
    // The device in use, opened on first use.
    static CCAudioDevice* device();
    // Delivers the finish callbacks of plays that ended. The director calls it first in every
    // tick.
    static void dispatchFinished();
    // Ends a play now as if it had reached its end (silent device only); false otherwise.
    static bool forceFinish(int audioID);
    // Plays that still hold a channel.
    static int playingCount();
    // Ended plays whose callbacks wait for the next dispatch.
    static int pendingFinishCount();
};

} // namespace experimental

NS_CC_END
