/*
 * Runs the single background music through the slot and device shared with the effect engine.
 * Preloading decodes a file into the slot, and playing goes through the same preload, then starts
 * whatever the slot holds. Those two open the device when needed; the other controls act only on a
 * device already in use, so stopping or querying music never opens one.
 */
#include "audio/SimpleAudioEngine.h"

#include <string>
#include "audio/CCAudioShared.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

namespace CocosDenshion {

USING_NS_CC;

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    static SimpleAudioEngine* engine = new SimpleAudioEngine();
    return engine;
}

// Frees the music only and leaves the shared device alone, because effects may still be using it.
void SimpleAudioEngine::end()
{
    ccAudioFreeMusic();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath)
{
    CCAudioMusicSlot& slot = ccAudioMusic();
    CCAudioDevice* device = ccAudioOpenSharedDevice();
    if (!device || !filePath) {
        return;
    }
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
    if (slot.music && slot.key == key) {
        return;
    }
    if (!CCFileUtils::sharedFileUtils()->isFileExist(key)) {
        debugLog("[SimpleAudioEngine] music file not found: %s", filePath);
        return;
    }
    void* music = device->loadMusic(key);
    if (!music) {
        debugLog("[SimpleAudioEngine] cannot decode music file: %s (%s)", filePath,
                 device->lastError().c_str());
        return;
    }
    // The old music goes only after the new one has decoded, so a failed preload leaves the slot
    // as it was.
    ccAudioFreeMusic();
    slot.music = music;
    slot.key = key;
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop)
{
    CCAudioMusicSlot& slot = ccAudioMusic();
    CCAudioDevice* device = ccAudioOpenSharedDevice();
    if (!device || !filePath) {
        return;
    }
    device->haltMusic();
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
    preloadBackgroundMusic(filePath);
    // Preloading returns no result, so success is read from the slot. With a.ogg loaded and b.ogg
    // missing, the key still names a.ogg, differs from the one asked for, and a.ogg is freed
    // rather than played.
    if (!slot.music || slot.key != key) {
        // The music asked for cannot start; the one before it is stopped already.
        ccAudioFreeMusic();
        return;
    }
    // Kept so that rewindBackgroundMusic() can restart the music with the same looping.
    slot.loop = loop;
    if (!device->playMusic(slot.music, loop)) {
        debugLog("[SimpleAudioEngine] cannot play music file: %s (%s)", filePath,
                 device->lastError().c_str());
        // Nothing will play it: the next play loads it afresh.
        ccAudioFreeMusic();
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    CCAudioDevice* device = ccAudioUsableDevice();
    if (!device) {
        return;
    }
    device->haltMusic();
    if (releaseData) {
        ccAudioFreeMusic();
    }
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (CCAudioDevice* device = ccAudioUsableDevice()) {
        device->pauseMusic();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (CCAudioDevice* device = ccAudioUsableDevice()) {
        device->resumeMusic();
    }
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    CCAudioDevice* device = ccAudioUsableDevice();
    CCAudioMusicSlot& slot = ccAudioMusic();
    // A one-shot that has ended, or music that was stopped, is not started again by a rewind, even
    // though its data may still be in the slot.
    if (device && slot.music && device->isMusicPlaying()) {
        device->haltMusic();
        if (!device->playMusic(slot.music, slot.loop)) {
            debugLog("[SimpleAudioEngine] cannot restart the music (%s)", device->lastError().c_str());
            ccAudioFreeMusic();
        }
    }
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    CCAudioDevice* device = ccAudioUsableDevice();
    return device && device->isMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    // Tells whether decoded music is ready, not whether it sounds: it stays true after a stop that
    // keeps the data.
    return ccAudioUsableDevice() && ccAudioMusic().music != nullptr;
}

} // namespace CocosDenshion
