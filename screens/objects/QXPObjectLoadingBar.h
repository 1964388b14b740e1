#pragma once
#include "scene/CCNode.h"
#include "screens/QXPUiObject.h"

class QXModelObjectLoadingBar;

// The data loader's progress as a 400 x 4 bar around the node's position, in the parent's
// coordinates. The model is a plain pointer.
class QXPObjectLoadingBar : public cocos2d::CCNode, public QXPUiObject {
public:
    static constexpr float kHalfWidth = 200.0f;
    static constexpr float kHalfHeight = 2.0f;

    static QXPObjectLoadingBar* create(QXModelObjectLoadingBar* model);

    void update(float dt) override;
    void draw() override;
    void visit() override;
    void resetTimer() override { m_time = 0.0f; }
    void setAnimationTrack(int track) override { m_track = track; }

    // The filled width for the loader's current progress.
    static float fillWidth();

private:
    explicit QXPObjectLoadingBar(QXModelObjectLoadingBar* model);

    QXModelObjectLoadingBar* m_model;
    float m_time = 0.0f;
    int m_track = 0;
};
