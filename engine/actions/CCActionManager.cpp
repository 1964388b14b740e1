/*
 * Keeps a list of targets with their running actions and steps the actions of unpaused targets on
 * each update. While update walks the lists, removal just empties a slot or flags an entry, and
 * purge() compacts them afterwards; outside update, a removal purges at once. The manager holds
 * one reference per action and one per target entry. An entry disappears when its last action is
 * gone, and its pause state goes with it.
 */
#include "actions/CCActionManager.h"

#include <algorithm>
#include "actions/CCAction.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

CCActionManager::~CCActionManager()
{
    removeAllActions();
    m_updating = false;
    purge();
}

// Skips removed entries, so a target cleared during update gets a fresh entry if an action is
// added to it before the purge. The pointer is valid until m_targets next changes.
CCActionManager::Entry* CCActionManager::find(CCObject* target)
{
    for (Entry& e : m_targets) {
        if (e.target == target && !e.removed) {
            return &e;
        }
    }
    return nullptr;
}

// `paused` counts only when the target has no entry yet; an existing entry keeps its own state.
// Adding an action the target already has does nothing, so it is not restarted.
void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    if (!action || !target) {
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        target->retain();
        m_targets.push_back(Entry{target, {}, paused, false});
        entry = &m_targets.back();
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions()
{
    for (size_t i = 0; i < m_targets.size(); ++i) {
        removeAllActionsFromTarget(m_targets[i].target);
    }
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target)
{
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (CCAction*& a : entry->actions) {
        if (a) {
            CCAction* action = a;
            // The slot is emptied before the release, so code reached from the action's destructor
            // no longer finds it. stop() is not called on this path.
            a = nullptr;
            action->release();
        }
    }
    entry->removed = true;
    m_dirty = true;
    if (!m_updating) {
        purge();
    }
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) {
        return;
    }
    for (Entry& e : m_targets) {
        for (CCAction*& a : e.actions) {
            if (a == action) {
                a = nullptr;
                m_dirty = true;
                action->release();
                if (!m_updating) {
                    purge();
                }
                // Must leave both loops now: purge() may have erased the entry they are walking.
                return;
            }
        }
    }
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* target)
{
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (CCAction* a : entry->actions) {
        if (a && a->getTag() == static_cast<int>(tag)) {
            // Takes out the first match and returns, since removeAction may purge the list being
            // walked.
            removeAction(a);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* target)
{
    Entry* entry = find(target);
    if (!entry) {
        return nullptr;
    }
    for (CCAction* a : entry->actions) {
        if (a && a->getTag() == static_cast<int>(tag)) {
            return a;
        }
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* target)
{
    Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<unsigned int>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](CCAction* a) { return a != nullptr; }));
}

// Has no effect on a target without actions, and is not remembered for actions added later.
void CCActionManager::pauseTarget(CCObject* target)
{
    if (Entry* e = find(target)) {
        e->paused = true;
    }
}

void CCActionManager::resumeTarget(CCObject* target)
{
    if (Entry* e = find(target)) {
        e->paused = false;
    }
}

bool CCActionManager::isTargetPaused(CCObject* target)
{
    Entry* e = find(target);
    return e && e->paused;
}

void CCActionManager::update(float dt)
{
    m_updating = true;
    // By index: actions added during the step append and run from the next frame on.
    const size_t targetCount = m_targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        if (m_targets[i].paused || m_targets[i].removed) {
            continue;
        }
        // Fixed when this target's turn comes, so an action it gains during its own steps waits
        // for the next update.
        const size_t actionCount = m_targets[i].actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            Entry& e = m_targets[i];
            if (e.removed || e.paused) {
                break;
            }
            CCAction* action = e.actions[j];
            if (!action) {
                continue;
            }
            // Keeps the action alive through its own step, which may drop the manager's reference.
            action->retain();
            action->step(dt);
            // The step may have removed the action or every action of the target.
            Entry& after = m_targets[i];
            // The entry is looked up again because the step may have grown m_targets and moved it.
            // An emptied slot means the manager's reference was already released.
            if (!after.removed && j < after.actions.size() && after.actions[j] == action && action->isDone()) {
                action->stop();
                // stop() may itself remove the action; testing the slot again prevents a second
                // release.
                if (after.actions[j] == action) {
                    after.actions[j] = nullptr;
                    m_dirty = true;
                    action->release();
                }
            }
            action->release();
        }
    }
    m_updating = false;
    purge();
}

void CCActionManager::purge()
{
    if (!m_dirty) {
        return;
    }
    m_dirty = false;
    std::vector<CCObject*> released;
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        auto& actions = it->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (it->removed || actions.empty()) {
            released.push_back(it->target);
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
    // Targets are released last, because a destructor may call back into the manager and must find
    // m_targets already compacted.
    for (CCObject* o : released) {
        o->release();
    }
}

NS_CC_END
