/*
 * Reads values out of parsed dictionaries and arrays, using a dynamic_cast so that a value of
 * another kind comes back as null or empty text instead of being misread.
 */
#include "model/QXDataAccess.h"

USING_NS_CC;

CCDictionary* qxDictionaryForKey(CCDictionary* dict, const std::string& key)
{
    return dict ? dynamic_cast<CCDictionary*>(dict->objectForKey(key)) : nullptr;
}

CCArray* qxArrayForKey(CCDictionary* dict, const std::string& key)
{
    return dict ? dynamic_cast<CCArray*>(dict->objectForKey(key)) : nullptr;
}

CCString* qxStringForKey(CCDictionary* dict, const std::string& key)
{
    return dict ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
}

CCDictionary* qxDictionaryAt(CCArray* array, unsigned int index)
{
    if (!array || index >= array->count()) {
        return nullptr;
    }
    return dynamic_cast<CCDictionary*>(array->data()[index]);
}

const CCString* qxStringAt(CCArray* array, unsigned int index)
{
    // One shared empty text that is never released, so a caller may keep the pointer.
    static const CCString* empty = new CCString();
    if (!array || index >= array->count()) {
        return empty;
    }
    const CCString* text = dynamic_cast<const CCString*>(array->data()[index]);
    return text ? text : empty;
}

const CCString* qxNonEmptyValue(CCDictionary* dict, const std::string& key)
{
    if (!dict) {
        return nullptr;
    }
    // The result is used without a null check: valueForKey answers an empty string for a missing
    // key.
    const CCString* text = dict->valueForKey(key);
    return text->length() > 0 ? text : nullptr;
}
