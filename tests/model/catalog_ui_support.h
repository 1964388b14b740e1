#pragma once
// Small builders for data entries and a registry fixture, for the screen, flow and UI model tests.
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "model/QXModel.h"
#include "model/QXModelController.h"

namespace qxuitest {

inline cocos2d::CCString* str(const std::string& text)
{
    return cocos2d::CCString::create(text);
}

inline cocos2d::CCDictionary* dict(std::initializer_list<std::pair<const char*, cocos2d::CCObject*>> items)
{
    cocos2d::CCDictionary* result = cocos2d::CCDictionary::create();
    for (const auto& item : items)
        result->setObject(item.second, item.first);
    return result;
}

inline cocos2d::CCArray* array(std::initializer_list<cocos2d::CCObject*> items)
{
    cocos2d::CCArray* result = cocos2d::CCArray::create();
    for (cocos2d::CCObject* item : items)
        result->addObject(item);
    return result;
}

inline cocos2d::CCArray* ids(std::initializer_list<unsigned int> values)
{
    cocos2d::CCArray* result = cocos2d::CCArray::create();
    for (unsigned int id : values)
        result->addObject(str(std::to_string(id)));
    return result;
}

// A value dictionary of one key: {"value": text}, {"selectedStringValue": key} ...
inline cocos2d::CCDictionary* value(const char* key, const std::string& text)
{
    return dict({{key, str(text)}});
}

// The text under key/subkey of an entry, "<absent>" when either is missing.
inline std::string textAt(cocos2d::CCDictionary* entry, const std::string& key, const std::string& subkey = "")
{
    cocos2d::CCObject* object = entry ? entry->objectForKey(key) : nullptr;
    if (!subkey.empty()) {
        auto* inner = dynamic_cast<cocos2d::CCDictionary*>(object);
        object = inner ? inner->objectForKey(subkey) : nullptr;
    }
    auto* text = dynamic_cast<cocos2d::CCString*>(object);
    return text ? text->m_sString : "<absent>";
}

// A fresh registry for every test; refresh on, as after loading.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller()->clean();
        setDebugLogSink([this](const char* line) { m_log.emplace_back(line); });
    }
    void TearDown() override
    {
        controller()->clean();
        setDebugLogSink(nullptr);
    }

    // Whether a log line since the start of the test holds the text.
    bool logged(const std::string& text) const
    {
        for (const std::string& line : m_log) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> m_log;

    static QXModelController* controller() { return QXModelController::sharedInstance(); }

    // The loader's two passes over entries of one class file.
    static void loadAttributes(const char* fileClass, std::initializer_list<cocos2d::CCDictionary*> entries)
    {
        applyPass(fileClass, entries, 0);
    }
    static void loadConnections(const char* fileClass, std::initializer_list<cocos2d::CCDictionary*> entries)
    {
        applyPass(fileClass, entries, 1);
    }
    static void applyPass(const char* fileClass, std::initializer_list<cocos2d::CCDictionary*> entries, int pass)
    {
        cocos2d::CCArray* root = cocos2d::CCArray::create();
        for (cocos2d::CCDictionary* entry : entries)
            root->addObject(entry);
        controller()->applyDictionary(dict({{"ROOT", root}}), pass, fileClass);
    }

    template <class T>
    static T* create(const char* className)
    {
        T* model = dynamic_cast<T*>(controller()->createModel(className));
        EXPECT_NE(model, nullptr) << className;
        return model;
    }

    // A registered plain model of any class name (stands in for classes these tests do not need
    // in full, such as character or powerup assets).
    static QXModel* stand_in(const char* className, const char* name)
    {
        QXModel* model = new QXModel(className, name);
        controller()->addModel(model, -1);
        return model;
    }
};

inline std::vector<std::string> attributeNames(QXModel* model, int from)
{
    std::vector<std::string> names;
    for (int i = from; i < model->attributeCount(); ++i) {
        QXPAttribute* attribute = model->attributeAt(i);
        names.push_back((attribute->isVisible() ? "" : "-") + attribute->name());
    }
    return names;
}

}  // namespace qxuitest
