#pragma once
#include <map>
#include <string>
#include <vector>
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

// The device of tests: no sound, no SDL. Like the mixer it refuses a file whose first bytes are
// no sound format it decodes (ccSoundFormatOf). A play lasts its file's length on the engine
// clock (WAV headers are read; other formats count as 1 s) and can be ended at once.
class CCSilentAudioDevice : public CCAudioDevice {
public:
    struct Play {
        std::string path;
        double start = 0.0;
        double end = 0.0; // engine-clock seconds; infinite while looping
        float volume = 1.0f;
        bool loop = false;
    };

    bool open() override { return true; }
    void close() override;
    int channelCount() const override { return 32; }
    void* loadEffect(const std::string& path, double* seconds) override;
    void freeEffect(void* effect) override;
    bool play(int channel, void* effect, bool loop, float volume) override;
    void halt(int channel) override;
    void expire(int channel, int ms) override;
    void setVolume(int channel, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void poll() override;

    void* loadMusic(const std::string& path) override;
    void freeMusic(void* music) override;
    bool playMusic(void* music, bool loop) override;
    void haltMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    std::string lastError() const override { return m_lastError; }

    // Ends the channel's play now, as if it had reached its end.
    bool finishNow(int channel);

    // Inspection.
    const std::map<int, Play>& plays() const { return m_plays; }
    bool isPaused() const { return m_paused; }
    const std::string& musicPath() const { return m_musicPath; }
    bool isMusicPaused() const { return m_musicPaused; }
    bool isMusicLooping() const { return m_musicLoop; }
    size_t loadedEffects() const { return m_effects.size(); }

private:
    struct Sound {
        std::string path;
        double seconds;
    };
    double now() const;
    // Null, with `m_lastError` set, for a missing file or one of no known format.
    Sound* load(const std::string& path);

    std::string m_lastError;
    std::vector<Sound*> m_effects;
    std::vector<Sound*> m_music;
    std::map<int, Play> m_plays;
    double m_pausedAt = 0.0;
    bool m_paused = false;
    std::string m_musicPath;
    double m_musicEnd = 0.0;
    double m_musicPausedAt = 0.0;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicLoop = false;
};

// Length in seconds of a PCM WAV file's data, or a negative value when it is not one.
double ccWavSeconds(const unsigned char* data, size_t size);

NS_CC_END
