// One gameplay frame of a scene with 500 dynamic bodies (boxes piled in contact on a ground, as
// in play) and 2,000 placed objects without bodies, beside the bare b2World::Step of the same
// bodies in the same state, in the same program. Both worlds get the same warm-up steps; the
// figures are the least of repeated, interleaved runs of 200 frames, in thread CPU time.
// Goal: ours at most 1.25 x the bare step.
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>
#include <box2d/box2d.h>
#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/flow/QXModelScreen.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPObjectAsset.h"
#include "world/QXPScreenScene.h"

USING_NS_CC;

namespace {

constexpr int kBodies = 500;
constexpr int kPlaced = 2000;
constexpr int kWarmUp = 120;
constexpr int kFrames = 200;
constexpr int kRuns = 15;

// An asset object whose body is a dynamic box, as units and characters have.
class BenchBody : public QXPObjectAsset {
public:
    explicit BenchBody(QXModelObjectAsset* model) : QXPObjectAsset(model) {}
    // As units do: activated once in range.
    void activate() override { setActivated(true); }
    void makeBody(QXPhysicsWorld* world, const b2Vec2& at)
    {
        QXPObject::initPhysics(world, false);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        b2Body* body = world->createBody(def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.3f;
        qxSetUserData(fd, static_cast<QXPObject*>(this));
        world->createFixture(body, fd);
        // As the asset bodies are: never asleep.
        body->SetSleepingAllowed(false);
        setBody(body);
    }
};

b2Vec2 bodyPosition(int i)
{
    return b2Vec2(5.0f + static_cast<float>(i % 25) * 1.05f, 1.0f + static_cast<float>(i / 25) * 1.05f);
}

void addGround(b2World& world)
{
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(60.0f, 0.5f, b2Vec2(20.0f, 0.0f), 0.0f);
    ground->CreateFixture(&shape, 0.0f);
}

void addBareBodies(b2World& world)
{
    for (int i = 0; i < kBodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = bodyPosition(i);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.3f;
        body->CreateFixture(&fd);
        body->SetSleepingAllowed(false);
    }
}

// CPU time of this thread: on a shared machine the wall clock also counts the time slices other
// processes took, which lands on either side at random.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Frame>
double runMs(Frame frame)
{
    const double start = threadMs();
    for (int f = 0; f < kFrames; ++f) {
        frame();
    }
    return (threadMs() - start) / kFrames;
}

} // namespace

int main()
{
    ccResetEngine();
    CCEGLView* view = CCEGLView::createHeadless(1136, 640);
    CCDirector::sharedDirector()->setOpenGLView(view);
    QXModelController* models = QXModelController::sharedInstance();
    models->clean();
    models->createModel("QXModelGeneralSettings");
    auto* screen = static_cast<QXModelScreenScene*>(models->createModel("QXModelScreenScene"));
    screen->setKey("Bench");
    QXPScreenFlow::sharedScreenFlow()->setScene("Bench");
    auto* placedModel = static_cast<QXModelObjectAsset*>(models->createModel("QXModelObjectAssetTeleport"));

    QXPScreenScene* scene = QXPScreenScene::create();
    scene->retain();
    QXPGameplayValues* values = QXPGameplayValues::instance();
    values->setSimulationTimeScale(1.0f);
    values->setVelocityScale(1.0f);
    values->setGameSpeed(0.0f);
    values->setGameSpeedMin(0.0f);
    values->setGameSpeedMax(0.0f);
    // Far enough that nothing is removed while measuring, but tested every step.
    values->setBackDeletionThreshold(3000.0f);
    values->setSidesDeletionThreshold(3000.0f);
    scene->setGameOverDelay(1.0e9f);
    QXPhysicsWorld* world = scene->physicsWorld();
    world->setGravity(b2Vec2(0.0f, -10.0f));
    {
        b2BodyDef def;
        b2Body* ground = world->createBody(def);
        b2PolygonShape shape;
        shape.SetAsBox(60.0f, 0.5f, b2Vec2(20.0f, 0.0f), 0.0f);
        b2FixtureDef fd;
        fd.shape = &shape;
        world->createFixture(ground, fd);
    }
    for (int i = 0; i < kBodies; ++i) {
        auto* object = new BenchBody(placedModel);
        object->autorelease();
        object->setTypeFlags(kObjectKindUnit);
        object->setGameFieldNode(scene->gameField());
        scene->gameField()->addChild(object);
        object->makeBody(world, bodyPosition(i));
    }
    for (int i = 0; i < kPlaced; ++i) {
        auto* object = new QXPObjectAsset(placedModel);
        object->autorelease();
        object->setTypeFlags(kObjectKindUnit);
        object->setPosition(ccp(static_cast<float>(i % 100) * 40.0f, static_cast<float>(i / 100) * 30.0f));
        object->setGameFieldNode(scene->gameField());
        scene->gameField()->addChild(object);
    }
    CCPoolManager::sharedPoolManager()->pop();

    b2World bare(b2Vec2(0.0f, -10.0f));
    addGround(bare);
    addBareBodies(bare);
    for (int i = 0; i < kWarmUp; ++i) {
        scene->update(1.0f / 60.0f);
        bare.Step(1.0f / 60.0f, 6, 6);
    }
    const int contactsOurs = world->box2d().GetContactCount();
    const int contactsBare = bare.GetContactCount();

    // Interleaved runs, so that both see the same machine; the least disturbed run of each counts.
    double ours = 1e30;
    double plain = 1e30;
    for (int r = 0; r < kRuns; ++r) {
        ours = std::min(ours, runMs([&]() { scene->update(1.0f / 60.0f); }));
        plain = std::min(plain, runMs([&]() { bare.Step(1.0f / 60.0f, 6, 6); }));
    }
    std::printf("gameplay frame (500 dynamic bodies, 2000 placed objects): %.4f ms, contacts %d\n", ours,
                contactsOurs);
    std::printf("bare b2World::Step (same 500 bodies):                     %.4f ms, contacts %d\n", plain,
                contactsBare);
    std::printf("ratio: %.3f (goal <= 1.25)\n", ours / plain);

    scene->cleanup();
    scene->release();
    CCPoolManager::sharedPoolManager()->pop();
    QXPScreenFlow::purgeSharedScreenFlow();
    models->clean();
    return 0;
}
