#pragma once
#include "input/CCKeypadDispatcher.h"

// The one keypad delegate of the input side, for the whole process: it forwards the keypad's
// back, key down and key up to the running screen, and turns key-up codes into the back key
// and the confirm and direction codes of the shared input controller. A running screen that
// takes the keypad itself (a gameplay scene) is skipped, so no event is handled twice.
// Controllers never register with the dispatcher; only this does, once per director.
class QXPKeypadForwarder : public cocos2d::CCKeypadDelegate {
public:
    static QXPKeypadForwarder* sharedForwarder();
    // Joins the director's keypad dispatcher unless it already has.
    static void install();
    static bool isInstalled();

    void keyBackClicked() override;
    void onKeyDown(int key) override;
    void onKeyUp(int key) override;

private:
    QXPKeypadForwarder() = default;
};
