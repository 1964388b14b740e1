#pragma once
#include "scene/CCNode.h"

class QXModelObjectEventObserver;

// An invisible UI object that checks one condition of the running game every frame (game over,
// a score limit, the world's last section reached, the screen shown often enough) and, when it
// holds, follows the screen-flow link named like its model, as a screen-flow button does. The
// model is a plain pointer (the screen model keeps it alive).
class QXPObjectEventObserver : public cocos2d::CCNode {
public:
    static QXPObjectEventObserver* create(QXModelObjectEventObserver* model);

    virtual void setModel(QXModelObjectEventObserver* model) { m_model = model; }
    void update(float dt) override;

    bool armed() const { return m_armed; }

private:
    QXPObjectEventObserver() = default;
    void fire(bool keepScore, const char* logLine);
    bool checkpointIsLastSection() const;

    QXModelObjectEventObserver* m_model = nullptr;
    bool m_armed = true;
};
