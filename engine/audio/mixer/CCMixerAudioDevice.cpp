// The sound device over SDL2_mixer. Without sound hardware SDL's "dummy" driver is used, so
// plays still take their time and end.
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <string>
#include "audio/CCAudioDevice.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

const int kChannels = 32;

// Mix_HaltChannel reports the channel's end synchronously; halts are not natural ends.
std::atomic<int> g_haltingChannel{-2};

void channelFinished(int channel)
{
    if (channel == g_haltingChannel.load()) {
        return;
    }
    ccAudioChannelEnded(channel);
}

bool openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class CCMixerAudioDevice : public CCAudioDevice {
public:
    bool open() override
    {
        if (m_open) {
            return true;
        }
        if (!openMixer()) {
            debugLog("[Audio] no sound output (%s); using the dummy driver", SDL_GetError());
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (!openMixer()) {
                debugLog("[Audio] cannot open the dummy driver: %s", SDL_GetError());
                return false;
            }
        }
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        const int have = Mix_Init(wanted);
        if (!(have & MIX_INIT_MP3)) {
            debugLog("[Audio] MP3 decoding is not available: %s", Mix_GetError());
        }
        if (!(have & MIX_INIT_OGG)) {
            debugLog("[Audio] OGG decoding is not available: %s", Mix_GetError());
        }
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(channelFinished);
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        m_bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        m_open = true;
        return true;
    }

    void close() override
    {
        if (!m_open) {
            return;
        }
        g_haltingChannel = -1;
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        g_haltingChannel = -2;
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
        m_musicStarted = false;
    }

    int channelCount() const override { return kChannels; }

    void* loadEffect(const std::string& path, double* seconds) override
    {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            debugLog("[Audio] %s: %s", path.c_str(), Mix_GetError());
            return nullptr;
        }
        if (seconds) {
            *seconds = m_bytesPerSecond > 0.0 ? chunk->alen / m_bytesPerSecond : 0.0;
        }
        return chunk;
    }

    void freeEffect(void* effect) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(effect)); }

    bool play(int channel, void* effect, bool loop, float volume) override
    {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        return Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(effect), loop ? -1 : 0) == channel;
    }

    void halt(int channel) override
    {
        g_haltingChannel = channel;
        Mix_HaltChannel(channel);
        g_haltingChannel = -2;
    }

    void expire(int channel, int ms) override { Mix_ExpireChannel(channel, ms); }

    void setVolume(int channel, float volume) override
    {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    }

    void pauseAll() override { Mix_Pause(-1); }
    void resumeAll() override { Mix_Resume(-1); }

    void* loadMusic(const std::string& path) override
    {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            debugLog("[Audio] %s: %s", path.c_str(), Mix_GetError());
        }
        return music;
    }

    void freeMusic(void* music) override
    {
        Mix_FreeMusic(static_cast<Mix_Music*>(music));
        m_musicStarted = false;
    }

    bool playMusic(void* music, bool loop) override
    {
        m_musicStarted = Mix_PlayMusic(static_cast<Mix_Music*>(music), loop ? -1 : 1) == 0;
        return m_musicStarted;
    }

    void haltMusic() override
    {
        Mix_HaltMusic();
        m_musicStarted = false;
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    // Mix_PlayingMusic stays true while paused.
    bool isMusicPlaying() const override { return m_musicStarted && Mix_PlayingMusic() != 0; }

private:
    double m_bytesPerSecond = 0.0;
    bool m_open = false;
    bool m_musicStarted = false;
};

} // namespace

CCAudioDevice* ccCreatePlatformAudioDevice()
{
    return new CCMixerAudioDevice();
}

NS_CC_END
