#pragma once
#include <string>
#include <unordered_map>
#include <vector>
#include "base/CCArray.h"
#include "base/CCString.h"

NS_CC_BEGIN

class CCDictElement {
public:
    CCDictElement(std::string key, CCObject* object) : m_key(std::move(key)), m_object(object) {}
    const char* getStrKey() const { return m_key.c_str(); }
    const std::string& key() const { return m_key; }
    CCObject* getObject() const { return m_object; }

private:
    friend class CCDictionary;
    std::string m_key;
    CCObject* m_object;
};

// String-keyed map that retains its values and keeps keys in insertion order (a parsed plist
// keeps document order).
class CCDictionary : public CCObject {
public:
    CCDictionary() = default;
    ~CCDictionary() override;

    static CCDictionary* create();
    // Shallow copy: the values are shared and retained.
    static CCDictionary* createWithDictionary(CCDictionary* other);
    // Reads a plist XML file whose root is a <dict>. Null when the file is missing, unreadable,
    // malformed, nested too deeply, or has another root.
    static CCDictionary* createWithContentsOfFile(const char* path);
    // The same from text in memory; `origin` names it in log lines.
    static CCDictionary* createWithContentsOfData(const char* data, size_t size, const char* origin);

    unsigned int count() const { return static_cast<unsigned int>(m_elements.size()); }
    // Keys as CCString in insertion order; an empty array, never null.
    CCArray* allKeys() const;

    CCObject* objectForKey(const std::string& key) const;
    // Never null: empty text when the key is absent or its value is not text.
    const CCString* valueForKey(const std::string& key) const;

    // Retains the new value and releases the one it replaces; the key keeps its place.
    void setObject(CCObject* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    CCDictElement* elementAt(unsigned int index) { return &m_elements[index]; }

private:
    std::vector<CCDictElement> m_elements;
    std::unordered_map<std::string, size_t> m_index;
};

// Walks the elements in insertion order; the dictionary must not change during the walk.
#define CCDICT_FOREACH(__dict__, __el__)                                                     \
    for (unsigned int qx_didx_##__LINE__ = 0;                                                 \
         (__dict__) && qx_didx_##__LINE__ < (__dict__)->count() &&                            \
         (((__el__) = (__dict__)->elementAt(qx_didx_##__LINE__)), true);                     \
         ++qx_didx_##__LINE__)

// Deepest container nesting a plist file may have.
constexpr int kPlistMaxDepth = 256;

NS_CC_END
