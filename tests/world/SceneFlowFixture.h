#pragma once
// A real gameplay scene under the real navigator and director: a menu, the world scene "World"
// with its overlay "HUD", and whatever screens a test links around them (the screens' graph
// helpers). Sounds are small WAV files in the test folder, heard through the silent device.
#include "../screens/screens_fixture.h"

#include <cstdint>
#include <fstream>

#include "audio/silent/CCSilentAudioDevice.h"
#include "model/resources/QXModelSound.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "world/QXPScreenScene.h"

namespace qxflow {

class SceneFlowTest : public qxscreens::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.string());
        std::filesystem::create_directories(m_dir / "data" / "sounds");
        QXPGameplayValues::destroyInstance();
        QXPScreenFlow::setGameplaySceneBuilder(&QXPScreenScene::scene);

        menu = uiScreen("Menu");
        menuNode = node("QXNodeUI", menu);
        startGraph(menuNode);
        world = sceneScreen("World");
        worldNode = node("QXNodeScene", world);
        hud = uiScreen("HUD");
        hudNode = node("QXNodeUI", hud);
        link(worldNode, "UI", hudNode);
        link(menuNode, "Play", worldNode);
    }

    void TearDown() override
    {
        // The scenes go first, while the models, the navigator and the controller they reach
        // for still exist.
        cocos2d::ccResetEngine();
        QXPInputController::purgeSharedInstance();
        QXPObjectFactory::clear();
        QXPGameplayValues::destroyInstance();
        ScreensTest::TearDown();
    }

    // The world scene as the menu's Play opens it, running one frame.
    QXPScreenScene* openWorld()
    {
        flow()->setScene("World");
        runCurrent();
        return runningScene();
    }
    // The menu, as a quit from the world opens it.
    void openMenu()
    {
        flow()->navigate("", "Menu", false);
        runCurrent();
    }
    static QXPScreenScene* runningScene() { return dynamic_cast<QXPScreenScene*>(running()); }

    // A sound model with a short WAV file of its own.
    QXModelSound* sound()
    {
        auto* made = static_cast<QXModelSound*>(controller()->createModel("QXModelSound"));
        made->setFileFormat("wav");
        writeWav(m_dir / made->filePath());
        return made;
    }
    static cocos2d::CCSilentAudioDevice* audio()
    {
        return static_cast<cocos2d::CCSilentAudioDevice*>(cocos2d::experimental::AudioEngine::device());
    }
    // The file of the background music that plays now, "" for none.
    static std::string musicHeard()
    {
        cocos2d::CCSilentAudioDevice* device = audio();
        return device && device->isMusicPlaying() ? device->musicPath() : std::string();
    }
    std::string fileOf(QXModelSound* sound) const { return (m_dir / sound->filePath()).string(); }

    int countLogged(const std::string& part) const
    {
        int n = 0;
        for (const std::string& line : log)
            n += line.find(part) != std::string::npos;
        return n;
    }

    QXModelScreen* menu = nullptr;
    QXModelScreenScene* world = nullptr;
    QXModelScreen* hud = nullptr;
    QXNode* menuNode = nullptr;
    QXNode* worldNode = nullptr;
    QXNode* hudNode = nullptr;

private:
    // Mono 16-bit PCM, 0.1 s: enough for the device to take it as music.
    static void writeWav(const std::filesystem::path& path)
    {
        const uint32_t rate = 8000;
        const uint32_t bytes = rate / 10 * 2;
        std::ofstream out(path, std::ios::binary);
        auto put32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto put16 = [&out](uint16_t v) {
            out.put(static_cast<char>(v & 0xFF));
            out.put(static_cast<char>(v >> 8));
        };
        out.write("RIFF", 4);
        put32(36 + bytes);
        out.write("WAVEfmt ", 8);
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        out.write("data", 4);
        put32(bytes);
        for (uint32_t i = 0; i < bytes / 2; ++i)
            put16(static_cast<uint16_t>((i / 20) % 2 ? 800 : -800));
    }
};

}  // namespace qxflow
