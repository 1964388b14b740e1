#pragma once
#include <functional>
#include <string>
#include "director/CCApplication.h"

// The engine's application object: the game's launch, its deferred loading and its trips to the
// background. One instance lives for the whole process; the process entry makes it before the
// loop runs. Launch shows the loading screen; the loading screen then calls `loadGame` once per
// drawn frame, and each call loads at most one data file. After the last file `loadGame` sets up
// what needs the whole data and replaces the loading screen with the game's first scene.
class QXPAppDelegate : public cocos2d::CCApplication, public cocos2d::CCApplicationProtocol {
public:
    QXPAppDelegate();
    ~QXPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // One step of the deferred loading; nothing once the load has finished, whatever the first
    // scene turned out to be (a finished load is never started over under a live screen).
    void loadGame();
    bool isLoadFinished() const { return m_loadFinished; }

    // The folder the data is loaded from ("data").
    void setDataFolder(const std::string& folder) { m_dataFolder = folder; }
    const std::string& dataFolder() const { return m_dataFolder; }

    // Replaces what starts the platform services and the ad networks once loading has ended
    // (tests); null restores QXPlatformServices and QXAdController::initAdNetworks.
    static void setPlatformServicesStarter(std::function<void()> start);

private:
    // The first real scene after loading: the checkpoint's scene, else the start node's "Load"
    // link to a scene, else to a UI screen.
    void openFirstScene();
    void startPlatformServices();
    void addAtlasesToFrameCache();

    std::string m_dataFolder = "data";
    bool m_loadFinished = false;
};
