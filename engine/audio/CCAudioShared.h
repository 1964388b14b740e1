#pragma once
#include <string>
#include "audio/CCAudioDevice.h"

NS_CC_BEGIN

// The one sound device both audio engines share, and its music slot. For the engines in
// audio/ only; the device is owned by experimental::AudioEngine.

// The decoded background music of the shared device.
struct CCAudioMusicSlot {
    void* music = nullptr;
    std::string key; // its full path
    bool loop = false; // as last played
};

// Opens the shared device on first use; null when there is no sound.
CCAudioDevice* ccAudioOpenSharedDevice();
// The shared device while it is open and usable, else null.
CCAudioDevice* ccAudioUsableDevice();
CCAudioMusicSlot& ccAudioMusic();
// Halts and frees the decoded music, if any.
void ccAudioFreeMusic();

NS_CC_END
