/*
 * Tests sound effects through AudioEngine and background music through SimpleAudioEngine. The
 * fixture writes small WAV files to a temporary folder and plays them on a silent device whose
 * time comes from a fake clock, so a sound ends exactly when the test moves the clock past its
 * length. Finish callbacks are delivered by dispatchFinished, which tick calls after advancing the
 * clock. Tests near the end drop the silent device and the fake clock and run the real mixer on
 * SDL's dummy driver, where they have to wait in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "audio/AudioEngine.h"
#include "audio/CCAudioDevice.h"
#include "audio/CCSoundFormat.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCClock.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "ToolFixtures.h"

USING_NS_CC;
using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet tone.
std::vector<unsigned char> silentWav(double seconds, int rate = 8000)
{
    // The sample count is cut to a whole number before it is doubled, so the data never ends in
    // half a sample: 0.25 s at 8000 Hz is 2000 samples, 4000 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::vector<unsigned char> out;
    auto put32 = [&out](uint32_t v) {
        // WAV fields are little-endian, so the lowest byte goes out first whatever the host's byte
        // order.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    // Copies exactly four characters and no terminator, as chunk names have a fixed width.
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // Counts all that follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header, then the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // Length of the fmt body, which then reads: PCM, one channel, sample rate, bytes per second, 2
    // bytes per frame, 16 bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    // A quiet square wave: encoders given pure silence may write next to nothing.
    for (uint32_t i = 0; i < dataBytes / 2; ++i) {
        // The sign flips every 20 samples, a 200 Hz tone at 8000 Hz. The cast keeps the two's
        // complement bits of the negative half.
        put16(static_cast<uint16_t>((i / 20) % 2 ? 800 : -800));
    }
    return out;
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qx_audio_XXXXXX";
        root = mkdtemp(pattern);
        CCFileUtils::sharedFileUtils()->setResourceRoot(root);
        writeWav("short.wav", 0.5);
        writeWav("long.wav", 2.0);
        writeWav("tiny.wav", 0.05);
        // Has an audio extension but no audio inside, for the tests where a file is refused by its
        // content.
        std::FILE* f = std::fopen((root + "/noise.mp3").c_str(), "wb");
        std::fputs("not really audio", f);
        std::fclose(f);
        setDebugLogSink([this](const char* line) { log.emplace_back(line); });
        ccSetClock(&clock);
        // The test never deletes it, since the engine takes it over in setDevice. The member is
        // kept for queries only, and no test here uses it after setting another device.
        device = new CCSilentAudioDevice();
        AudioEngine::setDevice(device);
    }

    void TearDown() override
    {
        // The device goes first, while the clock, the log sink and the files it may still use are
        // in place. The clock and the sink must be detached too, because both lead into this
        // fixture object, which is destroyed next.
        AudioEngine::setDevice(nullptr);
        ccSetClock(nullptr);
        setDebugLogSink(nullptr);
        CCFileUtils::sharedFileUtils()->setResourceRoot("");
        std::string command = "rm -rf '" + root + "'";
        std::system(command.c_str());
    }

    void writeWav(const char* name, double seconds, int rate = 8000)
    {
        const std::vector<unsigned char> wav = silentWav(seconds, rate);
        std::FILE* f = std::fopen((root + "/" + name).c_str(), "wb");
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }

    bool logged(const std::string& line) const
    {
        // Matches a whole line, so the tests that use it pin the exact wording of a message.
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // A short tone as WAV, and oggenc's and lame's encodings of it, each also under another
    // format's extension.
    bool makeToolSounds()
    {
        writeWav("tone.wav", 0.4, 22050);
        const std::string in = "cd '" + root + "' && ";
        // The commands are joined with &&, so one failing encoder or copy makes the whole call
        // return false.
        return std::system((in + "oggenc -Q -o tone.ogg tone.wav && lame --quiet tone.wav tone.mp3"
                                 " && cp tone.ogg ogg_named.mp3 && cp tone.wav wav_named.mp3"
                                 " && cp tone.mp3 mp3_named.ogg").c_str()) == 0;
    }

    // One tick's worth of time, then the tick's audio step.
    void tick(double seconds)
    {
        // The order matters: time has to pass the end of a sound before the dispatch can find it
        // finished.
        clock.advance(seconds);
        AudioEngine::dispatchFinished();
    }

    std::string root;
    std::vector<std::string> log;
    CCFakeClock clock;
    CCSilentAudioDevice* device = nullptr;
};

TEST_F(AudioFixture, IdsAreUniqueAndNeverReused)
{
    std::set<int> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            const int id = AudioEngine::play2d("tiny.wav");
            ASSERT_GE(id, 0);
            // insert reports false for a value already in the set, so an id that came back in any
            // round fails here.
            EXPECT_TRUE(seen.insert(id).second) << id;
        }
        if (round == 0) {
            // Round 0 frees its channels by stopping and the others by natural ends, since ids
            // could be reused along either path.
            AudioEngine::stopAll();
        } else {
            tick(1.0); // natural ends free the channels
        }
    }
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    // Old ids name nothing any more.
    for (int id : seen) {
        EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
        EXPECT_FALSE(AudioEngine::isLoop(id));
    }
}

TEST_F(AudioFixture, FailuresReturnMinusOne)
{
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(log.empty());
    // Every channel busy.
    for (int i = 0; i < device->channelCount(); ++i) {
        // Looping plays don't end by themselves, so the channels stay taken for the extra play
        // below.
        ASSERT_GE(AudioEngine::play2d("long.wav", true), 0);
    }
    EXPECT_EQ(AudioEngine::play2d("long.wav"), -1);
    // Stopping an invalid or unknown id has to be harmless, because callers may hold on to ids of
    // sounds that ended long ago.
    AudioEngine::stop(-1);
    AudioEngine::stop(123456);
}

TEST_F(AudioFixture, FinishCallbackFiresOnceAtTheNaturalEnd)
{
    std::vector<std::pair<int, std::string>> calls;
    auto record = [&calls](int id, const std::string& path) { calls.emplace_back(id, path); };
    const int natural = AudioEngine::play2d("short.wav");
    const int stopped = AudioEngine::play2d("short.wav");
    const int uncached = AudioEngine::play2d("tiny.wav");
    for (int id : {natural, stopped, uncached}) {
        AudioEngine::setFinishCallback(id, record);
    }
    AudioEngine::stop(stopped);
    // Uncaching a file halts the plays that use it, without a callback: tiny.wav would have ended
    // at 0.05 s, yet nothing has fired at 0.25 s.
    AudioEngine::uncache("tiny.wav");
    tick(0.25);
    EXPECT_TRUE(calls.empty());
    // 0.55 s have now passed and the 0.5 s sound is over, but its callback waits for the dispatch.
    clock.advance(0.3);
    EXPECT_TRUE(calls.empty()) << "only at the start of a tick";
    AudioEngine::dispatchFinished();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(natural, std::string("short.wav")));
    tick(5.0);
    EXPECT_EQ(calls.size(), 1u);
}

// The test driver refuses what the mixer would not decode, so that refusals show in tests.
TEST_F(AudioFixture, UndecodableFilesAreRefusedOnTheTestDriverToo)
{
    // The extension says MP3, but the bytes decide, and the log names both the file and the
    // reason.
    EXPECT_EQ(AudioEngine::play2d("noise.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("[AudioEngine] cannot decode sound file: noise.mp3 (unrecognised audio format)"));
    SimpleAudioEngine::getInstance()->playBackgroundMusic("noise.mp3", true);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->willPlayBackgroundMusic());
    EXPECT_TRUE(logged("[SimpleAudioEngine] cannot decode music file: noise.mp3 (unrecognised audio format)"));
}

// Files as oggenc and lame write them, under any extension; a WAV's length is its own, other
// formats play for a second on the test driver.
TEST_F(AudioFixture, ToolMadeSoundsAreTakenByContentOnEveryDevice)
{
    QX_NEED_TOOL("oggenc");
    QX_NEED_TOOL("lame");
    ASSERT_TRUE(makeToolSounds());
    struct Case {
        const char* file;
        CCSoundFormat format;
    };
    const Case cases[] = {
        {"tone.wav", CCSoundFormat::Wav},    {"tone.ogg", CCSoundFormat::Ogg},
        {"tone.mp3", CCSoundFormat::Mp3},    {"ogg_named.mp3", CCSoundFormat::Ogg},
        {"wav_named.mp3", CCSoundFormat::Wav}, {"mp3_named.ogg", CCSoundFormat::Mp3},
        {"noise.mp3", CCSoundFormat::Unknown},
    };
    for (const Case& c : cases) {
        unsigned long size = 0;
        // The caller owns the returned array and frees it with delete[] below.
        unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData((root + "/" + c.file).c_str(), "rb", &size);
        ASSERT_NE(data, nullptr) << c.file;
        EXPECT_EQ(ccSoundFormatOf(data, size), c.format) << c.file;
        delete[] data;
        const bool sound = c.format != CCSoundFormat::Unknown;
        EXPECT_EQ(AudioEngine::play2d(c.file) >= 0, sound) << c.file;
        SimpleAudioEngine::getInstance()->playBackgroundMusic(c.file, true);
        // The unrecognised file comes last, after music that loops, so this also shows that a
        // refused request leaves no earlier music playing.
        EXPECT_EQ(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(), sound) << c.file;
    }
}

TEST_F(AudioFixture, RewindKeepsTheLoop)
{
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    music->playBackgroundMusic("short.wav", true);
    // Partway into the 0.5 s file. The five seconds after the rewind would end a one-shot many
    // times over, so music still playing proves that the loop survived.
    clock.advance(0.3);
    music->rewindBackgroundMusic();
    EXPECT_TRUE(device->isMusicLooping());
    clock.advance(5.0);
    EXPECT_TRUE(music->isBackgroundMusicPlaying()) << "still looping";
    music->playBackgroundMusic("long.wav", false);
    music->rewindBackgroundMusic();
    EXPECT_FALSE(device->isMusicLooping());
}

// A device whose plays fail, as a mixer out of channels or decoders would.
class RefusingDevice : public CCSilentAudioDevice {
public:
    // Both ways to start a sound fail after the file itself was accepted, so the message must come
    // from lastError and not from the decoding check.
    bool play(int, void*, bool, float) override { return false; }
    bool playMusic(void*, bool) override { return false; }
    std::string lastError() const override { return "mixer says no"; }
};

TEST_F(AudioFixture, FailedPlaysSayWhyAndMusicThatDidNotStartWillNotPlay)
{
    // Replaces the fixture's silent device; the files and the log sink stay as they were.
    AudioEngine::setDevice(new RefusingDevice());
    EXPECT_EQ(AudioEngine::play2d("short.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(logged("[AudioEngine] cannot play sound file: short.wav (mixer says no)"));
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    music->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(logged("[SimpleAudioEngine] cannot play music file: long.wav (mixer says no)"));
    EXPECT_FALSE(music->willPlayBackgroundMusic());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
}

TEST_F(AudioFixture, StopAllHaltsWithoutCallbacksAndKeepsTheMusic)
{
    int callbacks = 0;
    const int a = AudioEngine::play2d("short.wav");
    const int b = AudioEngine::play2d("long.wav", true);
    for (int id : {a, b}) {
        AudioEngine::setFinishCallback(id, [&callbacks](int, const std::string&) { ++callbacks; });
    }
    SimpleAudioEngine::getInstance()->playBackgroundMusic("long.wav", true);
    AudioEngine::stopAll();
    // Longer than both files, so a callback still waiting for either play would have fired by now.
    tick(3.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_GE(AudioEngine::play2d("short.wav"), 0) << "the data stays cached";
}

TEST_F(AudioFixture, PausedPlaysNeverFinish)
{
    int callbacks = 0;
    const int id = AudioEngine::play2d("short.wav");
    AudioEngine::setFinishCallback(id, [&callbacks](int, const std::string&) { ++callbacks; });
    tick(0.25);
    AudioEngine::pauseAll();
    // Far longer than the sound, but paused time doesn't count: 0.25 s are played, 0.45 s after
    // the next 0.2 s, and 0.55 s, past the end at 0.5 s, after the last tick.
    tick(10.0);
    EXPECT_EQ(callbacks, 0);
    AudioEngine::resumeAll();
    tick(0.2);
    EXPECT_EQ(callbacks, 0);
    tick(0.1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(AudioFixture, VolumeIsClampedAndLoopsEndAfterTheirPass)
{
    const int id = AudioEngine::play2d("short.wav", true, 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    AudioEngine::setVolume(id, 3.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    AudioEngine::setVolume(id, -1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    EXPECT_TRUE(AudioEngine::isLoop(id));

    int callbacks = 0;
    AudioEngine::setFinishCallback(id, [&callbacks](int, const std::string&) { ++callbacks; });
    tick(1.1); // 0.1 s into the third pass
    EXPECT_EQ(callbacks, 0);
    // Clearing the loop lets the current pass play out. From 0.1 s into it, 0.35 s more reach 0.45
    // s with no callback, and another 0.1 s pass the end at 0.5 s.
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    tick(0.35);
    EXPECT_EQ(callbacks, 0);
    tick(0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
}

TEST_F(AudioFixture, ForceFinishEndsNaturally)
{
    int finishedId = -1;
    const int id = AudioEngine::play2d("long.wav", true);
    AudioEngine::setFinishCallback(id, [&finishedId](int which, const std::string&) { finishedId = which; });
    // Only marks the play as finished. The callback comes with the next dispatch, the same way as
    // for a natural end.
    ASSERT_TRUE(AudioEngine::forceFinish(id));
    EXPECT_EQ(AudioEngine::pendingFinishCount(), 1);
    // Changing the loop flag while the finish is pending must not cancel or double it.
    AudioEngine::setLoop(id, false);
    AudioEngine::dispatchFinished();
    EXPECT_EQ(finishedId, id);
    // The id was retired by the dispatch, so there is nothing left to finish.
    EXPECT_FALSE(AudioEngine::forceFinish(id));
}

TEST_F(AudioFixture, MusicPlaysPausesAndResumes)
{
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->playBackgroundMusic("missing.mp3");
    EXPECT_FALSE(music->isBackgroundMusicPlaying());

    music->playBackgroundMusic("short.wav", false);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    music->pauseBackgroundMusic();
    EXPECT_TRUE(device->isMusicPaused());
    // Ten times the file's length, so the music would be over if paused time counted.
    clock.advance(5.0);
    EXPECT_TRUE(music->isBackgroundMusicPlaying()) << "pausing does not end it";
    music->resumeBackgroundMusic();
    EXPECT_FALSE(device->isMusicPaused());
    // Together with the time before the pause this exceeds 0.5 s, so the one-shot has ended.
    clock.advance(0.6);
    EXPECT_FALSE(music->isBackgroundMusicPlaying()) << "a one-shot ends";

    music->playBackgroundMusic("long.wav", true);
    // One music track at a time: starting a second replaces the first, and the device then holds
    // the full path of the new file.
    music->playBackgroundMusic("short.wav", true);
    EXPECT_EQ(device->musicPath(), root + "/short.wav");
    // Without the release flag the music just stops. The call with true also lets go of the file,
    // after which nothing is ready to play.
    music->stopBackgroundMusic(false);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->stopBackgroundMusic(true);
    EXPECT_FALSE(music->willPlayBackgroundMusic());
}

TEST_F(AudioFixture, EndIsIdempotentAndCallsStaySafe)
{
    AudioEngine::play2d("short.wav");
    // The second call finds everything already closed and must do nothing, and so must the stop
    // calls after it.
    AudioEngine::end();
    AudioEngine::end();
    SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::playingCount(), 0);
    EXPECT_GE(AudioEngine::play2d("short.wav"), 0) << "reopens on use";
}

TEST(WavLength, ReadsPcmHeaders)
{
    const std::vector<unsigned char> wav = silentWav(0.25);
    EXPECT_DOUBLE_EQ(ccWavSeconds(wav.data(), wav.size()), 0.25);
    // Cuts the data off inside the fmt chunk. A negative length stands for a header that can't be
    // read, which keeps it apart from an empty sound of 0 s.
    EXPECT_LT(ccWavSeconds(wav.data(), 20), 0.0);
    // The outer tags are right but no valid chunk follows, so checking RIFF and WAVE alone would
    // not be enough.
    const unsigned char junk[] = "RIFFxxxxWAVEjunk";
    EXPECT_LT(ccWavSeconds(junk, sizeof junk), 0.0);
}

// The SDL_mixer device on SDL's dummy driver: real audio thread, real time.
TEST_F(AudioFixture, MixerDeviceReportsEndsOnTheMainThread)
{
    // Set before the engine opens its own mixer device, as SDL reads the variable when audio is
    // opened. With no device set, the first play does that.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::setDevice(nullptr);
    // Back to the real clock: the mixer plays on its own thread in real time, and a fake clock
    // would stand still.
    ccSetClock(nullptr);
    std::thread::id callbackThread;
    int calls = 0;
    const int stopped = AudioEngine::play2d("tiny.wav");
    const int natural = AudioEngine::play2d("tiny.wav");
    ASSERT_GE(natural, 0);
    EXPECT_NE(stopped, natural);
    // Adds 100 so that a wrong callback for the stopped sound can't pass for the single expected
    // one in the count below.
    AudioEngine::setFinishCallback(stopped, [&calls](int, const std::string&) { calls += 100; });
    AudioEngine::setFinishCallback(natural, [&](int, const std::string&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    AudioEngine::stop(stopped);
    // Waits up to 200 * 10 ms = 2 s for a sound of 0.05 s and leaves at the first callback, so a
    // loaded machine has time to spare and a lost callback still ends the test.
    for (int i = 0; i < 200 && calls == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioEngine::dispatchFinished();
    }
    EXPECT_EQ(calls, 1);
    // The end is noticed on the audio thread but must be reported from dispatchFinished, so
    // callbacks can touch game state without locks.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // Closes the mixer before the variable is removed, so later tests start with neither.
    AudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
}

// SDL_AUDIODRIVER naming a driver that cannot open: the fallback to the dummy driver wins.
TEST_F(AudioFixture, MixerFallsBackToTheDummyDriverOverTheEnvironment)
{
    setenv("SDL_AUDIODRIVER", "qx_no_such_driver", 1);
    AudioEngine::setDevice(nullptr);
    ccSetClock(nullptr);
    const int id = AudioEngine::play2d("tiny.wav");
    // A valid id means that a device was opened despite the unusable name, and the log line below
    // tells that it was the fallback.
    EXPECT_GE(id, 0);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("using the dummy driver") != std::string::npos;
    }));
    AudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
}

// Music went by the name's extension on the mixer: an OGG or WAV named .mp3 was refused.
TEST_F(AudioFixture, MixerTakesMusicByContent)
{
    QX_NEED_TOOL("oggenc");
    QX_NEED_TOOL("lame");
    ASSERT_TRUE(makeToolSounds());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::setDevice(nullptr);
    ccSetClock(nullptr);
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    for (const char* file : {"ogg_named.mp3", "wav_named.mp3", "mp3_named.ogg", "tone.ogg"}) {
        // Cleared for each file, so the check for an empty log below speaks of this file alone.
        log.clear();
        music->playBackgroundMusic(file, true);
        EXPECT_TRUE(music->willPlayBackgroundMusic()) << file;
        EXPECT_TRUE(music->isBackgroundMusicPlaying()) << file;
        EXPECT_TRUE(log.empty()) << file << ": " << (log.empty() ? "" : log[0]);
        // The same file is played as an effect as well, since effects and music are started
        // through different device calls.
        EXPECT_GE(AudioEngine::play2d(file), 0) << file;
    }
    // The previous file is still looping at this point, so the refused request has to end it as
    // well as fail.
    music->playBackgroundMusic("noise.mp3", true);
    EXPECT_FALSE(music->willPlayBackgroundMusic()) << "nothing will play, not even the music before";
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->stopBackgroundMusic(true);
    AudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace

