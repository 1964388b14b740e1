// The keyboard side of the input controller: buttons bound to a key, the ten key bindings of
// the general settings and the keypad's confirm and direction codes.
#include <algorithm>
#include <map>
#include <vector>
#include "base/DebugLog.h"
#include "director/CCEngineReset.h"
#include "menu/CCMenuItem.h"
#include "model/QXModelGeneralSettings.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPInputScreen.h"

USING_NS_CC;

namespace {

// Key code (the data's Qt numbering) -> buttons bound to it, not retained: a button removes
// itself before it goes.
std::map<int, std::vector<CCMenuItem*>>& keyButtons()
{
    static std::map<int, std::vector<CCMenuItem*>> registry;
    return registry;
}

const bool g_resetHook = [] {
    ccAddResetHook([] { keyButtons().clear(); });
    return true;
}();

// The actions of the ten bindings, in the order QXModelGeneralSettings::keyBinding numbers
// them: Move Up, Move Down, Move Left, Move Right, Motor CW, Motor CCW, Rotate Left,
// Rotate Right, Shoot, Jump. The first equal binding wins.
const int kBindingActions[QXModelGeneralSettings::kKeyBindingCount] = {
    kActionMoveUp, kActionMoveDown, kActionMoveLeft, kActionMoveRight, kActionMotorCW,
    kActionMotorCCW, kActionRotateLeft, kActionRotateRight, kActionShoot, kActionJump,
};

bool isRegistered(int key, CCMenuItem* button)
{
    auto it = keyButtons().find(key);
    return it != keyButtons().end() && std::find(it->second.begin(), it->second.end(), button) != it->second.end();
}

// Walks a retained copy: activating one button may navigate and destroy others, which then
// leave the registry and are skipped.
template <class Effect>
bool forScreenButtons(int key, cocos2d::CCNode* screen, Effect effect)
{
    auto it = keyButtons().find(key);
    if (it == keyButtons().end() || it->second.empty()) {
        return false;
    }
    const std::vector<CCMenuItem*> buttons = it->second;
    for (CCMenuItem* button : buttons) {
        button->retain();
    }
    bool matched = false;
    for (CCMenuItem* button : buttons) {
        if (isRegistered(key, button) && QXPInputScreen::enclosingScreen(button) == screen) {
            matched = true;
            effect(button);
        }
    }
    for (CCMenuItem* button : buttons) {
        button->release();
    }
    return matched;
}

} // namespace

void QXPInputController::registerKeyButton(int key, CCMenuItem* button)
{
    if (button) {
        keyButtons()[key].push_back(button);
    }
}

void QXPInputController::unregisterKeyButton(int key, CCMenuItem* button)
{
    auto it = keyButtons().find(key);
    if (it == keyButtons().end()) {
        return;
    }
    it->second.erase(std::remove(it->second.begin(), it->second.end(), button), it->second.end());
    if (it->second.empty()) {
        keyButtons().erase(it);
    }
}

bool QXPInputController::pressKeyButtons(int key, cocos2d::CCNode* screen)
{
    return forScreenButtons(key, screen, [](CCMenuItem* button) { button->selected(); });
}

bool QXPInputController::releaseKeyButtons(int key, cocos2d::CCNode* screen)
{
    return forScreenButtons(key, screen, [](CCMenuItem* button) {
        button->unselected();
        button->activate();
    });
}

int QXPInputController::actionForKey(const QXModelGeneralSettings* settings, int key)
{
    if (!settings) {
        return 0;
    }
    for (int i = 0; i < QXModelGeneralSettings::kKeyBindingCount; ++i) {
        if (settings->keyBinding(i) == key) {
            return kBindingActions[i];
        }
    }
    return 0;
}

void QXPInputController::keyPressed(int key, cocos2d::CCNode* topMostScreen, const QXModelGeneralSettings* settings)
{
    // A button may open a scene whose controller takes the slot: stay alive until done.
    retain();
    if (!pressKeyButtons(key, topMostScreen)) {
        if (const int action = actionForKey(settings, key)) {
            actionPressed(action, nullptr);
        }
    }
    release();
}

void QXPInputController::keyReleased(int key, cocos2d::CCNode* topMostScreen, const QXModelGeneralSettings* settings)
{
    // A button may open a scene whose controller takes the slot: stay alive until done.
    retain();
    if (!releaseKeyButtons(key, topMostScreen)) {
        if (const int action = actionForKey(settings, key)) {
            actionReleased(action, nullptr);
        }
    }
    release();
}

void QXPInputController::keypadKeyPressed(int code)
{
    debugLog("[QXPInputController] - keyPressed: %d", code);
    QXPInputScreen* screen = QXPInputScreen::runningScreen();
    if (!screen) {
        return;
    }
    if (code == 11) {
        screen->activateHighlightedButton();
    } else if (code >= 12 && code <= 15) {
        screen->moveHighlight(code);
    }
}
