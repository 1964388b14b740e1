// Plist XML into CCDictionary, CCArray and CCString trees, built from a parsed CCPlistDocument
// so that a tree and a view of the same bytes agree.
#include "base/CCDictionary.h"
#include "base/CCPlistDocument.h"

NS_CC_BEGIN

CCDictionary* CCDictionary::createWithContentsOfData(const char* data, size_t size, const char* origin)
{
    if (!origin) {
        origin = "(memory)";
    }
    CCPlistDocument document;
    document.setData(data, size);
    if (!document.parse(origin)) {
        return nullptr;
    }
    return document.root().toDictionary();
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path)
{
    if (!path) {
        return nullptr;
    }
    CCPlistDocument document;
    if (document.readFile(path) != CCPlistDocument::Status::Loaded || !document.parse(path)) {
        return nullptr;
    }
    return document.root().toDictionary();
}

NS_CC_END
