#pragma once
// The whole player on a game folder in one process without a window: the process entry's start
// (general settings, store, application delegate, world registration) on a headless view with
// the null renderer and silent audio, a fixed frame clock, and the player's own routes through
// the screens (pressing the buttons of the data). The memory loops drive it; so can any test that
// needs the real screens, scene and store together.
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QX_LIVE_BYTES_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_LIVE_BYTES_FROM_ASAN 1
#endif
#endif
#ifdef QX_LIVE_BYTES_FROM_ASAN
// The sanitizer runtime's count of bytes allocated and not yet freed (GCC ships no header
// for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/QXPAppDelegate.h"
#include "audio/AudioEngine.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "base/DebugLog.h"
#include "cocos2d.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelController.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/flow/QXModelScreen.h"
#include "platform/CCUserDefault.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenServices.h"
#include "screens/QXPSwitchStates.h"
#include "screens/QXPUiObject.h"
#include "screens/QXPUiObjectFactory.h"
#include "world/QXWorldObjects.h"

// Bytes the program holds on the heap now: the sanitizer allocator's count in a sanitizer
// build (its mallinfo is empty), else glibc's in-use bytes of the arena and of mmapped blocks.
inline size_t qxLiveHeapBytes()
{
#ifdef QX_LIVE_BYTES_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class HeadlessPlayer {
public:
    // The game folder holds data/; the store goes into `storeDir`.
    HeadlessPlayer(std::string gameDir, std::string storeDir)
        : m_gameDir(std::move(gameDir)), m_storeDir(std::move(storeDir))
    {
    }
    ~HeadlessPlayer() { stop(); }

    // What the process entry does, then frames until the first screen after loading runs.
    bool start(int frameLimit = 2000)
    {
        cocos2d::ccResetEngine();
        cocos2d::ccSetClock(&m_clock);
        setDebugLogSink([this](const char* line) {
            ++m_lines;
            if (m_echo)
                std::fprintf(stderr, "%s\n", line);
            if (m_watch && m_watched.empty() && std::string(line).find(m_watch) != std::string::npos)
                m_watched = line;
        });
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(m_gameDir);
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_storeDir);
        cocos2d::experimental::AudioEngine::setDevice(new cocos2d::CCSilentAudioDevice());
        cocos2d::CCEGLView::createHeadless(1152, 648);
        QXModelController* models = QXModelController::sharedInstance();
        models->clean();
        models->loadData("data/QXModelGeneralSettings.0.attributes.xml", 0);
        if (!models->firstModelOfClass("QXModelGeneralSettings"))
            return false;
        QXPSettingsController::sharedInstance()->load();
        m_app = new QXPAppDelegate();
        QXPAppDelegate::setPlatformServicesStarter([]() {});
        qxRegisterWorldObjects();
        if (!m_app->applicationDidFinishLaunching())
            return false;
        m_started = true;
        for (int i = 0; i < frameLimit; ++i) {
            frame();
            if (m_app->isLoadFinished() && running() && running()->model() &&
                running()->model()->key() != kQXPScreenStart)
                return true;
        }
        return false;
    }

    // The end of the process: the scenes first, then the models they point at.
    void stop()
    {
        if (!m_started)
            return;
        m_started = false;
        cocos2d::CCDirector::sharedDirector()->end();
        frame();
        QXPScreenFlow::purgeSharedScreenFlow();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        delete m_app;
        m_app = nullptr;
        QXPAppDelegate::setPlatformServicesStarter(nullptr);
        QXPInputController::purgeSharedInstance();
        QXPSettingsController::purgeSharedInstance();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        QXPGameplayValues::destroyInstance();
        clearScoreRecords();
        clearCheckpointRecords();
        QXLockMap::shared().clear();
        QXPSwitchStates::clear();
        QXPScreenServices::shared() = QXPScreenServices();
        cocos2d::ccResetEngine();
        QXModelController::sharedInstance()->clean();
        QXPUiObjectFactory::clear();
        QXPObjectFactory::clear();
        QXPScreenFlow::setGameplaySceneBuilder(nullptr);
        cocos2d::experimental::AudioEngine::setDevice(nullptr);
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot("");
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath("");
        cocos2d::ccSetClock(nullptr);
        setDebugLogSink(nullptr);
    }

    void frame() { cocos2d::CCDirector::sharedDirector()->stepFrame(1.0f / 60.0f); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    static QXPScreen* running() { return QXPScreen::runningScreen(); }
    static QXPScreen* topMost() { return QXPScreen::topMostScreen(); }
    static QXPScreenFlow* flow() { return QXPScreenFlow::sharedScreenFlow(); }
    // The key of the top-most screen's model, or empty text.
    static std::string topKey()
    {
        QXPScreen* screen = topMost();
        return screen && screen->model() ? screen->model()->key() : std::string();
    }

    // Presses and releases the top-most screen's button of that "Name" as a click does; false
    // when that screen has none.
    static bool press(const std::string& name)
    {
        QXPScreen* screen = topMost();
        if (!screen)
            return false;
        for (QXPUiButton* button : screen->buttons()) {
            QXModelObjectButton* model = button->buttonModel();
            if (model && model->name() == name) {
                cocos2d::CCMenuItem* item = button->menuItem();
                item->selected();
                item->unselected();
                item->activate();
                return true;
            }
        }
        return false;
    }

    // Frames until the top-most screen is the screen of that key; false after `limit` frames.
    bool waitForTop(const std::string& key, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (topKey() == key && !topMost()->hasPendingClose())
                return true;
            frame();
        }
        return false;
    }

    // Frames until a logged line holds `part` (from now on); false after `limit` frames.
    bool waitForLog(const char* part, int limit = 600)
    {
        m_watch = part;
        m_watched.clear();
        bool seen = false;
        for (int i = 0; i < limit && !seen; ++i) {
            frame();
            seen = !m_watched.empty();
        }
        m_watch = nullptr;
        return seen;
    }

    // A press, then frames until the screen of `key` is on top.
    bool pressAndWait(const std::string& name, const std::string& key, int limit = 600)
    {
        return press(name) && waitForTop(key, limit);
    }

    QXPAppDelegate* app() const { return m_app; }
    // Copies every log line to standard error (looking into a failing loop).
    void setEcho(bool on) { m_echo = on; }
    long loggedLines() const { return m_lines; }

private:
    std::string m_gameDir;
    std::string m_storeDir;
    cocos2d::CCFakeClock m_clock;
    QXPAppDelegate* m_app = nullptr;
    bool m_started = false;
    long m_lines = 0;
    bool m_echo = false;
    const char* m_watch = nullptr;
    std::string m_watched;
};
