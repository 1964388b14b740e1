#pragma once

namespace cocos2d {
class CCObject;
class CCScene;
}

class QXPScreen;

// What the screens need of a running gameplay scene. The world's scene class derives from
// QXPScreen and from this interface; the screens find it as the child with tag 0 of the engine
// scene the navigator built, or as a screen's parent.
class QXPGameplayScene {
public:
    virtual ~QXPGameplayScene() = default;

    // Opens the scene's pause UI; the button that asked, or null.
    virtual void pauseGame(cocos2d::CCObject* button) = 0;
    virtual bool isPaused() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Starts the level again; `fromButton` is false when a flow button reopens the scene.
    virtual void restartGame(bool fromButton) = 0;
    virtual void setGameOver(bool gameOver) = 0;
    // No character is left and no life remains (the event observers' game over).
    virtual bool isGameOver() const = 0;
    // Back from the overlay UI (resume, or the navigator's previous UI over the scene).
    virtual void goBack() = 0;
    // The overlay closed: the game goes on.
    virtual void resume() = 0;
    // The navigator's UI entry changed while the scene keeps running: rebuild the overlay.
    virtual void refreshUi() = 0;
    // The UI screen the scene shows over itself, or null.
    virtual QXPScreen* uiScreen() const = 0;
};

// Builds the engine scene of the navigator's current gameplay scene key, with the gameplay
// scene as its child with tag 0; null when it cannot. The world registers it at start
// (QXPScreenFlow::setGameplaySceneBuilder). The result is autoreleased.
using QXPGameplaySceneBuilder = cocos2d::CCScene* (*)();
