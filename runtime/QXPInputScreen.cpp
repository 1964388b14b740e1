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

QXPInputScreen* QXPInputScreen::enclosingScreen(cocos2d::CCNode* node)
{
    for (cocos2d::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (auto* screen = dynamic_cast<QXPInputScreen*>(up)) {
            return screen;
        }
    }
    return nullptr;
}
