#pragma once
#include <functional>
#include <OIS.h>
#include "base/CCObject.h"

class QXPInputController;
namespace cocos2d {
class CCNode;
}

// Where the device events go, filled by the process entry from the screens and the world.
struct QXPInputRoutes {
    // The top-most screen, whose key-bound buttons take keys first; null for none.
    std::function<cocos2d::CCNode*()> topMostScreen;
    // The input controller of the running gameplay scene; null while only UI screens run.
    std::function<QXPInputController*()> sceneController;
};

// The one listener of the keyboard and the gamepad (fed by the OIS bridge, in OIS key codes).
// A key becomes the data's key code (the key-code table), then goes to the top-most screen's
// buttons bound to it, else to the ten key bindings, as actions of the shared input
// controller, with the key bindings of the general settings read at each key (loading may
// replace the model). Gamepad events go only to the running gameplay scene's controller; on UI
// screens they are logged and dropped.
class EventHandler : public OIS::KeyListener, public OIS::JoyStickListener {
public:
    explicit EventHandler(QXPInputRoutes routes);

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;

private:
    cocos2d::CCNode* topMostScreen() const;
    QXPInputController* sceneController() const;

    QXPInputRoutes m_routes;
};

// Polls the devices once per frame on the engine's scheduler; every key and gamepad callback
// runs inside its update.
class CaptureObject : public cocos2d::CCObject {
public:
    // A new capture object scheduled every frame on the director's scheduler (priority 0); the
    // caller holds its one reference.
    static CaptureObject* schedule();
    // Unschedules it, then releases the caller's reference: the scheduler never keeps a
    // reference to an object that is gone.
    static void unscheduleAndRelease(CaptureObject* capture);

    void update(float dt) override;
};
