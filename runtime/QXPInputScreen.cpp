/*
 * Finds screens without knowing their class: the running one through an installed callback, asked
 * afresh on each call, and a node's own by climbing its parents, starting above the node itself.
 */
#include "runtime/QXPInputScreen.h"

#include "scene/CCNode.h"

namespace {
QXPInputScreen::RunningScreenSource g_runningScreen = nullptr;
}

void QXPInputScreen::setRunningScreenSource(RunningScreenSource source)
{
    g_runningScreen = source;
}

QXPInputScreen* QXPInputScreen::runningScreen()
{
    return g_runningScreen ? g_runningScreen() : nullptr;
}

cocos2d::CCNode* QXPInputScreen::enclosingScreen(cocos2d::CCNode* node)
{
    for (cocos2d::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (dynamic_cast<QXPInputScreen*>(up)) {
            return up;
        }
    }
    return nullptr;
}
