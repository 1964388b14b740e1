// Plist documents read in place through views, and the views over CCDictionary trees.
#include "base/CCPlistDocument.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <pugixml.hpp>

#include "base/CCDictionary.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

// What an element is in a plist: "key", a value of a kind, or something the reader skips.
enum class Element : unsigned char { Key, Dict, Array, Text, True, False, Unknown };

// Maps an element name to what the reader does with it. The first letter picks the candidates, so
// few string comparisons are needed, and an empty name falls to Unknown. Numbers, dates and data
// become Text, since conversion is left to the typed getters such as intValue.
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

// Constants rather than buffer text, so true and false read like other text values.
const char* const kTrueText = "1";
const char* const kFalseText = "0";

// One walk over the parsed elements: refuses nesting deeper than kPlistMaxDepth, logs the
// elements it skips in document order, and keeps every value in the index, each container's
// members linked in document order.
struct Indexer {
    const char* origin;
    // Links are indexes and not pointers because this vector may reallocate while it grows.
    std::vector<CCPlistNode>& nodes;
    bool failed = false;

    // Appends the value's node (a container's members after it); false for a skipped element.
    bool value(const pugi::xml_node& node, Element element, int depth, const char* key, size_t keyLength)
    {
        // The root's members are read at depth 2, and a value at kPlistMaxDepth itself is still
        // accepted. The limit bounds the recursion between value and members, and with it the
        // stack use.
        if (depth > kPlistMaxDepth) {
            debugLog("[CCDictionary] %s: nesting deeper than %d", origin, kPlistMaxDepth);
            failed = true;
            return false;
        }
        CCPlistNode n;
        n.key = key;
        n.keyLength = static_cast<unsigned int>(keyLength);
        switch (element) {
        case Element::Dict: n.kind = static_cast<unsigned char>(CCPlistValue::Kind::Dict); break;
        case Element::Array: n.kind = static_cast<unsigned char>(CCPlistValue::Kind::Array); break;
        case Element::Text: {
            n.kind = static_cast<unsigned char>(CCPlistValue::Kind::Text);
            // The text the element holds itself, else its first text or CDATA child.
            const char* own = node.value();
            n.text = own[0] ? own : node.text().get();
            break;
        }
        case Element::True:
        case Element::False:
            n.kind = static_cast<unsigned char>(CCPlistValue::Kind::Text);
            n.text = element == Element::True ? kTrueText : kFalseText;
            break;
        // A key element inside an array ends here too, as members takes keys out of dictionaries
        // alone.
        default: debugLog("[CCDictionary] %s: skipped unknown element <%s>", origin, node.name()); return false;
        }
        // The node goes in before its members, so its index is known when they are linked to it.
        size_t at = nodes.size();
        nodes.push_back(n);
        if (element == Element::Dict) {
            members(node, depth, at, true);
        } else if (element == Element::Array) {
            members(node, depth, at, false);
        }
        return true;
    }

    // Chains the kept children: the first goes into the container's firstChild, later ones into
    // the previous member's next. Take a root at 1 holding a dictionary at 2 with texts at 3 and
    // 4, then a text at 5: nodes[1].firstChild is 2, nodes[2].firstChild is 3, nodes[3].next is 4
    // and nodes[2].next is 5.
    void members(const pugi::xml_node& node, int depth, size_t container, bool dict)
    {
        // 0 means no member kept yet, which works because index 0 is a reserved slot.
        size_t last = 0;
        pugi::xml_node keyNode;
        for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            const char* key = "";
            const Element element = classify(child.name());
            if (dict) {
                if (element == Element::Key) {
                    // A key followed by another key has no value and is dropped.
                    keyNode = child;
                    continue;
                }
                if (keyNode) {
                    const char* own = keyNode.value();
                    key = own[0] ? own : keyNode.text().get();
                }
            }
            size_t at = nodes.size();
            bool kept = value(child, element, depth + 1, key, std::strlen(key));
            // A value without a key is dropped, after its check.
            if (kept && dict && !keyNode) {
                nodes.resize(at);
                kept = false;
            }
            // The key is used up even if the element was skipped: after a key, an unknown element
            // and a string, the string has no key and is dropped.
            keyNode = pugi::xml_node();
            if (!kept) {
                continue;
            }
            if (last) {
                nodes[last].next = static_cast<unsigned int>(at);
            } else {
                nodes[container].firstChild = static_cast<unsigned int>(at);
            }
            last = at;
        }
    }
};

} // namespace

// --- CCPlistValue ------------------------------------------------------------------------------

CCPlistValue::CCPlistValue(const CCObject* object) : m_node(object), m_tree(true)
{
    // A null pointer fails each cast and, like an object of another class, leaves a view without a
    // node. m_node is untyped, so m_kind and m_tree must match what it points to; later casts rely
    // on them unchecked.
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

// Makes a view of one document node. It carries the start of the node array too, because links are
// counted from there.
struct CCPlistAccess {
    static CCPlistValue make(const CCPlistNode* index, const CCPlistNode* node)
    {
        CCPlistValue v;
        v.m_node = node;
        v.m_index = index;
        v.m_kind = static_cast<CCPlistValue::Kind>(node->kind);
        return v;
    }
};

const char* CCPlistValue::treeText() const
{
    return static_cast<const CCString*>(m_node)->getCString();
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

// Looks a key up in either kind of backing. A value that is no dictionary, a null key and a
// missing key each give an empty value, so lookups can be chained without tests in between.
CCPlistValue CCPlistValue::valueForKey(const char* key) const
{
    if (m_kind != Kind::Dict || !key) {
        return CCPlistValue();
    }
    if (m_tree) {
        return CCPlistValue(static_cast<const CCDictionary*>(m_node)->objectForKey(key));
    }
    // The last pair with the key, as a tree built from the document keeps it.
    const size_t length = std::strlen(key);
    const CCPlistNode* found = nullptr;
    // Does not stop at a match, so a = 1, b = 2, a = 3 gives 3 for a, and the cost grows with the
    // number of pairs. A cursor over the same dictionary yields both pairs named a.
    for (unsigned int at = static_cast<const CCPlistNode*>(m_node)->firstChild; at; at = m_index[at].next) {
        const CCPlistNode& n = m_index[at];
        if (n.keyLength == length && std::memcmp(n.key, key, length) == 0) {
            found = &n;
        }
    }
    return found ? CCPlistAccess::make(m_index, found) : CCPlistValue();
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

// A tree view returns the very object it looks at, with no new reference. A document view builds a
// fresh object, nested containers included, and hands its one reference to the autorelease pool,
// so a caller that keeps it past the next drain must retain it.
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
    : m_container(container.m_node), m_nodes(container.m_index), m_kind(container.m_kind), m_tree(container.m_tree)
{
    // A value that is no container leaves m_container null, so a loop over a missing value runs
    // zero times. m_index has two meanings: a position from 0 in a tree, or a node index in a
    // document, where 0 is the end.
    if (m_kind != CCPlistValue::Kind::Dict && m_kind != CCPlistValue::Kind::Array) {
        m_container = nullptr;
    } else if (!m_tree) {
        m_index = static_cast<const CCPlistNode*>(m_container)->firstChild;
    }
}

// Moves to the following member and stores it, so it must run before the first key or value is
// read. In a tree array m_key is left untouched.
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
    if (!m_index) {
        return false;
    }
    const CCPlistNode& n = m_nodes[m_index];
    m_key = n.key;
    m_keyLength = n.keyLength;
    m_value = CCPlistAccess::make(m_nodes, &n);
    m_index = n.next;
    return true;
}

// --- CCPlistDocument ---------------------------------------------------------------------------

struct CCPlistDocument::Impl {
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    std::vector<CCPlistNode> nodes; // [1] is the root dictionary once parsed
    // Kept only when the parser had to convert the text out of the buffer (another encoding),
    // since the texts then live in the parser's memory.
    std::unique_ptr<pugi::xml_document> converted;
};

CCPlistDocument::CCPlistDocument() : m_impl(new Impl()) {}

CCPlistDocument::~CCPlistDocument() = default;

// Loads the bytes without parsing them; root stays empty until parse succeeds. Replacing the
// buffer invalidates the views this document gave out earlier. ENOTDIR, where a part of the path
// is no folder, counts as missing.
CCPlistDocument::Status CCPlistDocument::readFile(const char* path)
{
    m_impl->nodes.clear();
    int error = CCFileUtils::sharedFileUtils()->readWholeFile(path, &m_impl->buffer, &m_impl->size);
    if (error == 0) {
        return Status::Loaded;
    }
    return error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable;
}

// Copies the bytes, so the caller may free data afterwards. data must not point into the current
// buffer, which is freed before the copy. With size 0 it is not read.
void CCPlistDocument::setData(const char* data, size_t size)
{
    m_impl->nodes.clear();
    m_impl->buffer.reset(new char[size + 1]);
    if (size > 0) {
        std::memcpy(m_impl->buffer.get(), data, size);
    }
    m_impl->buffer[size] = 0;
    m_impl->size = size;
}

// Turns the loaded bytes into the node index that root exposes. The parser writes into the buffer,
// so each load is good for one call. On failure it logs the reason and leaves no nodes.
bool CCPlistDocument::parse(const char* origin)
{
    if (!origin) {
        origin = "(memory)";
    }
    std::vector<CCPlistNode>& nodes = m_impl->nodes;
    nodes.clear();
    if (!m_impl->buffer) {
        setData("", 0);
    }
    // Texts stay in the buffer, an element's text on the element itself. Once indexed, the
    // parsed elements go: the index and the buffer are all the views need.
    m_impl->converted.reset();
    // On the heap, so ownership can move to converted below without moving the elements.
    std::unique_ptr<pugi::xml_document> parser(new pugi::xml_document());
    pugi::xml_document& document = *parser;
    // The terminating zero goes in too, as a copying parse would add it: a damaged file then
    // fails with the same description and offset.
    pugi::xml_parse_result parsed = document.load_buffer_inplace(
        m_impl->buffer.get(), m_impl->size + 1, pugi::parse_default | pugi::parse_embed_pcdata, pugi::encoding_auto);
    if (!parsed) {
        debugLog("[CCDictionary] %s: malformed XML (%s at offset %ld)", origin, parsed.description(),
                 static_cast<long>(parsed.offset));
        return false;
    }
    pugi::xml_node root = document.document_element();
    // The plist wrapper is optional: its first child element is taken as the root, and a bare dict
    // is accepted too.
    if (root && std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        debugLog("[CCDictionary] %s: root is not a dictionary", origin);
        return false;
    }
    // About one value per 40 bytes of plist text; a guess only, to spare regrowth.
    nodes.reserve(m_impl->size / 40 + 16);
    CCPlistNode top;
    top.kind = static_cast<unsigned char>(CCPlistValue::Kind::Dict);
    nodes.push_back(top);
    // Index 0 stands for none in links; the root is 1.
    nodes.push_back(top);
    Indexer indexer{origin, nodes};
    indexer.members(root, 1, 1, true);
    if (indexer.failed) {
        // Drops the partial index, so root gives an empty value instead of half a document.
        nodes.clear();
        return false;
    }
    // The root's name shows where the parser put its text. If it is inside the buffer, the parser
    // can be freed on return; if not, the parser's own memory holds the texts and must live as
    // long as the index.
    const char* name = root.name();
    if (name < m_impl->buffer.get() || name >= m_impl->buffer.get() + m_impl->size) {
        m_impl->converted = std::move(parser);
    }
    return true;
}

// The view holds plain pointers into the index, so it is valid until the document is destroyed,
// loaded again or parsed again.
CCPlistValue CCPlistDocument::root() const
{
    return m_impl->nodes.size() > 1 ? CCPlistAccess::make(m_impl->nodes.data(), &m_impl->nodes[1]) : CCPlistValue();
}

NS_CC_END
