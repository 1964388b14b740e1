// The sound device over SDL2_mixer. Without sound hardware SDL's "dummy" driver is used, so
// plays still take their time and end.
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <string>
#include "audio/CCAudioDevice.h"
#include "audio/CCSoundFormat.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

// Both the number of channels allocated in the mixer and the number reported to the engines, so
// each channel index below it is valid in both.
const int kChannels = 32;

// Mix_HaltChannel reports the channel's end synchronously; halts are not natural ends.
std::atomic<int> g_haltingChannel{-2};

// Natural ends arrive on SDL's audio thread, hence the atomic mark and a report that only queues.
// While halt(3) runs the mark is 3, so channel 3's report is dropped but one from channel 5 still
// passes.
void channelFinished(int channel)
{
    if (channel == g_haltingChannel.load()) {
        return;
    }
    ccAudioChannelEnded(channel);
}

// A failed device open gives back the audio subsystem. SDL counts these initialisations, so
// without that the second attempt in open() would keep the driver already chosen instead of
// picking the dummy one.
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
            // SDL_AUDIODRIVER outranks a hint of normal priority, and it named the driver that
            // just failed.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            const bool opened = openMixer();
            // The override lasts for this attempt only; a later open() after close() tries the
            // regular driver first again.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!opened) {
                debugLog("[Audio] cannot open the dummy driver: %s", SDL_GetError());
                return false;
            }
        }
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        // Mix_Init returns the decoders it has. A missing one is logged and not treated as a
        // failure, since other formats can still play.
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
        // Taken from the format the mixer really opened, because loaded effects are converted to
        // it. At 44100 Hz, 2 channels and 16 bits this is 44100 * 2 * 2 = 176400, so an effect of
        // 352800 bytes lasts 2 seconds.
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
        // Undoes open() in reverse: the mixer's device has to be closed before the SDL audio
        // subsystem under it goes away.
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
        // Set before the start so that the first samples already have the right level. Adding 0.5
        // rounds to the nearest step: 0.7 * 128 = 89.6 becomes 90. The range 0 to 1 is the
        // caller's duty.
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        return Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(effect), loop ? -1 : 0) == channel;
    }

    void halt(int channel) override
    {
        // The mark must be set before the halt, which reports from inside the call, and then
        // return to -2, which matches no channel, so that later natural ends get through.
        g_haltingChannel = channel;
        Mix_HaltChannel(channel);
        g_haltingChannel = -2;
    }

    // No halt mark is set when the time runs out, so channelFinished() passes the expiry on as a
    // natural end. Zero or less removes a pending expiry.
    void expire(int channel, int ms) override { Mix_ExpireChannel(channel, ms); }

    void setVolume(int channel, float volume) override
    {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    }

    void pauseAll() override { Mix_Pause(-1); }
    void resumeAll() override { Mix_Resume(-1); }

    // By content: Mix_LoadMUS goes by the extension, which the data chooses freely. What has no
    // known header goes to SDL_mixer's own detection (tracker modules have none).
    void* loadMusic(const std::string& path) override
    {
        Mix_Music* music = nullptr;
        const Mix_MusicType type = musicTypeOf(path);
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            // SDL_TRUE hands the file over to SDL_mixer, which closes it even when loading fails.
            // The type was read through a separate handle, so this one still stands at the first
            // byte.
            music = type != MUS_NONE ? Mix_LoadMUSType_RW(file, type, SDL_TRUE)
                                     : Mix_LoadMUS_RW(file, SDL_TRUE);
        }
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
        // The count means plays here, not repeats as for channels: once is 1, where play() passes
        // 0.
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

    std::string lastError() const override { return Mix_GetError(); }

private:
    static Mix_MusicType musicTypeOf(const std::string& path)
    {
        // A file that cannot be opened leaves the count at 0, and a short one gives fewer bytes;
        // the count keeps the check within what was read, and no match ends as MUS_NONE.
        unsigned char head[kCCSoundSniffBytes] = {};
        size_t got = 0;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            got = SDL_RWread(file, head, 1, sizeof head);
            SDL_RWclose(file);
        }
        switch (ccSoundFormatOf(head, got)) {
        case CCSoundFormat::Wav:
        case CCSoundFormat::Aiff:
        case CCSoundFormat::Voc:
            return MUS_WAV;
        case CCSoundFormat::Ogg:
            return MUS_OGG;
        case CCSoundFormat::Opus:
            return MUS_OPUS;
        case CCSoundFormat::Flac:
            return MUS_FLAC;
        case CCSoundFormat::Mp3:
            return MUS_MP3;
        case CCSoundFormat::Midi:
            return MUS_MID;
        default:
            return MUS_NONE;
        }
    }

    double m_bytesPerSecond = 0.0;
    bool m_open = false;
    // Set by a successful playMusic() and cleared by a halt or free, but not when a one-shot runs
    // out, which is why isMusicPlaying() also asks the mixer.
    bool m_musicStarted = false;
};

} // namespace

// The device comes back unopened; open() has to succeed before sounds are loaded, as effect
// lengths depend on the format found there.
CCAudioDevice* ccCreatePlatformAudioDevice()
{
    return new CCMixerAudioDevice();
}

NS_CC_END
