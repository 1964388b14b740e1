/*
 * Stores the values in a vector in insertion order, with a hash index from each key to its slot.
 * The two must stay in step: a change that adds, removes or shifts elements has to update both.
 * The dictionary holds one reference per value and releases it only after the value has left the
 * vector, since a release may run code that calls back into the dictionary.
 */
#include "base/CCDictionary.h"

NS_CC_BEGIN

CCDictionary::~CCDictionary()
{
    removeAllObjects();
}

CCDictionary* CCDictionary::create()
{
    CCDictionary* d = new CCDictionary();
    d->autorelease();
    return d;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* other)
{
    CCDictionary* d = create();
    if (other) {
        for (const CCDictElement& e : other->m_elements) {
            d->setObject(e.m_object, e.m_key);
        }
    }
    return d;
}

CCArray* CCDictionary::allKeys() const
{
    CCArray* keys = CCArray::createWithCapacity(count());
    for (const CCDictElement& e : m_elements) {
        keys->addObject(CCString::create(e.m_key));
    }
    return keys;
}

CCObject* CCDictionary::objectForKey(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : m_elements[it->second].m_object;
}

const CCString* CCDictionary::valueForKey(const std::string& key) const
{
    // Shared, immortal empty text: callers get a const pointer and never own it.
    static const CCString* const empty = new CCString();
    // The cast yields null both for an absent key and for a value that is not text, so both end in
    // the shared empty string.
    const CCString* s = dynamic_cast<const CCString*>(objectForKey(key));
    return s ? s : empty;
}

void CCDictionary::setObject(CCObject* object, const std::string& key)
{
    if (!object) {
        return;
    }
    // Retained before the old value is released, so setting the same object again under its key
    // cannot destroy it.
    object->retain();
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        CCObject* old = m_elements[it->second].m_object;
        m_elements[it->second].m_object = object;
        old->release();
        return;
    }
    // The new slot number is the size before the append, so this line must come before
    // emplace_back.
    m_index.emplace(key, m_elements.size());
    m_elements.emplace_back(key, object);
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        return;
    }
    size_t at = it->second;
    CCObject* old = m_elements[at].m_object;
    m_elements.erase(m_elements.begin() + static_cast<long>(at));
    m_index.erase(it);
    // The erase moved later elements down by one: removing slot 1 of 4 turns slots 2 and 3 into 1
    // and 2. Removal therefore takes time proportional to the count.
    for (auto& entry : m_index) {
        if (entry.second > at) {
            --entry.second;
        }
    }
    old->release();
}

void CCDictionary::removeAllObjects()
{
    // Both containers are emptied before the first release, so a destructor that looks here finds
    // a consistent, empty dictionary.
    std::vector<CCDictElement> old;
    old.swap(m_elements);
    m_index.clear();
    for (CCDictElement& e : old) {
        e.m_object->release();
    }
}

NS_CC_END
