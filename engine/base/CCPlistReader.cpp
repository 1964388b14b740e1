// Plist XML into CCDictionary, CCArray and CCString trees.
#include <cstring>
#include <memory>
#include <pugixml.hpp>

#include "base/CCDictionary.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"

NS_CC_BEGIN

namespace {

struct PlistParser {
    const char* origin;
    bool failed = false;

    // Returns a new (count 1) object for a value element, or null for one to skip.
    CCObject* value(const pugi::xml_node& node, int depth)
    {
        if (depth > kPlistMaxDepth) {
            if (!failed) {
                debugLog("[CCDictionary] %s: nesting deeper than %d", origin, kPlistMaxDepth);
            }
            failed = true;
            return nullptr;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            return dict(node, depth);
        }
        if (std::strcmp(name, "array") == 0) {
            CCArray* a = new CCArray();
            for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                CCObject* v = value(child, depth + 1);
                if (v) {
                    a->addObject(v);
                    v->release();
                }
            }
            return a;
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
            std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            return new CCString(node.text().get());
        }
        if (std::strcmp(name, "true") == 0) {
            return new CCString("1");
        }
        if (std::strcmp(name, "false") == 0) {
            return new CCString("0");
        }
        debugLog("[CCDictionary] %s: skipped unknown element <%s>", origin, name);
        return nullptr;
    }

    CCDictionary* dict(const pugi::xml_node& node, int depth)
    {
        CCDictionary* d = new CCDictionary();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child && !failed; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") == 0) {
                // A key followed by another key has no value and is dropped.
                key = child.text().get();
                haveKey = true;
                continue;
            }
            CCObject* v = value(child, depth + 1);
            if (v && haveKey) {
                d->setObject(v, key);
            }
            if (v) {
                v->release();
            }
            haveKey = false;
        }
        return d;
    }
};

} // namespace

CCDictionary* CCDictionary::createWithContentsOfData(const char* data, size_t size, const char* origin)
{
    if (!origin) {
        origin = "(memory)";
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        debugLog("[CCDictionary] %s: malformed XML (%s at offset %ld)", origin, parsed.description(),
                 static_cast<long>(parsed.offset));
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!root || std::strcmp(root.name(), "dict") != 0) {
        debugLog("[CCDictionary] %s: root is not a dictionary", origin);
        return nullptr;
    }
    PlistParser parser{origin};
    CCDictionary* d = parser.dict(root, 1);
    if (parser.failed) {
        d->release();
        return nullptr;
    }
    d->autorelease();
    return d;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path)
{
    if (!path) {
        return nullptr;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
    if (!bytes) {
        return nullptr;
    }
    return createWithContentsOfData(reinterpret_cast<const char*>(bytes.get()), size, path);
}

NS_CC_END
