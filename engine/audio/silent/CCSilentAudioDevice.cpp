/*
 * Makes no sound but keeps time, so plays last as long as their files and then end. Loading checks
 * the header and keeps just a path and a length; playing turns that length into an end time on the
 * monotonic clock. Pausing notes the moment and resuming pushes end times back by the pause. With
 * no thread of its own, the device reports ended effects only from poll(), or from finishNow() on
 * request.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include "audio/CCSoundFormat.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "base/CCClock.h"
#include "base/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// End time of a looping play: no clock reading reaches it, and adding a pause leaves it infinite.
const double kInfinite = std::numeric_limits<double>::infinity();
// Length given to recognised files that ccWavSeconds() cannot measure, including a WAV whose data
// chunk is empty.
const double kOtherFormatSeconds = 1.0;

uint32_t le32(const unsigned char* p)
{
    // The top byte is cast first because shifting a value of 128 or more by 24 would overflow int.
    // Bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// Walks the RIFF chunks for the byte rate and divides the data size by it: 88200 bytes at 176400
// per second last 0.5 seconds. Returns -1 for other formats, or when no usable rate comes before
// the data.
double ccWavSeconds(const unsigned char* data, size_t size)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return -1.0;
    }
    uint32_t byteRate = 0;
    size_t offset = 12;
    while (offset + 8 <= size) {
        const unsigned char* chunk = data + offset;
        const uint32_t length = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && offset + 8 + 16 <= size) {
            byteRate = le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) {
                return -1.0;
            }
            // The declared length can exceed what the file holds, as in a truncated file, so only
            // bytes really present count.
            const size_t available = size - offset - 8;
            return static_cast<double>(std::min<size_t>(length, available)) / byteRate;
        }
        // Chunks are padded to an even size: a length of 5 advances by 8 + 5 + 1 = 14.
        offset += 8 + static_cast<size_t>(length) + (length & 1u);
    }
    return -1.0;
}

double CCSilentAudioDevice::now() const
{
    return ccClock()->monotonicSeconds();
}

// Deletes every sound still loaded, so handles from loadEffect() and loadMusic() must not be used
// afterwards.
void CCSilentAudioDevice::close()
{
    m_plays.clear();
    for (Sound* sound : m_effects) {
        delete sound;
    }
    for (Sound* sound : m_music) {
        delete sound;
    }
    m_effects.clear();
    m_music.clear();
    m_paused = false;
    m_musicPlaying = false;
    m_musicPaused = false;
    m_musicPath.clear();
}

CCSilentAudioDevice::Sound* CCSilentAudioDevice::load(const std::string& path)
{
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(
        CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
    if (!data) {
        m_lastError = "cannot read the file";
        return nullptr;
    }
    if (ccSoundFormatOf(data.get(), size) == CCSoundFormat::Unknown) {
        m_lastError = "unrecognised audio format";
        return nullptr;
    }
    const double seconds = ccWavSeconds(data.get(), size);
    m_lastError.clear();
    return new Sound{path, seconds > 0.0 ? seconds : kOtherFormatSeconds};
}

void* CCSilentAudioDevice::loadEffect(const std::string& path, double* seconds)
{
    Sound* sound = load(path);
    if (!sound) {
        return nullptr;
    }
    m_effects.push_back(sound);
    if (seconds) {
        *seconds = sound->seconds;
    }
    return sound;
}

// The handle is looked up before it is touched, so null or an already removed one does nothing.
void CCSilentAudioDevice::freeEffect(void* effect)
{
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
        if (*it == effect) {
            delete *it;
            m_effects.erase(it);
            return;
        }
    }
}

bool CCSilentAudioDevice::play(int channel, void* effect, bool loop, float volume)
{
    const Sound* sound = static_cast<const Sound*>(effect);
    if (!sound || channel < 0 || channel >= channelCount()) {
        return false;
    }
    Play play;
    play.path = sound->path;
    play.start = now();
    play.end = loop ? kInfinite : play.start + sound->seconds;
    play.volume = volume;
    play.loop = loop;
    m_plays[channel] = play;
    return true;
}

void CCSilentAudioDevice::halt(int channel)
{
    m_plays.erase(channel);
}

void CCSilentAudioDevice::expire(int channel, int ms)
{
    auto it = m_plays.find(channel);
    if (it == m_plays.end()) {
        return;
    }
    // While paused, time counts from the start of the pause, because resumeAll() adds the whole
    // pause later. Paused at 10, expired with 500 ms at 12 and resumed at 15, the play ends at
    // 10.5 + 5 = 15.5.
    const double from = m_paused ? m_pausedAt : now();
    it->second.end = ms > 0 ? from + ms / 1000.0 : (it->second.loop ? kInfinite : it->second.end);
}

void CCSilentAudioDevice::setVolume(int channel, float volume)
{
    auto it = m_plays.find(channel);
    if (it != m_plays.end()) {
        it->second.volume = volume;
    }
}

void CCSilentAudioDevice::pauseAll()
{
    // A repeated pause keeps the first moment; overwriting it would lose the time already spent
    // paused.
    if (!m_paused) {
        m_paused = true;
        m_pausedAt = now();
    }
}

void CCSilentAudioDevice::resumeAll()
{
    if (!m_paused) {
        return;
    }
    const double pausedFor = now() - m_pausedAt;
    for (auto& entry : m_plays) {
        entry.second.end += pausedFor;
    }
    m_paused = false;
}

void CCSilentAudioDevice::poll()
{
    if (m_paused) {
        return;
    }
    const double t = now();
    for (auto it = m_plays.begin(); it != m_plays.end();) {
        if (it->second.end <= t) {
            // The number is copied and the entry erased first, so the channel is already free here
            // when its end is reported.
            const int channel = it->first;
            it = m_plays.erase(it);
            ccAudioChannelEnded(channel);
        } else {
            ++it;
        }
    }
    // Looping music has to be excluded by its flag, since playMusic() gives it a finite end time
    // too. No report is sent; isMusicPlaying() is how the engine learns of it.
    if (m_musicPlaying && !m_musicPaused && !m_musicLoop && m_musicEnd <= t) {
        m_musicPlaying = false;
    }
}

// Works on looping and paused plays too, as the end time is not consulted. A channel without a
// play gives false and no report.
bool CCSilentAudioDevice::finishNow(int channel)
{
    if (m_plays.erase(channel) == 0) {
        return false;
    }
    ccAudioChannelEnded(channel);
    return true;
}

void* CCSilentAudioDevice::loadMusic(const std::string& path)
{
    Sound* sound = load(path);
    if (!sound) {
        return nullptr;
    }
    m_music.push_back(sound);
    return sound;
}

void CCSilentAudioDevice::freeMusic(void* music)
{
    for (auto it = m_music.begin(); it != m_music.end(); ++it) {
        if (*it == music) {
            // The current music is remembered by path, so a match is halted before its sound is
            // deleted.
            if (m_musicPath == (*it)->path) {
                haltMusic();
            }
            delete *it;
            m_music.erase(it);
            return;
        }
    }
}

bool CCSilentAudioDevice::playMusic(void* music, bool loop)
{
    const Sound* sound = static_cast<const Sound*>(music);
    if (!sound) {
        return false;
    }
    m_musicPath = sound->path;
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
    m_musicEnd = now() + sound->seconds;
    return true;
}

void CCSilentAudioDevice::haltMusic()
{
    m_musicPlaying = false;
    m_musicPaused = false;
    m_musicPath.clear();
}

void CCSilentAudioDevice::pauseMusic()
{
    if (m_musicPlaying && !m_musicPaused) {
        m_musicPaused = true;
        m_musicPausedAt = now();
    }
}

void CCSilentAudioDevice::resumeMusic()
{
    if (m_musicPaused) {
        // Paused at 20 with the end at 30 and resumed at 26, the music now ends at 36.
        m_musicEnd += now() - m_musicPausedAt;
        m_musicPaused = false;
    }
}

bool CCSilentAudioDevice::isMusicPlaying() const
{
    if (!m_musicPlaying) {
        return false;
    }
    // A one-shot is over once its length has passed, even before the next poll.
    return m_musicLoop || m_musicPaused || now() < m_musicEnd;
}

NS_CC_END
