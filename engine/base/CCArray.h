#pragma once
#include <algorithm>
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// Ordered list that retains its elements.
class CCArray : public CCObject {
public:
    CCArray() = default;
    ~CCArray() override;

    static CCArray* create();
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithObject(CCObject* object);
    // Shallow copy: the new array retains the same elements.
    static CCArray* createWithArray(CCArray* other);

    bool init() { return true; }
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }
    // Null, with a log line, when out of range.
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const { return m_data.empty() ? nullptr : m_data.back(); }
    CCObject* randomObject() const;
    bool containsObject(const CCObject* object) const;
    unsigned int indexOfObject(const CCObject* object) const;

    // Null is ignored.
    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* other);
    // 0 <= index <= count; any other index appends.
    void insertObject(CCObject* object, unsigned int index);
    // Removes the first occurrence; the element is released after it has left the array.
    void removeObject(CCObject* object);
    void removeObjectAtIndex(unsigned int index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned int index, CCObject* object);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void reverseObjects();

    // Stable sort with a strict weak "less" on the elements.
    template <class Less>
    void stableSort(Less less) { std::stable_sort(m_data.begin(), m_data.end(), less); }

    const std::vector<CCObject*>& data() const { return m_data; }

private:
    std::vector<CCObject*> m_data;
};

// Walks the live array; the array must not change during the walk.
#define CCARRAY_FOREACH(__array__, __object__)                                               \
    for (unsigned int qx_idx_##__LINE__ = 0;                                                  \
         (__array__) && qx_idx_##__LINE__ < (__array__)->count() &&                           \
         (((__object__) = (__array__)->objectAtIndex(qx_idx_##__LINE__)), true);             \
         ++qx_idx_##__LINE__)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                       \
    for (unsigned int qx_idx_##__LINE__ = (__array__) ? (__array__)->count() : 0;            \
         qx_idx_##__LINE__ > 0 &&                                                             \
         (((__object__) = (__array__)->objectAtIndex(qx_idx_##__LINE__ - 1)), true);         \
         --qx_idx_##__LINE__)

NS_CC_END
