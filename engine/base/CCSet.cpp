/*
 * Keeps membership unique by scanning the vector for the pointer before adding, and pairs the
 * retain on entry with one release on exit.
 */
#include "base/CCSet.h"

#include <algorithm>

NS_CC_BEGIN

CCSet* CCSet::create()
{
    CCSet* set = new CCSet();
    set->autorelease();
    return set;
}

void CCSet::addObject(CCObject* object)
{
    if (!object || containsObject(object)) {
        return;
    }
    object->retain();
    m_objects.push_back(object);
}

void CCSet::removeObject(CCObject* object)
{
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it != m_objects.end()) {
        m_objects.erase(it);
        // Released after the erase, so a destructor that looks at the set no longer finds the
        // object.
        object->release();
    }
}

void CCSet::removeAllObjects()
{
    std::vector<CCObject*> objects;
    objects.swap(m_objects);
    for (CCObject* o : objects) {
        o->release();
    }
}

bool CCSet::containsObject(CCObject* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

NS_CC_END
