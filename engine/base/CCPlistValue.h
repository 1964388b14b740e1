#pragma once
#include <cstddef>
#include <string>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

class CCDictionary;

// One value of a parsed document (CCPlistDocument), as the document's index keeps it: a
// dictionary member with its key, or an array element. Texts point into the document's buffer.
struct CCPlistNode {
    const char* key = "";  // a dictionary member's key; "" for array elements and the root
    const char* text = ""; // a text value's text ("1" and "0" for <true/> and <false/>)
    unsigned int keyLength = 0;
    unsigned int next = 0;       // index of the next member of the same container; 0 for none
    unsigned int firstChild = 0; // containers: index of the first member; 0 for none
    unsigned char kind = 0;      // a CCPlistValue::Kind
};

// A read-only view of one plist value, either inside a parsed document (CCPlistDocument) or
// inside a CCDictionary / CCArray / CCString tree. Both give the same answers for the same
// bytes: a dictionary holds the key-value pairs of its <key> elements (a key without a value and
// a value without a key drop out, a repeated key answers with its last value), an array holds
// its value elements, and <true/> and <false/> read as the texts "1" and "0".
// Small and copyable; valid while the document or tree it looks into lives.
class CCPlistValue {
public:
    enum class Kind : unsigned char { None, Text, Dict, Array };

    CCPlistValue() = default;
    // A view of a tree value; none for null and for objects of other classes.
    explicit CCPlistValue(const CCObject* object);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDict() const { return m_kind == Kind::Dict; }
    bool isArray() const { return m_kind == Kind::Array; }
    explicit operator bool() const { return m_kind != Kind::None; }

    // The text of a text value; "" (never null) for every other kind.
    const char* text() const
    {
        if (m_kind != Kind::Text) {
            return "";
        }
        return m_tree ? treeText() : static_cast<const CCPlistNode*>(m_node)->text;
    }
    bool isEmptyText() const { return text()[0] == '\0'; }
    std::string string() const { return text(); }
    bool textEquals(const char* other) const;
    // The conversions of CCString (intValue, pointValue, ...) on text().
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    bool boolValue() const;
    CCPoint pointValue() const;
    CCSize sizeValue() const;
    CCRect rectValue() const;

    // Dictionaries: the value under the key, or none (also for other kinds of this value).
    CCPlistValue valueForKey(const char* key) const;
    // The same, narrowed: none unless the value is of that kind.
    CCPlistValue dictForKey(const char* key) const;
    CCPlistValue arrayForKey(const char* key) const;
    // The text under the key, or none when absent, empty or not text: the rule of most scalar
    // keys, where absent and empty both leave the current value.
    CCPlistValue nonEmptyText(const char* key) const;

    // A new autoreleased tree of the value (a text becomes a CCString); a tree value is handed
    // back itself. Null for none.
    CCObject* toObject() const;
    // toObject for a dictionary, else null.
    CCDictionary* toDictionary() const;

private:
    const char* treeText() const;
    friend class CCPlistCursor;
    friend struct CCPlistAccess; // the document side, in CCPlistDocument.cpp
    const void* m_node = nullptr; // a CCPlistNode of a document, or a CCObject
    const CCPlistNode* m_index = nullptr; // the document's nodes; null for a tree value
    Kind m_kind = Kind::None;
    bool m_tree = false;
};

// Walks a dictionary's pairs or an array's elements in document order (repeated keys
// included); yields nothing for other kinds.
//     for (CCPlistCursor c(dict); c.next();) { c.key(); c.value(); }
class CCPlistCursor {
public:
    explicit CCPlistCursor(const CCPlistValue& container);
    bool next();
    // The pair's key; "" for array elements.
    const char* key() const { return m_key; }
    size_t keyLength() const { return m_keyLength; }
    const CCPlistValue& value() const { return m_value; }

private:
    const void* m_container;
    const CCPlistNode* m_nodes = nullptr; // document: its nodes
    unsigned int m_index = 0;             // document: the next node (0 at the end); tree: the next index
    CCPlistValue::Kind m_kind;
    bool m_tree;
    const char* m_key = "";
    size_t m_keyLength = 0;
    CCPlistValue m_value;
};

NS_CC_END
