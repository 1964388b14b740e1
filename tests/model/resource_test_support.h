/*
 * Gives each test an empty model registry and collects debug log lines in m_log for logged() to
 * search. SetUp and TearDown both clean the registry; the static helpers build text collections to
 * feed to models.
 */
#pragma once
// Shared set-up of the resource model tests: a clean registry around every test and a
// capture of the debug log.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "cocos2d.h"
#include "model/QXModelController.h"

class ResourceModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXModelController::sharedInstance()->clean();
        setDebugLogSink([this](const char* line) { m_log.emplace_back(line); });
    }
    void TearDown() override
    {
        QXModelController::sharedInstance()->clean();
        QXModelController::sharedInstance()->resetClassRegistry();
        // The sink holds this, so it must be gone before the fixture is destroyed; dropping it
        // last still captures what clean logs.
        setDebugLogSink({});
    }

    // Yields null when the created model is not a T.
    template <class T>
    T* make(const char* className)
    {
        return dynamic_cast<T*>(QXModelController::sharedInstance()->createModel(className));
    }

    bool logged(const std::string& text) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // A dictionary of text values.
    static cocos2d::CCDictionary* dict(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // create returns an autoreleased object, so callers must retain it to keep it longer.
        cocos2d::CCDictionary* d = cocos2d::CCDictionary::create();
        for (const auto& v : values)
            d->setObject(cocos2d::CCString::create(v.second), v.first);
        return d;
    }
    static cocos2d::CCArray* texts(std::initializer_list<const char*> values)
    {
        cocos2d::CCArray* a = cocos2d::CCArray::create();
        for (const char* v : values)
            a->addObject(cocos2d::CCString::create(v));
        return a;
    }

    std::vector<std::string> m_log;
};
