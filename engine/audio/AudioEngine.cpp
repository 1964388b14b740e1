/*
 * Plays sound files by id on the channels of one audio device, which is opened on first use.
 * play2d loads a file into the cache, claims a free channel and records the play; from then on the
 * id leads to the channel. When a channel ends, ccAudioChannelEnded leaves a note with the
 * channel's generation number, and dispatchFinished, run at the start of a tick, matches notes to
 * plays and calls the finish callbacks. The mutex covers just the generations and the notes; the
 * other state is used without it. The music slot shares the device and is freed with it in end().
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "audio/CCAudioDevice.h"
#include "audio/CCAudioShared.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "base/CCClock.h"
#include "director/CCDirector.h"
#include "director/CCEngineReset.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

using FinishCallback = std::function<void(int, const std::string&)>;

// `data` is the device's handle, given back through freeEffect; `seconds` is the length of one
// pass, filled in by loadEffect.
struct Cached {
    void* data = nullptr;
    double seconds = 0.0;
};

struct Play {
    int channel = -1;
    // The channel's number when this pass began. A note with another number belongs to an earlier
    // use of the channel.
    unsigned int generation = 0;
    std::string path;      // as the caller gave it (the callback's argument)
    std::string cacheKey;  // the full path
    float volume = 1.0f;
    bool loop = false;
    bool expiring = false; // a loop told to end after its pass
    double start = 0.0;    // engine-clock time the current pass started
    // Paused time within the current pass. A play started at 10 s, paused at 12 s and resumed at
    // 15 s has 3 s here, so at 16 s it has played for 3 s.
    double pausedTotal = 0.0;
    FinishCallback callback;
};

// Shared by both engines. Intentionally never destroyed, so calls made during static
// destruction still find it.
struct AudioState {
    CCAudioDevice* device = nullptr;
    // Set even when opening failed, with `usable` false, so a missing sound device is not tried
    // again until end() clears it.
    bool opened = false;
    bool usable = false;
    // Not reset by end(), so an old id cannot come to mean a newer sound.
    int nextId = 0;
    std::map<std::string, Cached> cache;
    std::map<int, Play> plays;
    std::vector<int> channelOwner; // play id per channel, -1 when free
    bool paused = false;
    double pausedAt = 0.0;

    // Guarded by `mutex`: the audio thread reads generations and appends notes.
    std::mutex mutex;
    std::vector<unsigned int> generations;
    std::vector<std::pair<int, unsigned int>> notes;

    CCAudioMusicSlot music;
};

AudioState& state()
{
    static AudioState* s = new AudioState();
    return *s;
}

double now()
{
    return ccClock()->monotonicSeconds();
}

// NaN becomes full volume; other values are cut to the range, so 1.5 gives 1 and -0.2 gives 0.
float clampVolume(float volume)
{
    if (std::isnan(volume)) {
        return 1.0f;
    }
    return std::min(1.0f, std::max(0.0f, volume));
}

// Returns the device, opening it if needed, or null when it cannot be used. A platform without a
// device gets the silent one.
CCAudioDevice* openDevice()
{
    AudioState& s = state();
    if (!s.device) {
        s.device = ccCreatePlatformAudioDevice();
        if (!s.device) {
            s.device = new CCSilentAudioDevice();
        }
    }
    if (!s.opened) {
        // Outlives end(), so reopening the device does not register the tick function a second
        // time.
        static bool dispatching = false;
        if (!dispatching) {
            // Finish callbacks are delivered at the start of every tick.
            dispatching = true;
            CCDirector::sharedDirector()->addTickPrelude(&experimental::AudioEngine::dispatchFinished);
        }
        s.opened = true;
        s.usable = s.device->open();
        if (!s.usable) {
            debugLog("[AudioEngine] no sound device; sounds are not played");
        }
        const int channels = s.usable ? s.device->channelCount() : 0;
        // channelOwner and generations have the same length, which lets a channel number index
        // both. Without a usable device both are empty.
        s.channelOwner.assign(static_cast<size_t>(channels), -1);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.generations.assign(static_cast<size_t>(channels), 0u);
        s.notes.clear();
    }
    return s.usable ? s.device : nullptr;
}

// `channel` is not checked here and must be a valid index. The lock is needed because the audio
// thread reads these numbers.
unsigned int nextGeneration(int channel)
{
    AudioState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return ++s.generations[static_cast<size_t>(channel)];
}

// Frees the play's channel without a callback.
void halt(int id)
{
    AudioState& s = state();
    auto it = s.plays.find(id);
    if (it == s.plays.end()) {
        return;
    }
    const int channel = it->second.channel;
    nextGeneration(channel); // any note of this play is stale from now on
    // Ownership and play are cleared before the device is told. If halting makes the device report
    // an end, that note finds no owner, and the next play on the channel takes a higher generation
    // still.
    s.channelOwner[static_cast<size_t>(channel)] = -1;
    s.plays.erase(it);
    s.device->halt(channel);
}

// Gives 0 when the sound is not in the cache, which setLoop takes as an unknown length.
double passSeconds(const Play& play)
{
    auto it = state().cache.find(play.cacheKey);
    return it == state().cache.end() ? 0.0 : it->second.seconds;
}

void freeMusic()
{
    AudioState& s = state();
    if (s.music.music) {
        s.device->haltMusic();
        s.device->freeMusic(s.music.music);
        s.music.music = nullptr;
        s.music.key.clear();
    }
}

// Tests' engine reset ends every play and the music; ids keep counting.
const bool g_resetHook = [] {
    ccAddResetHook([] { experimental::AudioEngine::end(); });
    return true;
}();

} // namespace

CCAudioDevice* ccAudioOpenSharedDevice()
{
    return openDevice();
}

// Unlike ccAudioOpenSharedDevice, this does not open anything; the result is null until a device
// has been opened with success.
CCAudioDevice* ccAudioUsableDevice()
{
    return state().usable ? state().device : nullptr;
}

CCAudioMusicSlot& ccAudioMusic()
{
    return state().music;
}

void ccAudioFreeMusic()
{
    freeMusic();
}

// Touches nothing but the data under the mutex, as it may run on the audio thread. The mutex is
// not recursive, so the engine calls the device with it released; otherwise an end reported from
// inside such a call would deadlock.
void ccAudioChannelEnded(int channel)
{
    AudioState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (channel >= 0 && static_cast<size_t>(channel) < s.generations.size()) {
        s.notes.emplace_back(channel, s.generations[static_cast<size_t>(channel)]);
    }
}

namespace experimental {

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile*)
{
    AudioState& s = state();
    CCAudioDevice* device = openDevice();
    if (!device) {
        return INVALID_AUDIO_ID;
    }
    // The full path is the cache key, so different spellings that resolve to one file share the
    // loaded data.
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath.c_str());
    auto cached = s.cache.find(key);
    if (cached == s.cache.end()) {
        if (!CCFileUtils::sharedFileUtils()->isFileExist(key)) {
            debugLog("[AudioEngine] sound file not found: %s", filePath.c_str());
            return INVALID_AUDIO_ID;
        }
        Cached entry;
        entry.data = device->loadEffect(key, &entry.seconds);
        if (!entry.data) {
            debugLog("[AudioEngine] cannot decode sound file: %s (%s)", filePath.c_str(),
                     device->lastError().c_str());
            return INVALID_AUDIO_ID;
        }
        cached = s.cache.emplace(key, entry).first;
    }
    auto freeChannel = std::find(s.channelOwner.begin(), s.channelOwner.end(), -1);
    if (freeChannel == s.channelOwner.end()) {
        debugLog("[AudioEngine] no free channel for %s", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    const int channel = static_cast<int>(freeChannel - s.channelOwner.begin());
    Play play;
    play.channel = channel;
    // Taken before the device starts, so that even a sound that ends at once leaves a note with
    // the right number.
    play.generation = nextGeneration(channel);
    play.path = filePath;
    play.cacheKey = key;
    play.volume = clampVolume(volume);
    play.loop = loop;
    play.start = now();
    if (!device->play(channel, cached->second.data, loop, play.volume)) {
        debugLog("[AudioEngine] cannot play sound file: %s (%s)", filePath.c_str(),
                 device->lastError().c_str());
        return INVALID_AUDIO_ID;
    }
    // The id and the channel are claimed only after the device accepted the sound; a failed start
    // leaves the channel free.
    const int id = s.nextId++;
    *freeChannel = id;
    s.plays.emplace(id, std::move(play));
    return id;
}

void AudioEngine::stop(int audioID)
{
    if (state().device) {
        halt(audioID);
    }
}

void AudioEngine::stopAll()
{
    AudioState& s = state();
    // The ids are copied first because halt() erases from the map being walked.
    std::vector<int> ids;
    for (const auto& entry : s.plays) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        halt(id);
    }
}

void AudioEngine::pauseAll()
{
    AudioState& s = state();
    CCAudioDevice* device = openDevice();
    // A second pause is ignored, which keeps the time of the first in pausedAt.
    if (!device || s.paused) {
        return;
    }
    s.paused = true;
    s.pausedAt = now();
    device->pauseAll();
}

void AudioEngine::resumeAll()
{
    AudioState& s = state();
    CCAudioDevice* device = openDevice();
    if (!device || !s.paused) {
        return;
    }
    const double pausedFor = now() - s.pausedAt;
    for (auto& entry : s.plays) {
        entry.second.pausedTotal += pausedFor;
    }
    s.paused = false;
    device->resumeAll();
}

void AudioEngine::setVolume(int audioID, float volume)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    if (it == s.plays.end()) {
        return;
    }
    it->second.volume = clampVolume(volume);
    s.device->setVolume(it->second.channel, it->second.volume);
}

float AudioEngine::getVolume(int audioID)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    return it == s.plays.end() ? 0.0f : it->second.volume;
}

void AudioEngine::setLoop(int audioID, bool loop)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    if (it == s.plays.end()) {
        return;
    }
    Play& play = it->second;
    if (play.loop == loop) {
        return;
    }
    play.loop = loop;
    if (!loop) {
        // The channel loops endlessly; let it stop where the current pass ends.
        const double pass = passSeconds(play);
        // While paused, the clock is read as of the pause, so waiting does not count as playing.
        const double played = (s.paused ? s.pausedAt : now()) - play.start - play.pausedTotal;
        // For a 2 s sound that has played 5 s, the remainder is 1 s into the third pass, so 1 s is
        // left.
        double remaining = pass > 0.0 ? pass - std::fmod(std::max(0.0, played), pass) : 0.0;
        // Rounded up so the pass is not cut short, and at least 1 because 0 is the value used
        // below to call the expiry off.
        const int ms = std::max(1, static_cast<int>(std::ceil(remaining * 1000.0)));
        play.expiring = true;
        s.device->expire(play.channel, ms);
    } else if (play.expiring) {
        play.expiring = false;
        s.device->expire(play.channel, 0);
    }
    // A one-shot switched to looping starts again when it reaches its end.
}

// Reports the setting, so it is false as soon as looping is switched off, though the last pass may
// still sound.
bool AudioEngine::isLoop(int audioID)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    return it != s.plays.end() && it->second.loop;
}

// An unknown or finished id is ignored. The callback runs for a sound that ends through
// dispatchFinished, not for one ended by stop, uncache or end.
void AudioEngine::setFinishCallback(int audioID,
                                    const std::function<void(int, const std::string&)>& callback)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    if (it != s.plays.end()) {
        it->second.callback = callback;
    }
}

void AudioEngine::uncache(const std::string& filePath)
{
    AudioState& s = state();
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath.c_str());
    auto cached = s.cache.find(key);
    if (cached == s.cache.end()) {
        return;
    }
    std::vector<int> ids;
    for (const auto& entry : s.plays) {
        if (entry.second.cacheKey == key) {
            ids.push_back(entry.first);
        }
    }
    // The plays of this sound are halted before its data is freed, since the device may still be
    // reading it.
    for (int id : ids) {
        halt(id);
    }
    s.device->freeEffect(cached->second.data);
    s.cache.erase(cached);
}

void AudioEngine::uncacheAll()
{
    AudioState& s = state();
    stopAll();
    for (auto& entry : s.cache) {
        s.device->freeEffect(entry.second.data);
    }
    s.cache.clear();
}

void AudioEngine::end()
{
    AudioState& s = state();
    if (!s.opened) {
        return;
    }
    // Sounds and music are freed while the device is still open. The device object itself is kept,
    // and the next openDevice() opens it again.
    uncacheAll();
    freeMusic();
    s.device->close();
    s.opened = false;
    s.usable = false;
    s.paused = false;
    s.channelOwner.clear();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.generations.clear();
    s.notes.clear();
}

// Takes ownership of the device. end() has to run first, because cached data must be freed by the
// device that loaded it. After a null argument the next use creates the platform's device.
void AudioEngine::setDevice(CCAudioDevice* device)
{
    AudioState& s = state();
    end();
    delete s.device;
    s.device = device;
}

CCAudioDevice* AudioEngine::device()
{
    return openDevice();
}

void AudioEngine::dispatchFinished()
{
    AudioState& s = state();
    if (!s.usable) {
        return;
    }
    // Comes before the notes are taken, so an end reported from inside poll() is handled in this
    // same tick.
    s.device->poll();
    std::vector<std::pair<int, unsigned int>> notes;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Swapped out so the lock is held briefly; the loop below calls nextGeneration, which
        // takes the same mutex.
        notes.swap(s.notes);
    }
    std::vector<std::pair<int, std::pair<std::string, FinishCallback>>> finished;
    for (const auto& note : notes) {
        const int channel = note.first;
        if (channel < 0 || static_cast<size_t>(channel) >= s.channelOwner.size()) {
            continue;
        }
        // A free channel gives -1, which matches no play because ids start at 0.
        const int id = s.channelOwner[static_cast<size_t>(channel)];
        auto it = s.plays.find(id);
        if (it == s.plays.end() || it->second.generation != note.second) {
            continue; // stopped, or a later play on the same channel
        }
        Play& play = it->second;
        // Reached, for example, by a one-shot switched to looping while it played. It starts again
        // under the same id with a new generation and reset times; if the device refuses, the play
        // counts as finished.
        if (play.loop) {
            auto cached = s.cache.find(play.cacheKey);
            play.generation = nextGeneration(channel);
            play.start = now();
            play.pausedTotal = 0.0;
            if (cached != s.cache.end() &&
                s.device->play(channel, cached->second.data, true, play.volume)) {
                continue;
            }
        }
        // Path and callback are moved out before the play is erased. A callback therefore finds
        // its own id gone and the channel free for a new sound.
        finished.emplace_back(id, std::make_pair(play.path, std::move(play.callback)));
        s.channelOwner[static_cast<size_t>(channel)] = -1;
        s.plays.erase(it);
    }
    // Callbacks may start and stop sounds; the bookkeeping above is already done.
    for (auto& entry : finished) {
        if (entry.second.second) {
            entry.second.second(entry.first, entry.second.first);
        }
    }
}

// Works with the silent device alone; for another device, or an id that is not playing, the result
// is false.
bool AudioEngine::forceFinish(int audioID)
{
    AudioState& s = state();
    auto it = s.plays.find(audioID);
    auto* silent = dynamic_cast<CCSilentAudioDevice*>(s.device);
    return it != s.plays.end() && silent && silent->finishNow(it->second.channel);
}

// Includes paused sounds and those that have ended but are not yet dispatched.
int AudioEngine::playingCount()
{
    return static_cast<int>(state().plays.size());
}

// Counts raw notes, including stale ones that dispatchFinished will drop.
int AudioEngine::pendingFinishCount()
{
    AudioState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return static_cast<int>(s.notes.size());
}

} // namespace experimental

NS_CC_END
