/*
 * Gives control tests a way to build a model, fill it and drive the object made from it without a
 * device. A test creates models through the controller with make() or font(), sets their
 * attributes with the setters, and then moves a Finger through the touch callbacks or reads what
 * the recording classes collected. The setters turn a wrong attribute name or type into a test
 * failure. ControlsTest directs file loading to the test's own folder, which has to happen before
 * a font is used.
 */
#pragma once
// Models with attribute values set by name, a loadable font, a stand-in character and
// subscriber, and injected touches for the control tests.
#include <filesystem>
#include <string>
#include <vector>

#include "input/CCTouch.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeString.h"
#include "model/resources/QXModelFont.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPControllableCharacter.h"
#include "screens_fixture.h"

namespace qxscreens {

// The cast gives null both for an unknown name and for an attribute of another type, so one check
// covers the two. ASSERT returns from this helper only; the test continues with the attribute
// unchanged. The other setters work the same way.
inline void setEnum(QXModel* model, const std::string& name, const std::string& key)
{
    auto* attribute = dynamic_cast<QXPAttributeEnum*>(model->attributeNamed(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(key);
}
inline void setFloat(QXModel* model, const std::string& name, float value)
{
    auto* attribute = dynamic_cast<QXPAttributeFloat*>(model->attributeNamed(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value);
}
inline void setBool(QXModel* model, const std::string& name, bool value)
{
    auto* attribute = dynamic_cast<QXPAttributeBoolean*>(model->attributeNamed(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value);
}
inline void setString(QXModel* model, const std::string& name, const std::string& value)
{
    auto* attribute = dynamic_cast<QXPAttributeString*>(model->attributeNamed(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value);
}

// A character that records what the controls ask of it.
class RecordingCharacter : public QXPControllableCharacter {
public:
    // The node starts autoreleased, so the retain here and the release in the destructor keep it
    // valid for the character's whole life.
    RecordingCharacter() : node(cocos2d::CCNode::create()) { node->retain(); }
    ~RecordingCharacter() override { node->release(); }
    cocos2d::CCNode* characterNode() override { return node; }
    int characterState() const override { return 0; }
    void setCharacterState(int) override {}
    void setInvincible(bool) override {}
    void jump() override {}
    void releaseJump() override {}
    void startRotateLeft() override { log.push_back("startLeft"); }
    void stopRotateLeft() override { log.push_back("stopLeft"); }
    void startRotateRight() override { log.push_back("startRight"); }
    void stopRotateRight() override { log.push_back("stopRight"); }
    void setRotationInputFactor(float factor) override { rotationFactor = factor; }
    void setShooting(bool) override {}
    // A direction replaces the last one, while moveBy adds up: two calls of (1, 0) leave moved at
    // (2, 0).
    void setMoveDirection(float x, float y) override { direction = cocos2d::CCPoint(x, y); }
    void setMoveX(float) override {}
    void setMoveY(float) override {}
    void moveBy(float dx, float dy) override { moved = moved + cocos2d::CCPoint(dx, dy); }
    bool hasFixedPosition() const override { return false; }
    cocos2d::CCPoint targetPosition() const override { return cocos2d::CCPointZero; }
    void setTargetPosition(const cocos2d::CCPoint&) override {}
    void teleport(const cocos2d::CCPoint&) override {}
    void update(float) override {}
    b2AABB physicsAABB() override { return b2AABB(); }
    QXModelComponentHealth* healthComponentModel() override { return nullptr; }

    cocos2d::CCNode* node;
    // Starts at a value unlike a centred stick's (0, 0), so a test can tell a direction of zero
    // from no call.
    cocos2d::CCPoint direction{-99.0f, -99.0f};
    cocos2d::CCPoint moved{0.0f, 0.0f};
    float rotationFactor = 1.0f;
    // Holds the rotation starts and stops in call order, so a test can check their sequence as
    // well as their number.
    std::vector<std::string> log;
};

// Keeps the pressed actions in order, repeats included; releases are not recorded.
class RecordingSubscriber : public QXPActionSubscriber {
public:
    void actionPressed(int action, cocos2d::CCObject*) override { actions.push_back(action); }
    void actionReleased(int, cocos2d::CCObject*) override {}
    std::vector<int> actions;
};

// A finger in view coordinates (y down).
class Finger {
public:
    Finger() : m_touch(new cocos2d::CCTouch()) {}
    ~Finger() { m_touch->release(); }
    // The same touch object is moved each time, as a real finger's would be. A pointer from an
    // earlier call therefore shows the new position too.
    cocos2d::CCTouch* at(float x, float y)
    {
        m_touch->setTouchInfo(0, x, y);
        return m_touch;
    }
    cocos2d::CCTouch* touch() const { return m_touch; }

private:
    cocos2d::CCTouch* m_touch;
};

// Screens tests with a font file that a font model can load.
class ControlsTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.string());
        // copy_file does not create folders, so font() depends on this one being there.
        std::filesystem::create_directories(m_dir / "data" / "fonts");
    }

    // A registered font model whose file is the engine test font.
    QXModelFont* font()
    {
        // The model comes first because its id names the file: id 12 needs QXModelFont_ID12.fnt.
        // Each call registers another font.
        auto* made = static_cast<QXModelFont*>(controller()->createModel("QXModelFont"));
        const std::filesystem::path fonts = m_dir / "data" / "fonts";
        const std::filesystem::path source = QX_TEST_DIR "/engine/fixtures";
        std::filesystem::copy_file(source / "font.fnt", fonts / ("QXModelFont_ID" + std::to_string(made->id()) + ".fnt"),
                                   std::filesystem::copy_options::overwrite_existing);
        // The image keeps one name for all fonts, so a second font() in a test meets an existing
        // file; without the overwrite option the copy would throw.
        std::filesystem::copy_file(source / "font.png", fonts / "font.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return made;
    }

    // The cast is unchecked: className must name Model or a class derived from it.
    template <class Model>
    Model* make(const char* className)
    {
        return static_cast<Model*>(controller()->createModel(className));
    }
};

}  // namespace qxscreens
