/*
 * Keeps an ordered list of object pointers and holds one reference per entry, so an object added
 * twice is retained twice. Adding retains before storing, and removing takes the pointer out of
 * the vector before releasing it, because a release may run a destructor that reaches back into
 * the array. The static creators return autoreleased arrays, which a caller must retain to keep.
 * Exchanging and reversing only move pointers and leave the reference counts alone.
 */
#include "base/CCArray.h"

#include <cstdlib>
#include "base/DebugLog.h"

NS_CC_BEGIN

CCArray::~CCArray()
{
    removeAllObjects();
}

CCArray* CCArray::create()
{
    CCArray* a = new CCArray();
    a->autorelease();
    return a;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    CCArray* a = create();
    a->initWithCapacity(capacity);
    return a;
}

CCArray* CCArray::createWithObject(CCObject* object)
{
    CCArray* a = create();
    a->addObject(object);
    return a;
}

CCArray* CCArray::createWithArray(CCArray* other)
{
    CCArray* a = create();
    a->addObjectsFromArray(other);
    return a;
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    // Reserves storage only; count() stays the same.
    m_data.reserve(capacity);
    return true;
}

CCObject* CCArray::objectAtIndex(unsigned int index) const
{
    if (index >= m_data.size()) {
        debugLog("[CCArray] index %u out of range (count %u)", index, count());
        return nullptr;
    }
    return m_data[index];
}

CCObject* CCArray::randomObject() const
{
    // An empty array must leave here, since the modulo below would divide by zero.
    if (m_data.empty()) {
        return nullptr;
    }
    return m_data[static_cast<size_t>(rand()) % m_data.size()];
}

bool CCArray::containsObject(const CCObject* object) const
{
    return indexOfObject(object) != CC_INVALID_INDEX;
}

unsigned int CCArray::indexOfObject(const CCObject* object) const
{
    for (size_t i = 0; i < m_data.size(); ++i) {
        // Matches by address, not by content.
        if (m_data[i] == object) {
            return static_cast<unsigned int>(i);
        }
    }
    return CC_INVALID_INDEX;
}

void CCArray::addObject(CCObject* object)
{
    if (!object) {
        return;
    }
    object->retain();
    m_data.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* other)
{
    // An array added to itself is left unchanged; the loop below would otherwise push into the
    // vector it is walking.
    if (!other || other == this) {
        return;
    }
    m_data.reserve(m_data.size() + other->m_data.size());
    for (CCObject* o : other->m_data) {
        addObject(o);
    }
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    if (!object) {
        return;
    }
    object->retain();
    // An index equal to the size takes the other branch and also appends: with 3 elements, 3 and 7
    // give the same result.
    if (index > m_data.size()) {
        m_data.push_back(object);
    } else {
        m_data.insert(m_data.begin() + index, object);
    }
}

void CCArray::removeObject(CCObject* object)
{
    unsigned int i = indexOfObject(object);
    if (i != CC_INVALID_INDEX) {
        removeObjectAtIndex(i);
    }
}

void CCArray::removeObjectAtIndex(unsigned int index)
{
    if (index >= m_data.size()) {
        return;
    }
    CCObject* o = m_data[index];
    m_data.erase(m_data.begin() + index);
    o->release();
}

void CCArray::removeLastObject()
{
    // Without this check, count() - 1 would wrap round to the largest unsigned value.
    if (!m_data.empty()) {
        removeObjectAtIndex(count() - 1);
    }
}

void CCArray::removeAllObjects()
{
    // After the swap the array is already empty when the first release runs, so anything a
    // destructor adds goes into m_data and not into the vector being walked.
    std::vector<CCObject*> old;
    old.swap(m_data);
    for (CCObject* o : old) {
        o->release();
    }
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object)
{
    if (!object || index >= m_data.size()) {
        return;
    }
    // Retaining first keeps the object alive when it replaces itself and the array holds its only
    // reference.
    object->retain();
    CCObject* old = m_data[index];
    m_data[index] = object;
    old->release();
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    if (index1 < m_data.size() && index2 < m_data.size()) {
        std::swap(m_data[index1], m_data[index2]);
    }
}

void CCArray::reverseObjects()
{
    std::reverse(m_data.begin(), m_data.end());
}

NS_CC_END
