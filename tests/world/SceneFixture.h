#pragma once
// A gameplay scene built headless from a small in-memory data set: general settings, one scene
// screen model under the navigator's scene key (no UI entry, so no overlay), silent audio.
#include "WorldFixture.h"
#include "WorldObjects.h"

#include "base/DebugLog.h"

#include "audio/AudioEngine.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/flow/QXModelScreen.h"
#include "platform/CCUserDefault.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPObjectAsset.h"
#include "world/QXPScreenScene.h"

// Where test objects report.
struct SceneEvents {
    std::vector<std::string> lines;
    void add(const std::string& line) { lines.push_back(line); }
};
inline SceneEvents& sceneEvents()
{
    static SceneEvents events;
    return events;
}

// A plain runtime object with a box body, dynamic or static, counting its updates.
class StepProbe : public QXPObject {
public:
    static StepProbe* create(QXPhysicsWorld* world, const b2Vec2& centre, bool dynamic)
    {
        StepProbe* object = new StepProbe();
        object->autorelease();
        object->initPhysics(world, false);
        object->setBody(testBoxBody(world, object, dynamic ? b2_dynamicBody : b2_staticBody, centre));
        return object;
    }
    void update(float dt) override
    {
        QXPObject::update(dt);
        steps.push_back(dt);
    }
    std::vector<float> steps;
};

// An asset object of a teleport model (its own 60 x 60 shape), solid, optionally dynamic,
// recording its contacts.
class TestAsset : public QXPObjectAsset {
public:
    static TestAsset* create(QXModelObjectAsset* model, bool dynamic, const char* name)
    {
        TestAsset* object = new TestAsset(model, dynamic, name);
        object->autorelease();
        return object;
    }
    ~TestAsset() override
    {
        const std::string line = std::string(m_name) + " gone, body " + (body() ? "kept" : "none");
        sceneEvents().add(line);
        debugLog("%s", line.c_str());
    }
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override
    {
        QXPObjectAsset::initPhysics(world, bodyOptional);
        if (m_dynamic && body()) {
            world->setType(body(), b2_dynamicBody);
        }
    }
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override
    {
        QXPObjectAsset::beginContact(other, contact, physical);
        begun.push_back(other);
    }
    void endContact(QXPObject* other, b2Contact*) override { ended.push_back(other); }
    void preSolve(QXPObject* other, b2Contact*, const b2Manifold*) override { presolved.push_back(other); }
    bool isInvincible() const override { return invincible; }
    using QXPObjectAsset::setCollisionRole;
    using QXPObjectAsset::setCollisionType;

    std::vector<QXPObject*> begun;
    std::vector<QXPObject*> ended;
    std::vector<QXPObject*> presolved;
    bool invincible = false;

private:
    TestAsset(QXModelObjectAsset* model, bool dynamic, const char* name)
        : QXPObjectAsset(model), m_dynamic(dynamic), m_name(name)
    {
        setCollisionType(1);
    }
    bool m_dynamic;
    const char* m_name;
};

class SceneTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        cocos2d::experimental::AudioEngine::setDevice(new cocos2d::CCSilentAudioDevice());
        sceneEvents().lines.clear();
        makeModel<QXModel>("QXModelGeneralSettings");
        QXPGameplayValues::destroyInstance();
        screenModel = makeModel<QXModelScreenScene>("QXModelScreenScene");
        screenModel->setKey("World");
        QXPScreenFlow::sharedScreenFlow()->setScene("World");
    }

    void TearDown() override
    {
        // Scenes left in the pool go first, with their controllers.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        QXPScreenFlow::purgeSharedScreenFlow();
        QXPInputController::purgeSharedInstance();
        QXPObjectFactory::clear();
        clearScoreRecords();
        QXPSettingsController::purgeSharedInstance();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        QXPGameplayValues::destroyInstance();
        cocos2d::experimental::AudioEngine::setDevice(nullptr);
        WorldTest::TearDown();
    }

    // A built scene, held by the test; neutral values: no scrolling, no drag, time scale 1,
    // no game over while no character lives.
    QXPScreenScene* buildScene()
    {
        QXPScreenScene* scene = QXPScreenScene::create();
        if (!scene) {
            return nullptr;
        }
        scene->retain();
        QXPGameplayValues* v = values();
        v->setSimulationTimeScale(1.0f);
        v->setVelocityScale(1.0f);
        v->setGameSpeed(0.0f);
        v->setGameSpeedMin(0.0f);
        v->setGameSpeedMax(0.0f);
        v->setGameSpeedIncrease(0.0f);
        v->setGameplayAngleDirection(0.0f);
        v->setBackDeletionThreshold(100.0f);
        v->setSidesDeletionThreshold(100.0f);
        scene->setGameOverDelay(1.0e9f);
        return scene;
    }

    // Lets the scene go as the director does when it leaves: unscheduled, then released.
    static void drop(QXPScreenScene* scene)
    {
        scene->cleanup();
        scene->release();
    }

    // Puts an object on the game field as the level creation does.
    template <class T>
    T* place(QXPScreenScene* scene, T* object, const cocos2d::CCPoint& at)
    {
        object->setPosition(at);
        object->setGameFieldNode(scene->gameField());
        scene->gameField()->addChild(object);
        object->initPhysics(scene->physicsWorld(), false);
        return object;
    }

    static QXPGameplayValues* values() { return QXPGameplayValues::instance(); }

    QXModelScreenScene* screenModel = nullptr;
};
