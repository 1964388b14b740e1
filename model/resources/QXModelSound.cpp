/*
 * Plays one sound file through two engines: AudioEngine for effects, which can overlap, and
 * SimpleAudioEngine for the single background music. A model switches role with the method called,
 * play or playMusic, and m_isMusic records which engine its later stop and destruction must deal
 * with. Static state shared by the models holds the mute queries, the set of live models and the
 * owner of the current music. The file path is built from id and format at each use, so both must
 * be settled before playing.
 */
#include "model/resources/QXModelSound.h"
#include <cctype>
#include <unordered_set>
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

USING_NS_CC;

namespace {

// A local static is constructed on first use, so the query can be set or read during static
// initialisation too.
std::function<bool()>& effectsMutedQuery()
{
    static std::function<bool()> query;
    return query;
}

std::function<bool()>& musicMutedQuery()
{
    static std::function<bool()> query;
    return query;
}

bool effectsMuted()
{
    // Testing the function first matters, as calling an empty std::function throws.
    return effectsMutedQuery() && effectsMutedQuery()();
}

bool musicMuted()
{
    return musicMutedQuery() && musicMutedQuery()();
}

// Finish callbacks arrive after their model may be gone; they only touch live models.
std::unordered_set<QXModelSound*>& liveSounds()
{
    static std::unordered_set<QXModelSound*> sounds;
    return sounds;
}

// The model whose play the background music is, so that stale music models leave it alone.
QXModelSound*& musicOwner()
{
    static QXModelSound* owner = nullptr;
    return owner;
}

// The format becomes part of a file path, so separators and dots are refused: "ogg" passes, "../x"
// does not.
bool isSafeFormat(const std::string& format)
{
    if (format.empty() || format.size() > 10)
        return false;
    for (char c : format) {
        // std::isalnum is undefined for negative char values, and the 127 limit keeps the result
        // independent of the locale.
        const auto u = static_cast<unsigned char>(c);
        if (u > 127 || !std::isalnum(u))
            return false;
    }
    return true;
}

}  // namespace

QXModelSound::QXModelSound() : QXModel("QXModelSound", "Sound")
{
    liveSounds().insert(this);
}

QXModelSound::~QXModelSound()
{
    // Leaving the set comes first, so a finish callback that arrives from here on ignores this
    // model.
    liveSounds().erase(this);
    if (m_isMusic) {
        stopBackgroundMusicIfOwner();
    } else {
        AudioEngine::uncache(filePath());
    }
    if (musicOwner() == this)
        musicOwner() = nullptr;
}

void QXModelSound::setMuteQueries(std::function<bool()> effects, std::function<bool()> music)
{
    effectsMutedQuery() = std::move(effects);
    musicMutedQuery() = std::move(music);
}

QXModelSound* QXModelSound::currentMusic()
{
    return musicOwner();
}

void QXModelSound::setFileFormat(const std::string& format)
{
    if (isSafeFormat(format)) {
        m_fileFormat = format;
        return;
    }
    debugLog("[QXModelSound] - refused file format \"%s\" of model %u, using mp3", format.c_str(), id());
    m_fileFormat = "mp3";
}

std::string QXModelSound::filePath() const
{
    return "data/sounds/QXModelSound_ID" + std::to_string(id()) + "." + m_fileFormat;
}

void QXModelSound::stopBackgroundMusicIfOwner()
{
    // Another model may have started its own music since; this one must not silence it.
    if (musicOwner() != this)
        return;
    SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
    musicOwner() = nullptr;
}

// The callback holds a plain pointer, so it looks the address up in the live set before touching a
// member. The id test covers overlapping effects: if play 4 is followed by play 5, the end of 4
// leaves the state of 5 alone.
void QXModelSound::watchEnd(int id)
{
    AudioEngine::setFinishCallback(id, [this](int finished, const std::string&) {
        if (!liveSounds().count(this) || finished != m_playId)
            return;
        m_playId = -1;
        m_effectPlaying = false;
    });
}

int QXModelSound::play(bool loop)
{
    if (effectsMuted())
        return -1;
    // A model that was the music becomes an effect and gives up the background music first.
    if (m_isMusic) {
        m_isMusic = false;
        stopBackgroundMusicIfOwner();
    }
    m_playId = AudioEngine::play2d(filePath(), loop, 1.0f, nullptr);
    m_effectPlaying = true;
    // A looping play has no end to wait for; stopLoopAtEnd adds the callback when the loop is
    // released.
    if (!loop && m_playId >= 0)
        watchEnd(m_playId);
    return m_playId;
}

void QXModelSound::playMusic(bool loop)
{
    if (m_effectPlaying)
        return;
    stopAllMusic();
    m_isMusic = true;
    m_effectPlaying = true;
    m_musicLoops = loop;
    // Muting starts nothing, yet isMusic and musicLoops still report what was asked for.
    if (musicMuted()) {
        m_effectPlaying = false;
        return;
    }
    // An id left from an earlier effect play is forgotten and the cached effect data dropped, as
    // the music goes through the other engine.
    if (m_playId >= 0) {
        m_playId = -1;
        AudioEngine::uncache(filePath());
    }
    stopAllMusic();
    SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(filePath().c_str(), loop);
    musicOwner() = this;
}

void QXModelSound::stop(int id)
{
    // The target is picked before m_playId is cleared, otherwise the model's own play could no
    // longer be found.
    const int target = id >= 0 ? id : m_playId;
    if (id < 0 || id == m_playId)
        m_playId = -1;
    AudioEngine::stop(target);
    m_effectPlaying = false;
    if (m_isMusic)
        stopBackgroundMusicIfOwner();
}

void QXModelSound::setVolume(int id, float volume)
{
    const int target = id >= 0 ? id : m_playId;
    if (target >= 0)
        AudioEngine::setVolume(target, volume);
}

float QXModelSound::volume(int id) const
{
    return AudioEngine::getVolume(id >= 0 ? id : m_playId);
}

void QXModelSound::stopLoopAtEnd(int id)
{
    const int target = id >= 0 ? id : m_playId;
    if (target < 0 || !AudioEngine::isLoop(target))
        return;
    // The callback is registered before looping is switched off, so the end of the last pass is
    // not missed.
    watchEnd(target);
    AudioEngine::setLoop(target, false);
}

void QXModelSound::stopAllMusic()
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClass("QXModelSound")) {
        auto* sound = dynamic_cast<QXModelSound*>(model);
        if (!sound || !sound->m_isMusic)
            continue;
        AudioEngine::stop(sound->m_playId);
        sound->m_playId = -1;
        sound->m_effectPlaying = false;
        SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
        musicOwner() = nullptr;
    }
}

void QXModelSound::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    // Loaded formats go through the same check as those set in code; without a format the current
    // one stays.
    if (CCPlistValue format = entry.nonEmptyText("fileFormat"))
        setFileFormat(format.text());
}

CCDictionary* QXModelSound::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::create(m_fileFormat), "fileFormat");
    return dict;
}
