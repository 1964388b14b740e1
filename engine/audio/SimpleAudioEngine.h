#pragma once
#include "base/CCPlatformMacros.h"

namespace CocosDenshion {

// The one background music, on the effect engines' device. Safe without a device.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static SimpleAudioEngine* sharedEngine() { return getInstance(); }
    static void end();

    // Stops the current music first. A missing file logs and plays nothing.
    void playBackgroundMusic(const char* filePath, bool loop = false);
    // `releaseData` frees the decoded music too.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True from a play until a stop or the end of a one-shot; pausing does not change it.
    bool isBackgroundMusicPlaying();
    void preloadBackgroundMusic(const char* filePath);
    bool willPlayBackgroundMusic();

private:
    SimpleAudioEngine() = default;
};

} // namespace CocosDenshion
