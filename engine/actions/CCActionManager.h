#pragma once
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

class CCAction;
class CCNode;

// Runs actions on their targets, once per frame with the frame dt, before the other updates.
// Retains its actions and targets; an action that stops mid-step, or whose target stops all
// its actions from inside a step, is removed safely after the step.
class CCActionManager : public CCObject {
public:
    CCActionManager() = default;
    ~CCActionManager() override;

    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* target);
    void removeAction(CCAction* action);
    void removeActionByTag(unsigned int tag, CCObject* target);
    CCAction* getActionByTag(unsigned int tag, CCObject* target);
    unsigned int numberOfRunningActionsInTarget(CCObject* target);
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target);

    void update(float dt) override;

private:
    struct Entry {
        CCObject* target;
        std::vector<CCAction*> actions; // null slots are removed actions
        bool paused;
        bool removed;
    };
    Entry* find(CCObject* target);
    void purge();

    std::vector<Entry> m_targets;
    bool m_updating = false;
    bool m_dirty = false;
};

NS_CC_END
