/*
 * Declares a vector-backed set compared by pointer, with linear lookups. Iterators are the
 * vector's own, so adding or removing members during a walk can invalidate them.
 */
#pragma once
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// A small set of objects that retains its members, in insertion order.
class CCSet : public CCObject {
public:
    CCSet() = default;
    ~CCSet() override { removeAllObjects(); }
    static CCSet* create();

    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(CCObject* object) const;
    int count() const { return static_cast<int>(m_objects.size()); }
    // The longest-held member, or null when the set is empty.
    CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

    typedef std::vector<CCObject*>::const_iterator const_iterator;
    const_iterator begin() const { return m_objects.begin(); }
    const_iterator end() const { return m_objects.end(); }

private:
    // Never holds null or duplicates.
    std::vector<CCObject*> m_objects;
};

typedef CCSet::const_iterator CCSetIterator;

NS_CC_END
