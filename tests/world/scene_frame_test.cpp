/*
 * Drives a gameplay scene by hand, calling update(), step() or visit() directly, and reads the
 * effect from objects placed in its field, from its physics world or from the log. Apart from the
 * navigator test, a scene comes from buildScene() and is taken down with drop(), and settings are
 * written through values() after it is built. An object that a step is expected to remove is
 * retained beforehand, so its state can still be read, and released at the end. Physics positions
 * are field positions divided by 20, so (200, 200) in the field is (10, 10) in the world.
 */
#include "SceneFixture.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "world/QXWorldObjects.h"

USING_NS_CC;

TEST_F(SceneTest, EachFrameStepsTheWorldOnceAtTheTimeScaleAndTheObjectsOnceAt1Over60)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    // With a known gravity the speed of the body shows how much time the world has simulated,
    // which the list of object steps cannot tell.
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, -10.0f));
    values()->setSimulationTimeScale(2.0f);
    StepProbe* body = place(scene, StepProbe::create(scene->physicsWorld(), b2Vec2(10.0f, 10.0f), true), ccp(200, 200));

    // A long frame is still one step of each.
    scene->update(0.5f);
    ASSERT_EQ(body->steps.size(), 1u);
    EXPECT_FLOAT_EQ(body->steps[0], 1.0f / 60.0f);
    // One world step of 2/60 s at -10 gives about -0.333. Catching up on the whole 0.5 s would
    // give a far larger speed, and the 1/60 recorded by the probe shows that the time scale
    // reaches the world but not the objects.
    EXPECT_NEAR(body->body()->GetLinearVelocity().y, -10.0f * 2.0f / 60.0f, 1e-5f);

    scene->update(0.001f);
    EXPECT_EQ(body->steps.size(), 2u);
    // The second call passed only 0.001 s and still added a full step: the speed is now twice the
    // first, about -0.667.
    EXPECT_NEAR(body->body()->GetLinearVelocity().y, -2.0f * 10.0f * 2.0f / 60.0f, 1e-5f);
    drop(scene);
}

TEST_F(SceneTest, PausedSceneNeitherStepsNorMovesUntilResumed)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, -10.0f));
    StepProbe* body = place(scene, StepProbe::create(scene->physicsWorld(), b2Vec2(10.0f, 10.0f), true), ccp(200, 200));
    scene->setPaused(true);
    EXPECT_TRUE(scene->isPaused());
    scene->update(1.0f / 60.0f);
    scene->update(1.0f / 60.0f);
    EXPECT_TRUE(body->steps.empty());
    // The empty step list covers the objects only; a speed of zero under gravity shows that the
    // world stood still as well.
    EXPECT_FLOAT_EQ(body->body()->GetLinearVelocity().y, 0.0f);

    scene->resume();
    EXPECT_FALSE(scene->isPaused());
    scene->update(1.0f / 60.0f);
    EXPECT_EQ(body->steps.size(), 1u);
    // Only the direction is checked, because this test sets no time scale from which to work out
    // an exact speed.
    EXPECT_LT(body->body()->GetLinearVelocity().y, 0.0f);
    drop(scene);
}

namespace {

// One row of the deletion table: the settings, the object to place and whether a single step
// should take it out.
struct DeletionCase {
    const char* what;
    // A negative threshold switches its edge off, here for the back and in sides for the top and
    // bottom.
    float back;
    float sides;
    CCPoint position;
    int flags;
    // What the number means depends on the kind: in the table 4 is a defeated character and 1 an
    // active powerup.
    int state;
    bool removed;
};

} // namespace

// An object goes only when its whole box is past an edge. At x = -151 the box runs from -201 to
// -101 and lies beyond -100; at -120 it runs from -170 to -70 and still reaches over. Likewise y =
// 791 puts the lowest point at 741, just above 740. The later rows show kinds and states that stay
// however far behind they are.
TEST_F(SceneTest, DeletionTestRemovesObjectsWhollyBeyondTheBackAndSideEdges)
{
    // Window 1136 x 640; with thresholds 100 the back edge is x = -100, the bottom y = -100 and
    // the top y = 740. Objects are 100 x 100 around their position.
    const DeletionCase cases[] = {
        {"wholly behind the back edge", 100, 100, ccp(-151, 320), kObjectKindUnit, 0, true},
        {"half across the back edge", 100, 100, ccp(-120, 320), kObjectKindUnit, 0, false},
        {"back edge switched off", -1, 100, ccp(-2000, 320), kObjectKindUnit, 0, false},
        {"far beyond the front edge", 100, 100, ccp(6000, 320), kObjectKindUnit, 0, false},
        {"below the bottom edge", 100, 100, ccp(500, -151), kObjectKindUnit, 0, true},
        {"above the top edge", 100, 100, ccp(500, 791), kObjectKindUnit, 0, true},
        {"sides switched off", 100, -1, ccp(500, -3000), kObjectKindUnit, 0, false},
        {"live character", 100, 100, ccp(-2000, 320), kObjectKindCharacter, 0, false},
        {"defeated character", 100, 100, ccp(-2000, 320), kObjectKindCharacter, 4, true},
        {"active powerup", 100, 100, ccp(-2000, 320), kObjectKindPowerup, 1, false},
        {"idle powerup", 100, 100, ccp(-2000, 320), kObjectKindPowerup, 0, true},
        {"background layer", 100, 100, ccp(-2000, 320), kObjectKindBackground, 0, false},
        {"text", 100, 100, ccp(-2000, 320), kObjectKindText, 0, false},
        {"group", 100, 100, ccp(-2000, 320), kObjectKindGroup, 0, false},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row has its own scene, so an object kept in one row is not in the field during the
        // next.
        QXPScreenScene* scene = buildScene();
        ASSERT_NE(scene, nullptr);
        values()->setBackDeletionThreshold(c.back);
        values()->setSidesDeletionThreshold(c.sides);
        auto* object = new QXPObject();
        object->autorelease();
        object->setTypeFlags(c.flags);
        object->setState(c.state);
        place(scene, object, c.position);
        // A removed object loses the reference its parent held, yet its parent and state are read
        // after the step.
        object->retain();
        scene->step(1.0f / 60.0f);
        // Parent and state have to agree: a removed object is out of the field and marked as
        // removed, a kept one is neither.
        EXPECT_EQ(object->getParent() == nullptr, c.removed);
        EXPECT_EQ(object->state() == kObjectStateRemoved, c.removed);
        object->release();
        drop(scene);
    }
}

TEST_F(SceneTest, AKeptObjectIsTestedAgainOnceItOrTheEdgesMove)
{
    // Steps keep the answer for an unchanged box against unchanged edges; a moved object, new
    // thresholds or a scrolled field are tested afresh, and the visible area follows them.
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    values()->setBackDeletionThreshold(100.0f);
    values()->setSidesDeletionThreshold(100.0f);
    auto* moved = new QXPObject();
    moved->autorelease();
    moved->setTypeFlags(kObjectKindUnit);
    // From -170 to -70 the box lies across the back edge at -100, so both this object and the next
    // start as kept.
    place(scene, moved, ccp(-120, 320));
    auto* edges = new QXPObject();
    edges->autorelease();
    edges->setTypeFlags(kObjectKindUnit);
    place(scene, edges, ccp(-120, 320));
    auto* scrolled = new QXPObject();
    scrolled->autorelease();
    scrolled->setTypeFlags(kObjectKindUnit);
    place(scene, scrolled, ccp(500, 320));
    for (QXPObject* o : {moved, edges, scrolled}) {
        o->retain();
    }
    scene->step(1.0f / 60.0f);
    // Nothing has changed since the first step, so this one goes by the kept answer and must come
    // to the same result.
    scene->step(1.0f / 60.0f);
    EXPECT_EQ(moved->state(), kObjectStateIdle);
    EXPECT_EQ(edges->state(), kObjectStateIdle);
    // The box ends at x = -70, left of the window itself, and the object still counts as visible:
    // the visible area reaches out to the deletion edges.
    EXPECT_TRUE(moved->isVisible());

    // Only this object changes. Its neighbour at the old position has to survive the same step,
    // which shows that the new test concerns the moved box alone.
    moved->setPosition(ccp(-151, 320));
    scene->step(1.0f / 60.0f);
    EXPECT_EQ(moved->state(), kObjectStateRemoved);
    EXPECT_EQ(edges->state(), kObjectStateIdle);
    // The back edge moves to x = -60, and the box that ends at -70 is now wholly behind it
    // although the object has not moved.
    values()->setBackDeletionThreshold(60.0f);
    scene->step(1.0f / 60.0f);
    EXPECT_FALSE(edges->isVisible());
    EXPECT_EQ(edges->state(), kObjectStateRemoved);
    EXPECT_TRUE(scrolled->isVisible());

    // The object keeps its position of 500 within the field, but the scroll puts it at -1500 on
    // screen, so a kept answer based on its own position alone would be wrong here.
    scene->gameField()->setPosition(ccp(-2000, 0));
    scene->step(1.0f / 60.0f);
    EXPECT_FALSE(scrolled->isVisible());
    EXPECT_EQ(scrolled->state(), kObjectStateRemoved);
    for (QXPObject* o : {moved, edges, scrolled}) {
        o->release();
    }
    drop(scene);
}

TEST_F(SceneTest, AnObjectCarryingAnActivePowerupStays)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    auto* carrier = new QXPObject();
    carrier->autorelease();
    carrier->setTypeFlags(kObjectKindUnit);
    // A unit this far behind is removed when it is on its own, as the deletion table shows, so the
    // active powerup added below is what keeps it.
    place(scene, carrier, ccp(-2000, 320));
    auto* powerup = new QXPObject();
    powerup->autorelease();
    powerup->setTypeFlags(kObjectKindPowerup);
    powerup->setState(kObjectStateActive);
    carrier->addChild(powerup);
    scene->step(1.0f / 60.0f);
    EXPECT_EQ(carrier->getParent(), scene->gameField());
    drop(scene);
}

TEST_F(SceneTest, ContactsReachBothObjects)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    // Without gravity the bodies are not pulled away from where they were placed.
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, 0.0f));
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    TestAsset* a = place(scene, TestAsset::create(model, true, "a"), ccp(300, 300));
    TestAsset* b = place(scene, TestAsset::create(model, false, "b"), ccp(330, 300));
    ASSERT_NE(a->body(), nullptr);
    ASSERT_NE(b->body(), nullptr);
    scene->update(1.0f / 60.0f);
    ASSERT_EQ(a->begun.size(), 1u);
    ASSERT_EQ(b->begun.size(), 1u);
    EXPECT_EQ(a->begun[0], b);
    EXPECT_EQ(b->begun[0], a);
    EXPECT_FALSE(a->presolved.empty());
    // The number of presolve calls is left open, and only equality is required: whatever one side
    // is told, the other is told too.
    EXPECT_EQ(a->presolved.size(), b->presolved.size());

    // Node and body are both sent to the same far place: 3000 / 20 = 150 and 300 / 20 = 15.
    a->setPosition(ccp(3000, 300));
    scene->physicsWorld()->setTransform(a->body(), b2Vec2(150.0f, 15.0f), 0.0f);
    // Box2D ends a contact while stepping, not when a body is moved, so the end calls arrive
    // during this update.
    scene->update(1.0f / 60.0f);
    ASSERT_EQ(a->ended.size(), 1u);
    ASSERT_EQ(b->ended.size(), 1u);
    EXPECT_EQ(a->ended[0], b);
    EXPECT_EQ(b->ended[0], a);
    drop(scene);
}

TEST_F(SceneTest, TeardownTakesTheObjectsOutBeforeTheWorldTheListenerAndTheController)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(QXPInputController::currentInputController(), scene->inputController());
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, 0.0f));
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    place(scene, TestAsset::create(model, true, "touching"), ccp(300, 300));
    TestAsset* held = place(scene, TestAsset::create(model, false, "held"), ccp(330, 300));
    scene->update(1.0f / 60.0f);
    // A contact has to be open before the teardown, or the later check that no end was reported
    // would prove nothing.
    ASSERT_EQ(held->begun.size(), 1u);
    // Someone outside the scene (the pool, a queue) still holds one object.
    held->retain();

    // Nothing the pool holds from before may outlive the scene in this check.
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    drop(scene);
    const std::vector<std::string>& lines = sceneEvents().lines;
    // The drop destroyed only the touching object. The held one is alive through the retain above
    // and writes its line when it is released.
    ASSERT_EQ(lines.size(), 1u);
    // The object went while the world was there (its body went through it); the scene logs
    // after it has deleted the world.
    const auto touching = std::find(log.begin(), log.end(), std::string("touching gone, body kept"));
    const auto deallocated = std::find(log.begin(), log.end(), std::string("QXPScreenScene - deallocated"));
    // Both lines must exist before their positions are compared, since a missing one would count
    // as the end of the log.
    ASSERT_NE(touching, log.end());
    ASSERT_NE(deallocated, log.end());
    EXPECT_LT(touching - log.begin(), deallocated - log.begin());
    // The world is gone but the held object no longer points into it, and the ended contact
    // reached nobody.
    EXPECT_EQ(held->body(), nullptr);
    EXPECT_TRUE(held->ended.empty());
    // The controller was the current one while the scene lived, and the scene must not leave it
    // set after it is gone.
    EXPECT_EQ(QXPInputController::currentInputController(), nullptr);
    held->release();
    ASSERT_EQ(lines.size(), 2u);
    // The held object dies after the world, so by then it must have no body left to destroy.
    EXPECT_EQ(lines[1], "held gone, body none");
}

TEST_F(SceneTest, FlashFadesFromFullAndShakeEndsBackInPlace)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    scene->flash(0.5f);
    scene->update(0.1f);
    // The first update still shows full opacity, because the brightness comes from the time left
    // before this update's 0.1 s is taken off.
    EXPECT_EQ(scene->flashSprite()->getOpacity(), 255);
    scene->update(0.1f);
    // Now 0.4 of the 0.5 s are left, which is 0.8 of 255, about 204 and cut to an integer as the
    // scene does.
    EXPECT_EQ(scene->flashSprite()->getOpacity(), static_cast<int>(0.4f / 0.5f * 255.0f));
    for (int i = 0; i < 4; ++i) {
        scene->update(0.1f);
    }
    // One more update than the duration needs, because the shown value is one update behind and
    // sums of 0.1 are not exact.
    scene->update(0.1f);
    EXPECT_EQ(scene->flashSprite()->getOpacity(), 0);

    scene->shake(2.0f);
    // A single sample of the shake may lie close to zero, so the largest of six is what has to
    // show movement.
    float largest = 0.0f;
    for (int i = 0; i < 6; ++i) {
        scene->update(0.1f);
        largest = std::max(largest, std::fabs(scene->getPositionX()));
        EXPECT_LE(std::fabs(scene->getPositionX()), 70.0f);
        EXPECT_LE(std::fabs(scene->getPositionY()), 70.0f);
    }
    EXPECT_GT(largest, 0.0f);
    for (int i = 0; i < 20; ++i) {
        scene->update(0.1f);
    }
    // By now 2.6 s have passed since the shake began. The comparison is exact: the scene has to be
    // put back at zero, not just come near it.
    EXPECT_EQ(scene->getPosition(), CCPointZero);
    EXPECT_TRUE(logged("[QXPScreenScene] - shake: 2.000000"));

    // A pause or a game over during a shake puts the scene, and the UI over it, back in place.
    for (bool over : {false, true}) {
        // Undoes the pause of the first pass. The game over comes in the last pass, as nothing
        // here takes it back.
        scene->setPaused(false);
        scene->shake(3.93f);  // away from the noise's lattice, where it is 0
        scene->update(0.1f);
        // The scene must really be displaced at this point, or finding it at zero afterwards would
        // say nothing.
        ASSERT_NE(scene->getPosition(), CCPointZero);
        if (over) {
            // With no delay the game over holds at once, which the assertion after it relies on.
            scene->setGameOverDelay(0.0f);
            scene->setGameOver(true);
            ASSERT_TRUE(scene->isGameOver());
        } else {
            scene->setPaused(true);
        }
        // The scene is put back within an update, so one has to run even though the game is paused
        // or over.
        scene->update(0.1f);
        EXPECT_EQ(scene->getPosition(), CCPointZero) << (over ? "game over" : "paused");
    }
    drop(scene);
}

TEST_F(SceneTest, MagnetPullsPowerupsWithinRangeAlongTheLine)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    // Without characters the centre is (0, 0).
    auto* near = new QXPObject();
    near->autorelease();
    near->setTypeFlags(kObjectKindPowerup);
    place(scene, near, ccp(200, 0));
    auto* far = new QXPObject();
    far->autorelease();
    far->setTypeFlags(kObjectKindPowerup);
    place(scene, far, ccp(0, 400));
    scene->setMagnetActive(true);
    scene->step(1.0f / 60.0f);
    // One step draws the powerup 25 points towards the centre, from 200 to 175. The other one, 400
    // away, is out of range and must not move at all.
    EXPECT_NEAR(near->getPositionX(), 175.0f, 1e-3f);
    EXPECT_NEAR(near->getPositionY(), 0.0f, 1e-3f);
    EXPECT_EQ(far->getPosition(), ccp(0, 400));
    drop(scene);
}

TEST_F(SceneTest, KeypadCodesBecomeActionsOfTheScenesController)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    QXPInputController* controller = scene->inputController();
    scene->onKeyDown(19);
    EXPECT_EQ(controller->moveDirection().y > 0.0f, true);
    scene->onKeyUp(19);
    // Releasing the key has to bring the direction back to exactly zero, so that the check of code
    // 50 below starts from rest.
    EXPECT_EQ(controller->moveDirection(), CCPointZero);
    scene->onKeyDown(50);  // nothing
    EXPECT_EQ(controller->moveDirection(), CCPointZero);
    drop(scene);
}

TEST_F(SceneTest, RefreshWithoutUiEntryLeavesNoOverlayAndRegistersNoScreen)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->overlayUi(), nullptr);
    // Counted after the scene is built, so only screens added by the refreshes would change the
    // number.
    const size_t screens = QXModelController::sharedInstance()->modelsOfClass("QXModelScreen").size();
    scene->refreshUi();
    // The second call shows that repeating a refresh does not pile anything up either.
    scene->refreshUi();
    EXPECT_EQ(scene->overlayUi(), nullptr);
    EXPECT_EQ(QXModelController::sharedInstance()->modelsOfClass("QXModelScreen").size(), screens);
    drop(scene);
}

namespace {

// Stands in for a mirror and draws nothing; it counts the calls and lets a test refuse the capture
// through ready.
class CountingMirror : public QXPSceneMirror {
public:
    bool beginCapture() override
    {
        // Refused attempts are counted too, so begins can run ahead of ends.
        ++begins;
        return ready;
    }
    void endCapture() override { ++ends; }
    int begins = 0;
    int ends = 0;
    bool ready = true;
};

} // namespace

TEST_F(SceneTest, EachMirrorCapturesTheSceneOncePerDraw)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    // The mirrors are locals, so the scene cannot own them. Both are taken off again before it is
    // dropped.
    CountingMirror first;
    CountingMirror second;
    scene->addMirror(&first);
    scene->addMirror(&second);
    // Adding a mirror a second time must have no effect: the visit still captures into it once,
    // and one removeMirror() is enough to stop it.
    scene->addMirror(&first);
    scene->visit();
    EXPECT_EQ(first.begins, 1);
    EXPECT_EQ(first.ends, 1);
    EXPECT_EQ(second.begins, 1);
    scene->removeMirror(&first);
    second.ready = false;  // nothing to capture into: no drawing, no end
    scene->visit();
    EXPECT_EQ(first.begins, 1);
    EXPECT_EQ(second.begins, 2);
    // The refused capture raised begins to 2, but the end count stays at that of the first visit.
    EXPECT_EQ(second.ends, 1);
    scene->removeMirror(&second);
    drop(scene);
}

TEST_F(SceneTest, NavigatorBuildsTheGameplaySceneOnceRegistered)
{
    // Has to run before the navigator is asked for its node, which can only hold a gameplay scene
    // once that kind is registered.
    qxRegisterWorldObjects();
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    cocos2d::CCScene* node = flow->currentNode();
    ASSERT_NE(node, nullptr);
    // The gameplay scene is not the CCScene itself but its child with tag 0.
    auto* scene = dynamic_cast<QXPScreenScene*>(node->getChildByTag(0));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->model(), screenModel);
    EXPECT_EQ(flow->currentScreenScene(), scene);
    EXPECT_EQ(QXPGameplayWorld::current(), scene);
    EXPECT_EQ(QXPGameplayWorld::current()->gameFieldNode(), scene->gameField());
    // This test has no drop(), so it clears up itself. The builder and the world source are static
    // and would otherwise reach into later tests; they are reset after the navigator has gone.
    scene->cleanup();
    QXPScreenFlow::purgeSharedScreenFlow();
    QXPScreenFlow::setGameplaySceneBuilder(nullptr);
    QXPGameplayWorld::setCurrentSource(nullptr);
}

TEST_F(SceneTest, ForwardProgressScoresIntoBothRecordsAndBackwardsOnlyLowersTheTravelledDistance)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    // Half a point for each unit travelled, so distance and score differ and cannot be mistaken
    // for each other: 6 travelled gives 3.
    values()->setScoreMultiplier(0.5f);
    // Equal bounds pin the speed at 2, so each update scrolls by 2 and three of them move the
    // field to -6.
    values()->setGameSpeedMin(2.0f);
    values()->setGameSpeedMax(2.0f);
    values()->setGameSpeed(2.0f);
    // Inside the frame: the camera only scrolls.
    scene->gameField()->setFocusPoint(ccp(500, 300));
    scene->setTravelledDistance(0.0f);
    // Far out of reach, so that no new section begins during the test.
    scene->setNextSectionDistance(1.0e9f);
    for (int i = 0; i < 3; ++i) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(scene->gameField()->getPositionX(), -6.0f, 1e-3f);
    EXPECT_NEAR(scene->travelledDistance(), 6.0f, 1e-3f);
    EXPECT_NEAR(scoreRecordForKey("")->distance.current, 3.0f, 1e-3f);
    EXPECT_NEAR(scoreRecordForKey("World")->distance.current, 3.0f, 1e-3f);
    EXPECT_NEAR(scoreRecordForKey("World")->distance.best, 3.0f, 1e-3f);

    // The same three updates at -2 bring the field back by 6, and the travelled distance returns
    // to 0.
    values()->setGameSpeedMin(-2.0f);
    values()->setGameSpeedMax(-2.0f);
    values()->setGameSpeed(-2.0f);
    for (int i = 0; i < 3; ++i) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_NEAR(scene->travelledDistance(), 0.0f, 1e-3f);
    EXPECT_NEAR(scoreRecordForKey("")->distance.current, 3.0f, 1e-3f);
    // The way back adds nothing to the total and takes nothing from it; both records keep what the
    // way forward earned.
    EXPECT_NEAR(scoreRecordForKey("World")->distance.total, 3.0f, 1e-3f);
    drop(scene);
}

TEST_F(SceneTest, GameSpeedRisesWithinItsBoundsAndWindsDownWithASlowdown)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    values()->setGameSpeedMin(1.0f);
    values()->setGameSpeedMax(1.25f);
    values()->setGameSpeedIncrease(0.1f);
    values()->setGameSpeed(0.0f);
    scene->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(values()->gameSpeed(), 1.0f);  // raised to the minimum
    scene->step(1.0f / 60.0f);
    // The increase is added once per step: 1.0 + 0.1.
    EXPECT_FLOAT_EQ(values()->gameSpeed(), 1.1f);
    scene->step(1.0f / 60.0f);
    // The speed is 1.2 after the step before, and this one would make it 1.3.
    scene->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(values()->gameSpeed(), 1.25f);  // held at the maximum
    // The slowdown is taken off in each step, and the minimum of 1.0 no longer holds: 1.25, 0.75,
    // 0.25, and then 0 where the sum would be -0.25.
    scene->setSlowdown(0.5f);
    scene->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(values()->gameSpeed(), 0.75f);
    scene->step(1.0f / 60.0f);
    scene->step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(values()->gameSpeed(), 0.0f);  // never below 0
    drop(scene);
}

namespace {

// Counts its updates; a remover also takes a neighbour out and puts new nodes in while the
// scene walks the game field.
class WalkProbe : public QXPObject {
public:
    static WalkProbe* create()
    {
        auto* probe = new WalkProbe();
        probe->autorelease();
        return probe;
    }
    void update(float dt) override
    {
        QXPObject::update(dt);
        ++updates;
        if (victim) {
            // The victim stands later in the field, so it leaves before the walk gets to it.
            // Clearing the pointer makes this happen once.
            victim->removeFromParentAndCleanup(true);
            victim = nullptr;
        }
        for (CCNode* node : toAdd) {
            if (auto* object = dynamic_cast<QXPObject*>(node)) {
                // Objects put in by place() are set up by the fixture; one added here needs its
                // game field set by hand, while a plain node has none to set.
                object->setGameFieldNode(getParent());
            }
            getParent()->addChild(node);
        }
        // Emptied so that the next step does not add the same nodes again, which cocos2d-x does
        // not allow for a node that has a parent.
        toAdd.clear();
    }
    int updates = 0;
    CCNode* victim = nullptr;
    // Plain pointers without a reference: the caller has to keep the nodes alive until they are
    // added.
    std::vector<CCNode*> toAdd;
};

// A kind the walk has not met before it appears in the middle of a step.
class LateKind : public WalkProbe {};

} // namespace

TEST_F(SceneTest, TheWalkFollowsObjectsRemovedAndAddedWhileItRuns)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    values()->setBackDeletionThreshold(100.0f);
    values()->setSidesDeletionThreshold(100.0f);
    // The order matters: the remover is reached first, its victim would be next, and the last
    // object follows the gap.
    WalkProbe* remover = place(scene, WalkProbe::create(), ccp(300, 300));
    WalkProbe* victim = place(scene, WalkProbe::create(), ccp(400, 300));
    WalkProbe* last = place(scene, WalkProbe::create(), ccp(500, 300));
    victim->retain();
    remover->victim = victim;
    // Added behind the back edge: updated and removed in the same step.
    auto* late = new LateKind();
    late->autorelease();
    late->setPosition(ccp(-2000, 300));
    late->retain();
    auto* lateKept = new LateKind();
    lateKept->autorelease();
    lateKept->setPosition(ccp(600, 300));
    CCNode* plain = CCNode::create();
    remover->toAdd = {late, lateKept, plain};

    scene->step(1.0f / 60.0f);
    EXPECT_EQ(remover->updates, 1);
    EXPECT_EQ(victim->updates, 0);
    EXPECT_EQ(victim->getParent(), nullptr);
    // Taking the victim out moves this object one place forward in the field. It must be neither
    // skipped nor updated twice.
    EXPECT_EQ(last->updates, 1);
    // New nodes go to the end of the field, so the walk that is already running still reaches
    // them, and the deletion test applies to them at once.
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(late->state(), kObjectStateRemoved);
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(lateKept->updates, 1);
    EXPECT_EQ(lateKept->getParent(), scene->gameField());
    // The plain node is not a game object, so the walk has to pass over it and leave it where it
    // is.
    EXPECT_EQ(plain->getParent(), scene->gameField());
    late->release();
    // The newly-met kind is still told apart from plain nodes on the next step.
    scene->step(1.0f / 60.0f);
    EXPECT_EQ(lateKept->updates, 2);
    EXPECT_EQ(plain->getParent(), scene->gameField());

    victim->release();
    drop(scene);
}

TEST_F(SceneTest, AnAssetTouchingAPlainObjectHearsItAndThePlainObjectIgnoresIt)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, 0.0f));
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    TestAsset* asset = place(scene, TestAsset::create(model, false, "asset"), ccp(300, 300));
    // The body is given in world units, 310 / 20 = 15.5 and 300 / 20 = 15, which puts it 10 points
    // from the asset and touching it.
    StepProbe* plain = place(scene, StepProbe::create(scene->physicsWorld(), b2Vec2(15.5f, 15.0f), true), ccp(310, 300));
    ASSERT_NE(asset->body(), nullptr);
    scene->update(1.0f / 60.0f);
    ASSERT_EQ(asset->begun.size(), 1u);
    // The other side is handed over as the object itself, although it is not an asset.
    EXPECT_EQ(asset->begun[0], plain);
    EXPECT_FALSE(asset->presolved.empty());
    drop(scene);
}
