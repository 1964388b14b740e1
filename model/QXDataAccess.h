#pragma once
// Kind-checked access to parsed data. Model files are outside input: a text where a
// dictionary is expected, or a dictionary where a text is expected, reads as absent.
#include <string>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"

// The dictionary, array or text under the key, or null when absent or of another kind.
cocos2d::CCDictionary* qxDictionaryForKey(cocos2d::CCDictionary* dict, const std::string& key);
cocos2d::CCArray* qxArrayForKey(cocos2d::CCDictionary* dict, const std::string& key);
cocos2d::CCString* qxStringForKey(cocos2d::CCDictionary* dict, const std::string& key);

// Array elements by kind: null for an index out of range or an element of another kind.
cocos2d::CCDictionary* qxDictionaryAt(cocos2d::CCArray* array, unsigned int index);
// Never null: empty text for an index out of range or an element that is not text.
const cocos2d::CCString* qxStringAt(cocos2d::CCArray* array, unsigned int index);

// Non-empty text under the key, or null: the reading rule of most scalar keys, where absent and
// empty text both leave the current value.
const cocos2d::CCString* qxNonEmptyValue(cocos2d::CCDictionary* dict, const std::string& key);
