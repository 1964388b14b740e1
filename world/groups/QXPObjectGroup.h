#pragma once
#include "runtime/QXPObject.h"

class QXModelObjectGroup;

// The runtime node of a placed object group: every gameplay step it gives the group's member
// objects on the game field (and the characters, when the group lists a character) z orders
// by their position along the sort axis, so a top-down or side view draws the nearer ones in
// front. Its type flags are kObjectKindGroup.
//
// Ownership: `create` hands the group over autoreleased. The group model is a plain pointer
// (the level section keeps it alive); the members are the game field's children, not the
// group's.
class QXPObjectGroup : public QXPObject {
public:
    // z orders given start at the lowest z order among the sorted objects, at most this.
    static constexpr int kHighestFirstZOrder = 10000;

    static QXPObjectGroup* create(QXModelObjectGroup* model);

    // The depth sort; nothing without a model, without members, or with "Auto Depth Sorting"
    // off.
    void update(float dt) override;
    QXModelObject* model() override;

    // True when a is to be drawn before (behind) b.
    bool compareObjects(const cocos2d::CCNode* a, const cocos2d::CCNode* b) const;

    QXModelObjectGroup* groupModel() const { return m_model; }

private:
    explicit QXPObjectGroup(QXModelObjectGroup* model);

    QXModelObjectGroup* m_model;
};
