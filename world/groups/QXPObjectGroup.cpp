/*
 * Sorts the members of one object group by depth. Each update runs the base step, gathers the
 * field's children that belong to the group, orders them with compareObjects and hands out
 * consecutive z orders. The game field node has to be set first; until then nothing is sorted.
 */
#include "world/groups/QXPObjectGroup.h"

#include <algorithm>
#include <vector>

#include "model/catalog/QXModelObjectUi.h"

using namespace cocos2d;

QXPObjectGroup::QXPObjectGroup(QXModelObjectGroup* model) : m_model(model)
{
    setTypeFlags(kObjectKindGroup);
}

QXPObjectGroup* QXPObjectGroup::create(QXModelObjectGroup* model)
{
    auto* group = new QXPObjectGroup(model);
    group->init();
    group->autorelease();
    return group;
}

QXModelObject* QXPObjectGroup::model()
{
    return m_model;
}

// Equal coordinates give false both ways, which std::sort needs from its comparison. For example,
// with ascending order along y, objects at 100 and 40 sort with 100 first, so the one at 40 gets
// the higher z order and is drawn in front.
bool QXPObjectGroup::compareObjects(const CCNode* a, const CCNode* b) const
{
    const bool alongY = m_model && m_model->sortDirection() == "gAxisY";
    const float ca = alongY ? a->getPosition().y : a->getPosition().x;
    const float cb = alongY ? b->getPosition().y : b->getPosition().x;
    // Ascending: the greatest coordinate is drawn behind the others.
    if (m_model && m_model->sortOrder() == "gSortAsc") {
        return ca > cb;
    }
    return ca < cb;
}

void QXPObjectGroup::update(float dt)
{
    QXPObject::update(dt);
    if (!m_model || m_model->children()->count() == 0 || !m_model->autoDepthSorting()) {
        return;
    }
    CCNode* field = gameFieldNode();
    if (!field) {
        return;
    }
    // Collected first and reordered after: setting z orders only marks the field for sorting
    // at its next visit, so the children array stays as it is while it is walked here.
    std::vector<QXPObject*> members;
    int lowest = kHighestFirstZOrder;
    CCArray* children = field->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* object = dynamic_cast<QXPObject*>(static_cast<CCNode*>(children->objectAtIndex(i)));
        if (!object || object == this) {
            continue;
        }
        const bool member = object->model() && m_model->containsObject(object->model());
        // The flags must match exactly, so a character carrying any further flag counts only by
        // its model.
        const bool character = object->typeFlags() == kObjectKindCharacter && m_model->containsCharacter();
        if (member || character) {
            members.push_back(object);
            lowest = std::min(lowest, object->getZOrder());
        }
    }
    std::sort(members.begin(), members.end(),
              [this](const QXPObject* a, const QXPObject* b) { return compareObjects(a, b); });
    // Members with z orders 5, 3 and 9 get 3, 4 and 5, in sorted order.
    for (size_t i = 0; i < members.size(); ++i) {
        field->reorderChild(members[i], lowest + static_cast<int>(i));
    }
}
