#pragma once
#include <functional>
#include "model/QXModel.h"

// One sound file, "data/sounds/QXModelSound_ID<id>.<format>", played as an effect (several
// at once) or as the single background music.
class QXModelSound : public QXModel {
public:
    QXModelSound();
    ~QXModelSound() override;

    // Where the player store's mute switches are read; unset reads as not muted.
    static void setMuteQueries(std::function<bool()> effectsMuted, std::function<bool()> musicMuted);

    const std::string& fileFormat() const { return m_fileFormat; }
    // 1 to 10 ASCII letters or digits; anything else is logged and "mp3" is used.
    void setFileFormat(const std::string& format);
    std::string filePath() const;

    // Plays as an effect; the effect id, or -1 when effects are muted.
    int play(bool loop);
    void playMusic(bool loop);
    // Stops the given id, or the model's own play when the id is negative. The own play id is
    // forgotten when it is the one stopped.
    void stop(int id = -1);
    void setVolume(int id, float volume);
    float volume(int id) const;
    // Lets the given play (the own play for a negative id) end after its current pass.
    void stopLoopAtEnd(int id = -1);
    bool isMusic() const { return m_isMusic; }
    bool musicLoops() const { return m_musicLoops; }
    int playId() const { return m_playId; }
    bool isEffectPlaying() const { return m_effectPlaying; }

    // Stops the background music of every registered sound model marked as the music.
    static void stopAllMusic();
    // The model that last started the background music, or none.
    static QXModelSound* currentMusic();

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;

private:
    void watchEnd(int id);
    void stopBackgroundMusicIfOwner();

    std::string m_fileFormat = "mp3";
    int m_playId = -1;
    bool m_isMusic = false;
    bool m_effectPlaying = false;
    bool m_musicLoops = false;
};
