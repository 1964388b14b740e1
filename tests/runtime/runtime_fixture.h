#pragma once
// Shared fixture of the runtime tests: a fresh engine with a headless 1136 x 640 view, a clean
// model registry, empty factories and no gameplay values or gameplay world; and small test
// kinds of runtime objects, components and animation children that record what they are told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelObject.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPAnimationChild.h"
#include "runtime/QXPGameFieldNode.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPGameplayWorld.h"
#include "runtime/QXPObject.h"
#include "runtime/QXPObjectFactory.h"

namespace qxrt {

// One log of what the test kinds were told, in order, shared by all of them.
inline std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}
inline void note(const std::string& what) { calls().push_back(what); }

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cocos2d::ccResetEngine();
        view = cocos2d::CCEGLView::createHeadless(1136, 640);
        cocos2d::CCDirector::sharedDirector()->setOpenGLView(view);
        controller()->clean();
        resetRuntime();
        calls().clear();
    }
    void TearDown() override
    {
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        resetRuntime();
        controller()->clean();
        controller()->resetClassRegistry();
        cocos2d::ccResetEngine();
    }
    static void resetRuntime()
    {
        QXPObjectFactory::clear();
        QXComponent::clearCreators();
        QXPGameplayValues::destroyInstance();
        QXPGameplayWorld::setCurrentSource(nullptr);
    }
    static QXModelController* controller() { return QXModelController::sharedInstance(); }
    // Registered, so the controller's clean releases it.
    template <class T>
    static T* keep(T* model)
    {
        controller()->addModel(model, -1);
        return model;
    }
    static void drainPool() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

    cocos2d::CCEGLView* view = nullptr;
};

// An object model of any class name.
class FakeObjectModel : public QXModelObject {
public:
    explicit FakeObjectModel(const std::string& className, bool spawner = false)
        : QXModelObject(className, "Fake"), m_spawner(spawner)
    {
    }
    bool isSpawner() override { return m_spawner; }

private:
    bool m_spawner;
};

// A runtime object kind that records state changes, physics set-up and animation calls, and
// counts its instances.
class TestObject : public QXPObject, public QXPAnimationChild {
public:
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    static TestObject* create(const std::string& name = "object", int flags = 0)
    {
        auto* object = new TestObject(name);
        object->setTypeFlags(flags);
        object->autorelease();
        return object;
    }
    ~TestObject() override { --alive(); }

    void setState(int state) override
    {
        note(name + ".setState(" + std::to_string(state) + ")");
        QXPObject::setState(state);
    }
    void update(float dt) override
    {
        lastDt = dt;
        ++updates;
        if (onUpdate) {
            onUpdate(this);
        }
        QXPObject::update(dt);
    }
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override
    {
        QXPObject::initPhysics(world, bodyOptional);
        physicsCalls.push_back(bodyOptional);
        if (makeBody) {
            makeBody(this, world);
        }
    }
    void giveBody(b2Body* body) { setBody(body); }
    void markActivated() { setActivated(true); }

    void resetEmitters() override { note(name + ".resetEmitters"); }
    void stopEmitters() override { note(name + ".stopEmitters"); }
    void setOpacityFactor(float factor) override { opacity = factor; }
    void setFollowsNode(bool follows) override { followsNode = follows; }

    std::string name;
    float lastDt = -1.0f;
    int updates = 0;
    std::vector<bool> physicsCalls;
    float opacity = 1.0f;
    bool followsNode = false;
    std::function<void(TestObject*)> onUpdate;
    std::function<void(TestObject*, QXPhysicsWorld*)> makeBody;

private:
    explicit TestObject(const std::string& n) : name(n) { ++alive(); }
};

// An image child that records what the animation object asks of it.
class TestImage : public cocos2d::CCNode, public QXPAnimationChild {
public:
    static TestImage* create(const std::string& name)
    {
        auto* image = new TestImage();
        image->name = name;
        image->setContentSize(cocos2d::CCSize(40.0f, 20.0f));
        image->autorelease();
        return image;
    }
    void update(float dt) override { lastDt = dt; }
    void pauseAnimations() override { note(name + ".pause"); }
    void resumeAnimations() override { note(name + ".resume"); }
    void resetTimer() override { note(name + ".resetTimer"); }
    void stopAnimations() override { note(name + ".stop"); }
    void showFrame(int index) override { note(name + ".showFrame(" + std::to_string(index) + ")"); }
    void setOpacityFactor(float factor) override { opacity = factor; }

    std::string name;
    float lastDt = -1.0f;
    float opacity = 1.0f;
};

// A component that records its calls under its name.
class TestComponent : public QXComponent {
public:
    explicit TestComponent(const std::string& n = "component") : name(n) { ++alive(); }
    static int& alive()
    {
        static int count = 0;
        return count;
    }
    ~TestComponent() override { --alive(); }
    void update(float) override
    {
        note(name + ".update(state " + std::to_string(owner() ? owner()->state() : -9) + ")");
    }
    void initWithModel(QXModelComponent* model) override
    {
        initModel = model;
        note(name + ".initWithModel");
    }
    void ownerStateChanged() override
    {
        note(name + ".ownerStateChanged(" + std::to_string(owner()->state()) + ")");
    }
    void reset() override { note(name + ".reset"); }

    std::string name;
    QXModelComponent* initModel = nullptr;
};

// A game-field node as the world's camera is one.
class TestGameField : public cocos2d::CCNode, public QXPGameFieldNode {
public:
    static TestGameField* create()
    {
        auto* field = new TestGameField();
        field->autorelease();
        return field;
    }
};

} // namespace qxrt
