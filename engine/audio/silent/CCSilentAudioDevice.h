#pragma once
#include <map>
#include <string>
#include <vector>
#include "audio/CCAudioDevice.h"

NS_CC_BEGIN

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
