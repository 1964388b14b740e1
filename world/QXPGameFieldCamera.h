#pragma once
#include "runtime/QXPGameFieldNode.h"
#include "scene/CCNode.h"

class QXModelScreenScene;
class QXPGameplayValues;

// The game-field node of a gameplay scene: every runtime object of the level is its child,
// and moving it scrolls the world. Each update it scrolls along the game direction at the game
// speed, then keeps the focus point (the characters' centre) inside the screen model's object
// frame with one rule per edge: block the characters, defeat them, or follow them.
// The screen model is not owned (the scene keeps it).
class QXPGameFieldCamera : public cocos2d::CCNode, public QXPGameFieldNode {
public:
    // Edge states of the object frame.
    static constexpr int kEdgeBlock = 1;
    static constexpr int kEdgeDeadly = 2;

    static QXPGameFieldCamera* create();

    void setScreenModel(QXModelScreenScene* model);
    QXModelScreenScene* screenModel() const { return m_screenModel; }
    // The object frame in window pixels; frame delta and focus back to (0, 0).
    void refreshBounds();
    // (0, 0) is ignored: it is the characters' centre when no character is known.
    void setFocusPoint(const cocos2d::CCPoint& point);
    const cocos2d::CCPoint& focusPoint() const { return m_focus; }
    // Position before the last update minus the position after it.
    const cocos2d::CCPoint& frameDelta() const { return m_frameDelta; }
    const cocos2d::CCRect& screenRect() const { return m_screenRect; }
    float followFactor() const { return m_followFactor; }
    void setFollowFactor(float factor) { m_followFactor = factor; }
    static cocos2d::CCPoint clampToRect(const cocos2d::CCPoint& point, const cocos2d::CCRect& rect);

    // Once per frame from the scene, with 1/60.
    void update(float dt) override;

private:
    QXPGameFieldCamera();

    cocos2d::CCPoint m_focus;
    cocos2d::CCRect m_screenRect;
    cocos2d::CCPoint m_frameDelta;
    QXModelScreenScene* m_screenModel = nullptr;
    QXPGameplayValues* m_values = nullptr;
    float m_followFactor = 1.0f;
};
