// Plist documents read in place through views, and the views over CCDictionary trees.
#include "base/CCPlistDocument.h"

#include <cerrno>
#include <cstring>
#include <pugixml.hpp>

#include "base/CCDictionary.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

// What an element is in a plist: "key", a value of a kind, or something the reader skips.
enum class Element : unsigned char { Key, Dict, Array, Text, True, False, Unknown };

Element classify(const char* n)
{
    switch (n[0]) {
    case 'k': return std::strcmp(n, "key") == 0 ? Element::Key : Element::Unknown;
    case 's': return std::strcmp(n, "string") == 0 ? Element::Text : Element::Unknown;
    case 'd':
        if (std::strcmp(n, "dict") == 0) return Element::Dict;
        return std::strcmp(n, "date") == 0 || std::strcmp(n, "data") == 0 ? Element::Text : Element::Unknown;
    case 'a': return std::strcmp(n, "array") == 0 ? Element::Array : Element::Unknown;
    case 'i': return std::strcmp(n, "integer") == 0 ? Element::Text : Element::Unknown;
    case 'r': return std::strcmp(n, "real") == 0 ? Element::Text : Element::Unknown;
    case 't': return std::strcmp(n, "true") == 0 ? Element::True : Element::Unknown;
    case 'f': return std::strcmp(n, "false") == 0 ? Element::False : Element::Unknown;
    default: return Element::Unknown;
    }
}

pugi::xml_node nodeOf(const void* p)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p)));
}

const char* const kTrueText = "1";
const char* const kFalseText = "0";

// Checks what the tree reader would refuse (nesting) and logs what it would skip, in the order
// it would meet them.
struct Checker {
    const char* origin;
    bool failed = false;

    void value(const pugi::xml_node& node, int depth)
    {
        if (depth > kPlistMaxDepth) {
            debugLog("[CCDictionary] %s: nesting deeper than %d", origin, kPlistMaxDepth);
            failed = true;
            return;
        }
        switch (classify(node.name())) {
        case Element::Dict: dict(node, depth); break;
        case Element::Array:
            for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
                if (child.type() == pugi::node_element) {
                    value(child, depth + 1);
                }
            }
            break;
        case Element::Text:
        case Element::True:
        case Element::False: break;
        default: debugLog("[CCDictionary] %s: skipped unknown element <%s>", origin, node.name()); break;
        }
    }

    void dict(const pugi::xml_node& node, int depth)
    {
        for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && classify(child.name()) != Element::Key) {
                value(child, depth + 1);
            }
        }
    }
};

} // namespace

// --- CCPlistValue ------------------------------------------------------------------------------

CCPlistValue::CCPlistValue(const CCObject* object) : m_node(object), m_tree(true)
{
    if (dynamic_cast<const CCString*>(object)) {
        m_kind = Kind::Text;
    } else if (dynamic_cast<const CCDictionary*>(object)) {
        m_kind = Kind::Dict;
    } else if (dynamic_cast<const CCArray*>(object)) {
        m_kind = Kind::Array;
    } else {
        m_node = nullptr;
    }
}

struct CCPlistAccess {
    static CCPlistValue make(const void* node, CCPlistValue::Kind kind)
    {
        CCPlistValue v;
        v.m_node = node;
        v.m_kind = kind;
        return v;
    }
};

namespace {
// A document view of an element of a known value kind.
CCPlistValue documentValue(pugi::xml_node_struct* node, Element element)
{
    return CCPlistAccess::make(node, element == Element::Dict    ? CCPlistValue::Kind::Dict
                                     : element == Element::Array ? CCPlistValue::Kind::Array
                                                                 : CCPlistValue::Kind::Text);
}
} // namespace

const char* CCPlistValue::text() const
{
    if (m_kind != Kind::Text) {
        return "";
    }
    if (m_tree) {
        return static_cast<const CCString*>(m_node)->getCString();
    }
    pugi::xml_node node = nodeOf(m_node);
    switch (classify(node.name())) {
    case Element::True: return kTrueText;
    case Element::False: return kFalseText;
    default: return node.text().get();
    }
}

bool CCPlistValue::textEquals(const char* other) const
{
    return std::strcmp(text(), other ? other : "") == 0;
}

int CCPlistValue::intValue() const
{
    return textconv::toInt(text());
}

unsigned int CCPlistValue::uintValue() const
{
    return textconv::toUInt(text());
}

float CCPlistValue::floatValue() const
{
    return textconv::toFloat(text());
}

bool CCPlistValue::boolValue() const
{
    return textconv::toBool(text());
}

CCPoint CCPlistValue::pointValue() const
{
    CCPoint p;
    textconv::parsePoint(text(), &p.x, &p.y);
    return p;
}

CCSize CCPlistValue::sizeValue() const
{
    CCSize s;
    textconv::parsePoint(text(), &s.width, &s.height);
    return s;
}

CCRect CCPlistValue::rectValue() const
{
    CCRect r;
    textconv::parseRect(text(), &r.origin.x, &r.origin.y, &r.size.width, &r.size.height);
    return r;
}

CCPlistValue CCPlistValue::valueForKey(const char* key) const
{
    if (m_kind != Kind::Dict || !key) {
        return CCPlistValue();
    }
    if (m_tree) {
        return CCPlistValue(static_cast<const CCDictionary*>(m_node)->objectForKey(key));
    }
    // The last pair with the key, as a tree built from the document keeps it.
    CCPlistValue found;
    pugi::xml_node_struct* keyNode = nullptr;
    for (pugi::xml_node child = nodeOf(m_node).first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        Element element = classify(child.name());
        if (element == Element::Key) {
            keyNode = child.internal_object();
            continue;
        }
        if (element != Element::Unknown && keyNode &&
            std::strcmp(pugi::xml_node(keyNode).text().get(), key) == 0) {
            found = documentValue(child.internal_object(), element);
        }
        keyNode = nullptr;
    }
    return found;
}

CCPlistValue CCPlistValue::dictForKey(const char* key) const
{
    CCPlistValue v = valueForKey(key);
    return v.isDict() ? v : CCPlistValue();
}

CCPlistValue CCPlistValue::arrayForKey(const char* key) const
{
    CCPlistValue v = valueForKey(key);
    return v.isArray() ? v : CCPlistValue();
}

CCPlistValue CCPlistValue::nonEmptyText(const char* key) const
{
    CCPlistValue v = valueForKey(key);
    return v.isText() && !v.isEmptyText() ? v : CCPlistValue();
}

CCObject* CCPlistValue::toObject() const
{
    if (m_tree) {
        return const_cast<CCObject*>(static_cast<const CCObject*>(m_node));
    }
    CCObject* object = nullptr;
    switch (m_kind) {
    case Kind::None: return nullptr;
    case Kind::Text: object = new CCString(text()); break;
    case Kind::Dict: {
        CCDictionary* d = new CCDictionary();
        for (CCPlistCursor c(*this); c.next();) {
            d->setObject(c.value().toObject(), std::string(c.key(), c.keyLength()));
        }
        object = d;
        break;
    }
    case Kind::Array: {
        CCArray* a = new CCArray();
        for (CCPlistCursor c(*this); c.next();) {
            a->addObject(c.value().toObject());
        }
        object = a;
        break;
    }
    }
    object->autorelease();
    return object;
}

CCDictionary* CCPlistValue::toDictionary() const
{
    return isDict() ? static_cast<CCDictionary*>(toObject()) : nullptr;
}

// --- CCPlistCursor -----------------------------------------------------------------------------

CCPlistCursor::CCPlistCursor(const CCPlistValue& container)
    : m_container(container.m_node), m_kind(container.m_kind), m_tree(container.m_tree)
{
    if (m_kind != CCPlistValue::Kind::Dict && m_kind != CCPlistValue::Kind::Array) {
        m_container = nullptr;
    }
}

bool CCPlistCursor::next()
{
    if (!m_container) {
        return false;
    }
    if (m_tree) {
        if (m_kind == CCPlistValue::Kind::Dict) {
            CCDictionary* d = static_cast<CCDictionary*>(const_cast<void*>(m_container));
            if (m_index >= d->count()) {
                return false;
            }
            CCDictElement* element = d->elementAt(m_index++);
            m_key = element->getStrKey();
            m_keyLength = element->key().size();
            m_value = CCPlistValue(element->getObject());
            return true;
        }
        const CCArray* a = static_cast<const CCArray*>(m_container);
        if (m_index >= a->count()) {
            return false;
        }
        m_value = CCPlistValue(a->data()[m_index++]);
        return true;
    }
    pugi::xml_node child = m_started ? nodeOf(m_at).next_sibling() : nodeOf(m_container).first_child();
    m_started = true;
    pugi::xml_node_struct* keyNode = nullptr;
    for (; child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        Element element = classify(child.name());
        if (m_kind == CCPlistValue::Kind::Array) {
            if (element != Element::Key && element != Element::Unknown) {
                m_at = child.internal_object();
                m_value = documentValue(child.internal_object(), element);
                return true;
            }
            continue;
        }
        if (element == Element::Key) {
            keyNode = child.internal_object();
            continue;
        }
        if (element != Element::Unknown && keyNode) {
            m_at = child.internal_object();
            m_key = pugi::xml_node(keyNode).text().get();
            m_keyLength = std::strlen(m_key);
            m_value = documentValue(child.internal_object(), element);
            return true;
        }
        keyNode = nullptr;
    }
    m_container = nullptr;
    return false;
}

// --- CCPlistDocument ---------------------------------------------------------------------------

struct CCPlistDocument::Impl {
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    pugi::xml_document document;
    pugi::xml_node_struct* root = nullptr;
};

CCPlistDocument::CCPlistDocument() : m_impl(new Impl()) {}

CCPlistDocument::~CCPlistDocument() = default;

CCPlistDocument::Status CCPlistDocument::readFile(const char* path)
{
    m_impl->root = nullptr;
    int error = CCFileUtils::sharedFileUtils()->readWholeFile(path, &m_impl->buffer, &m_impl->size);
    if (error == 0) {
        return Status::Loaded;
    }
    return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable;
}

void CCPlistDocument::setData(const char* data, size_t size)
{
    m_impl->root = nullptr;
    m_impl->buffer.reset(new char[size + 1]);
    if (size > 0) {
        std::memcpy(m_impl->buffer.get(), data, size);
    }
    m_impl->buffer[size] = 0;
    m_impl->size = size;
}

bool CCPlistDocument::parse(const char* origin)
{
    if (!origin) {
        origin = "(memory)";
    }
    m_impl->root = nullptr;
    // Text stays in the buffer; an element's text is kept on the element itself.
    pugi::xml_parse_result parsed = m_impl->document.load_buffer_inplace(
        m_impl->buffer.get(), m_impl->size, pugi::parse_default | pugi::parse_embed_pcdata, pugi::encoding_auto);
    if (!parsed) {
        debugLog("[CCDictionary] %s: malformed XML (%s at offset %ld)", origin, parsed.description(),
                 static_cast<long>(parsed.offset));
        return false;
    }
    pugi::xml_node root = m_impl->document.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        debugLog("[CCDictionary] %s: root is not a dictionary", origin);
        return false;
    }
    Checker checker{origin};
    checker.dict(root, 1);
    if (checker.failed) {
        return false;
    }
    m_impl->root = root.internal_object();
    return true;
}

CCPlistValue CCPlistDocument::root() const
{
    return m_impl->root ? CCPlistAccess::make(m_impl->root, CCPlistValue::Kind::Dict) : CCPlistValue();
}

NS_CC_END
