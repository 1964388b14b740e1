#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CCAssert.h"
#include "cocos2d.h"

// A fresh engine per test: headless 1136x640 view on the director, fake clock, recording
// null renderer, resource root at the test fixtures, and a captured log.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cocos2d::ccResetEngine();
        cocos2d::ccSetClock(&clock);
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(QX_TEST_DIR "/engine/fixtures");
        view = cocos2d::CCEGLView::createHeadless(1136, 640);
        director()->setOpenGLView(view);
        renderer()->setRecording(true);
    }

    void TearDown() override
    {
        cocos2d::ccResetEngine();
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot("");
        cocos2d::ccSetClock(nullptr);
        setDebugLogSink(nullptr);
    }

    static cocos2d::CCDirector* director() { return cocos2d::CCDirector::sharedDirector(); }
    static cocos2d::CCNullRenderer* renderer() { return cocos2d::ccNullRenderer(); }
    cocos2d::CCHeadlessViewBackend* window() const { return view->headless(); }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    cocos2d::CCFakeClock clock;
    cocos2d::CCEGLView* view = nullptr;
    std::vector<std::string> log;
};

// Turns failed assertions into recorded messages for its lifetime, so a test can show the
// release-safe return after one.
struct AssertRecorder {
    AssertRecorder()
    {
        ccSetAssertHandler([this](const char*, const char* message) { messages.push_back(message); });
    }
    ~AssertRecorder() { ccSetAssertHandler(nullptr); }
    std::vector<std::string> messages;
};
