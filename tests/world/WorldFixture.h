/*
 * Global engine state is rebuilt around each test: SetUp resets the engine before installing the
 * clock, log sink and view, and TearDown cleans the models and resets again. Tests then read what
 * happened through draws() and logged(). A derived fixture that overrides either method has to
 * call the one here.
 */
#pragma once
// A fresh engine and model registry per test: headless 1136x640 view, fake clock, recording
// null renderer, a clean model controller and a captured log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "model/QXModelController.h"
#include "render/null/CCNullRenderer.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cocos2d::ccResetEngine();
        cocos2d::ccSetClock(&clock);
        setDebugLogSink([this](const char* line) { log.push_back(line); });
        view = cocos2d::CCEGLView::createHeadless(1136, 640);
        director()->setOpenGLView(view);
        // The demo's effect textures ("data/fx/...").
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(QX_SOURCE_DIR "/demo");
        QXModelController::sharedInstance()->clean();
        renderer()->clearDrawLog();
        renderer()->setRecording(true);
    }

    void TearDown() override
    {
        renderer()->setRecording(false);
        renderer()->clearDrawLog();
        QXModelController::sharedInstance()->clean();
        cocos2d::ccResetEngine();
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot("");
        // Clock and sink both refer to members of this fixture, so they are detached before it
        // dies. The sink goes last, which keeps lines written during the reset above in `log`.
        cocos2d::ccSetClock(nullptr);
        setDebugLogSink(nullptr);
    }

    static cocos2d::CCDirector* director() { return cocos2d::CCDirector::sharedDirector(); }
    static cocos2d::CCNullRenderer* renderer() { return cocos2d::ccNullRenderer(); }
    static const std::vector<cocos2d::CCDrawRecord>& draws() { return renderer()->drawLog(); }

    bool logged(const std::string& part) const
    {
        // Matches a substring of one captured line, never text spread over two.
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    cocos2d::CCFakeClock clock;
    cocos2d::CCEGLView* view = nullptr;
    std::vector<std::string> log;
};
