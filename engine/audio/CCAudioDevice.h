#pragma once
#include <string>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// What the audio engines need of a sound device: numbered effect channels and one music slot.
// Sound data handles are opaque to the engines. Calls come from the main thread; a device
// reports the natural end of a channel's play (including an expiry) through
// `ccAudioChannelEnded`, from any thread, and never for `halt`.
class CCAudioDevice {
public:
    virtual ~CCAudioDevice() = default;

    // False when there is no sound at all; every other call must still be safe.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual int channelCount() const = 0;

    // Decodes a whole effect file; null on failure. `seconds` gets its length.
    virtual void* loadEffect(const std::string& path, double* seconds) = 0;
    virtual void freeEffect(void* effect) = 0;
    // Starts `effect` on `channel` (free), looping endlessly or once.
    virtual bool play(int channel, void* effect, bool loop, float volume) = 0;
    // Stops at once, without an end report.
    virtual void halt(int channel) = 0;
    // Ends the play `ms` milliseconds from now (of playing time), as a natural end.
    virtual void expire(int channel, int ms) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // Called on the main thread before the engines look for ended plays; a device without a
    // thread of its own reports its ends here.
    virtual void poll() {}

    virtual void* loadMusic(const std::string& path) = 0;
    virtual void freeMusic(void* music) = 0;
    virtual bool playMusic(void* music, bool loop) = 0;
    virtual void haltMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // A play was started and has neither ended nor been halted (pausing does not count).
    virtual bool isMusicPlaying() const = 0;

    // Why the last load or play failed, for the log; empty when unknown.
    virtual std::string lastError() const { return std::string(); }
};

// Any thread: the play on `channel` ended by itself. Only queues a note for the main thread.
void ccAudioChannelEnded(int channel);

// The platform device (SDL2_mixer, falling back to SDL's "dummy" driver when there is no
// sound hardware). Owned by the caller.
CCAudioDevice* ccCreatePlatformAudioDevice();

NS_CC_END
