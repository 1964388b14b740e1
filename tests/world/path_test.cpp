/*
 * Checks paths that catch nearby physics bodies and carry them from point to point. The first
 * tests cover the plain steering functions; the others use a path and contact bodies in one game
 * field and one physics world. captureObjects() picks the followers, and each moveAlongPath() call
 * is one step that pushes them toward their target, advances the target on arrival or lets them
 * go. A captured body loses its gravity and its controls and carries a flag that keeps other paths
 * away, so the tests also check that release gives all of this back.
 */
#include "TriggerObjects.h"
#include "WorldFixture.h"

#include <cmath>

#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "world/triggers/QXPObjectAssetPath.h"
#include "world/triggers/QXPathSteering.h"

USING_NS_CC;

TEST(PathSteering, TurnRateIsZeroForAPushWithoutDirection)
{
    EXPECT_FLOAT_EQ(qxpath::turnRate(b2Vec2(1, 0), b2Vec2(0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(qxpath::turnRate(b2Vec2(1, 0), b2Vec2(1e-9f, 0)), 0.0f);
    // The rate is ten times the signed angle from facing to push, positive to the left. The push
    // is 2 long here and 3 below, which shows that its length does not matter.
    EXPECT_NEAR(qxpath::turnRate(b2Vec2(1, 0), b2Vec2(0, 2)), 10.0f * b2_pi / 2.0f, 1e-5f);
    EXPECT_NEAR(qxpath::turnRate(b2Vec2(0, 1), b2Vec2(3, 0)), -10.0f * b2_pi / 2.0f, 1e-5f);
    // A zero facing has no angle either; atan2(0, 0) is 0, not NaN.
    EXPECT_FALSE(std::isnan(qxpath::turnRate(b2Vec2(0, 0), b2Vec2(1, 0))));
}

TEST(PathSteering, AttractionBlendsTheVelocityTowardTheTarget)
{
    const b2Vec2 v(3, 4);
    const b2Vec2 d = qxpath::directionTo(b2Vec2(0, 10));
    EXPECT_EQ(qxpath::blendVelocity(v, d, 5.0f, 100.0f), b2Vec2(0, 5));
    EXPECT_EQ(qxpath::blendVelocity(v, d, 5.0f, 0.0f), v);
    // At 50 percent, half of the old velocity (1.5, 2) is added to half of the full push (0, 5),
    // giving (1.5, 4.5).
    const b2Vec2 half = qxpath::blendVelocity(v, d, 5.0f, 50.0f);
    EXPECT_FLOAT_EQ(half.x, 1.5f);
    EXPECT_FLOAT_EQ(half.y, 2.0f + 2.5f);
    // Shorter than the epsilon: left as it is.
    EXPECT_EQ(qxpath::directionTo(b2Vec2(1e-8f, 0)), b2Vec2(1e-8f, 0));
}

namespace {

class PathTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        field = TestGameField::create();
        // The field is created autoreleased. The extra reference keeps it alive when a test pops
        // the pool, and TearDown gives it back.
        field->retain();
        model = makeModel<QXModelObjectAssetPath>("QXModelObjectAssetPath");
        model->setPosition(ccp(100, 100));
        model->slots().floatAttr(QXModelObjectAssetPath::kSearchRadius)->setValue(50.0f);
        // Points are relative to the path's position (100, 100), so a follower's targets are (100,
        // 100), (200, 100), (300, 100) and (400, 100) in the field.
        model->setPoints({ccp(100, 0), ccp(200, 0), ccp(300, 0)});
        set(QXModelObjectAssetPath::kKeepVelocity, false);
    }
    void TearDown() override
    {
        field->release();
        WorldTest::TearDown();
    }
    void set(int slot, bool value) { model->slots().boolAttr(slot)->setValue(value); }
    void set(int slot, float value) { model->slots().floatAttr(slot)->setValue(value); }
    void set(int slot, const char* key) { model->slots().enumAttr(slot)->setValue(key); }

    // Creates a path in the field from the shared model. The path keeps reading that model, so an
    // attribute set after this call still changes how it behaves.
    QXPObjectAssetPath* path()
    {
        QXPObjectAssetPath* object = QXPObjectAssetPath::create(model);
        object->setGameFieldNode(field);
        field->addChild(object);
        object->initPhysics(&world, true);
        return object;
    }
    // Adds a body with the given kind flags at a point in the field. Field order matters, because
    // captured objects are later walked in that order.
    ContactBody* body(int flags, const CCPoint& at, QXModelObjectAsset* bodyModel = nullptr)
    {
        ContactBody* object = ContactBody::create(&world, bodyModel, flags, at);
        object->setGameFieldNode(field);
        field->addChild(object);
        return object;
    }
    // Puts the follower on its target and steps the path once; the new target.
    CCPoint arrive(QXPObjectAssetPath* p, QXPObjectAsset* object)
    {
        // Needs at least one follower. When the step releases the last one, the result is (-1,
        // -1), which is none of the path's targets.
        object->setPosition(p->followers().at(0).target);
        p->moveAlongPath();
        return p->followers().empty() ? ccp(-1, -1) : p->followers()[0].target;
    }

    QXPhysicsWorld world{b2Vec2(0.0f, -10.0f)};
    TestGameField* field = nullptr;
    QXModelObjectAssetPath* model = nullptr;
};

} // namespace

TEST_F(PathTest, CapturesWhatItsFilterTakesWithinTheSearchRadius)
{
    QXModel* asset = nullptr;
    QXModelObjectAsset* unitModel = makeUnitModel(&asset);
    QXModelObjectAsset* otherUnit = makeUnitModel();
    // The path stands at (100, 100) with a radius of 50, so (100, 150) is still taken and (100,
    // 151) is not. States 4 and 5 are refused even right on the path. An asset key of "-1" takes
    // units of any asset, while a real id takes only units whose model belongs to that asset.
    struct Case {
        const char* affected;
        std::string assetKey;
        int flags;
        QXModelObjectAsset* bodyModel;
        CCPoint at;
        int state;
        bool captured;
    } cases[] = {
        {"kAll", "-1", kObjectKindCharacter, nullptr, ccp(140, 100), 0, true},
        {"kAll", "-1", kObjectKindUnit, unitModel, ccp(100, 150), 0, true},    // on the radius
        {"kAll", "-1", kObjectKindUnit, unitModel, ccp(100, 151), 0, false},   // beyond it
        {"kAll", "-1", kObjectKindCharacter, nullptr, ccp(100, 100), 4, false},
        {"kAll", "-1", kObjectKindCharacter, nullptr, ccp(100, 100), 5, false},
        {"kCharacter", "-1", kObjectKindCharacter, nullptr, ccp(100, 100), 0, true},
        {"kCharacter", "-1", kObjectKindUnit, unitModel, ccp(100, 100), 0, false},
        {"kAssets", "-1", kObjectKindUnit, otherUnit, ccp(100, 100), 0, true},
        {"kAssets", "-1", kObjectKindCharacter, nullptr, ccp(100, 100), 0, false},
        {"kAssets", std::to_string(asset->id()), kObjectKindUnit, unitModel, ccp(100, 100), 0, true},
        {"kAssets", std::to_string(asset->id()), kObjectKindUnit, otherUnit, ccp(100, 100), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.affected) + " " + c.assetKey + " flags " + std::to_string(c.flags) + " state " +
                     std::to_string(c.state));
        set(QXModelObjectAssetPath::kAffectedAsset, c.affected);
        set(QXModelObjectAssetPath::kAsset, c.assetKey.c_str());
        // Each case gets its own path, because the filter comes from the model and followers of an
        // earlier case would blur the result.
        QXPObjectAssetPath* p = path();
        ContactBody* object = body(c.flags, c.at, c.bodyModel);
        object->setState(c.state);
        p->captureObjects(field->getChildren());
        const bool captured = !p->followers().empty() && p->followers().back().object == object;
        EXPECT_EQ(captured, c.captured);
        if (captured) {
            EXPECT_TRUE(object->typeFlags() & kObjectKindCarried);
            EXPECT_FALSE(object->isControllable());
            EXPECT_EQ(object->body()->GetGravityScale(), 0.0f);
            EXPECT_EQ(p->followers().back().target, ccp(100, 100));
        }
        // cleanup() has to let the followers go, so the carried flag is gone before the field is
        // emptied for the next case.
        p->cleanup();
        EXPECT_FALSE(object->typeFlags() & kObjectKindCarried);
        field->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(PathTest, CarriedObjectIsNotTakenBySecondPathAndBodilessOnesAreSkipped)
{
    QXPObjectAssetPath* first = path();
    QXPObjectAssetPath* second = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    // Created without a physics world, so it has no body. It stands at the same spot as the real
    // one and is left out for that reason alone.
    ContactBody* ghost = ContactBody::create(nullptr, nullptr, kObjectKindCharacter, ccp(100, 100));
    field->addChild(ghost);
    first->captureObjects(field->getChildren());
    second->captureObjects(field->getChildren());
    ASSERT_EQ(first->followers().size(), 1u);
    EXPECT_EQ(first->followers()[0].object, object);
    EXPECT_TRUE(second->followers().empty());
    // The path never captures itself nor another path (neither has a body).
    EXPECT_EQ(object->listenerCount(), 1u);
}

TEST_F(PathTest, VelocityIsReplacedAtFullAttractionAndKeptAtNone)
{
    set(QXModelObjectAssetPath::kSpeed, 5.0f);
    set(QXModelObjectAssetPath::kAttractionForce, 100.0f);
    QXPObjectAssetPath* p = path();
    // The body is 40 above its target, so the push points straight down and the full blend turns
    // (7, 7) into (0, -5).
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 140));
    object->body()->SetLinearVelocity(b2Vec2(7, 7));
    p->captureObjects(field->getChildren());
    p->moveAlongPath();
    EXPECT_NEAR(object->body()->GetLinearVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(object->body()->GetLinearVelocity().y, -5.0f, 1e-5f);

    set(QXModelObjectAssetPath::kAttractionForce, 0.0f);
    set(QXModelObjectAssetPath::kImageDirection, true);
    object->body()->SetLinearVelocity(b2Vec2(7, 7));
    object->body()->SetAngularVelocity(3.0f);
    p->moveAlongPath();
    EXPECT_EQ(object->body()->GetLinearVelocity(), b2Vec2(7, 7));
    // No push, no turn (and no NaN in the body).
    EXPECT_EQ(object->body()->GetAngularVelocity(), 0.0f);
}

TEST_F(PathTest, ImageDirectionTurnsTheBodyTowardItsPush)
{
    set(QXModelObjectAssetPath::kImageDirection, true);
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 60));  // below its target
    p->captureObjects(field->getChildren());
    p->moveAlongPath();
    // Facing +x, pushed +y: a quarter turn to the left.
    EXPECT_NEAR(object->body()->GetAngularVelocity(), 10.0f * b2_pi / 2.0f, 1e-4f);
    // Sitting on the target: no push, no turn.
    object->setPosition(ccp(100, 100));
    p->moveAlongPath();
    EXPECT_FALSE(std::isnan(object->body()->GetAngularVelocity()));
}

TEST_F(PathTest, SingleModeWalksThePointsAndReleasesAtTheEnd)
{
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    // A follower first heads for the path's own position, so this first arrival already stands
    // there and moves the target on to point 0.
    EXPECT_EQ(arrive(p, object), ccp(200, 100));
    EXPECT_EQ(arrive(p, object), ccp(300, 100));
    EXPECT_EQ(arrive(p, object), ccp(400, 100));
    object->body()->SetLinearVelocity(b2Vec2(4, 4));
    object->setPosition(ccp(400, 100));
    // Arriving at the last point with nothing left ends the ride. The release undoes the capture
    // and, with the velocity not kept, also stops the body.
    p->moveAlongPath();
    EXPECT_TRUE(p->followers().empty());
    EXPECT_EQ(object->body()->GetLinearVelocity(), b2Vec2(0, 0));  // "Keep Velocity" off
    EXPECT_FALSE(object->typeFlags() & kObjectKindCarried);
    EXPECT_TRUE(object->isControllable());
    EXPECT_EQ(object->body()->GetGravityScale(), 1.0f);
    EXPECT_EQ(object->listenerCount(), 0u);
}

TEST_F(PathTest, PingPongGoesBackThroughThePointsToThePathPosition)
{
    set(QXModelObjectAssetPath::kPlayMode, "kPlayModePingPong");
    set(QXModelObjectAssetPath::kImageDirection, true);
    set(QXModelObjectAssetPath::kImageTransition, "kFlip");
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    std::vector<CCPoint> visited{p->followers()[0].target};
    std::vector<float> scales;
    for (int i = 0; i < 12; ++i) {
        const CCPoint next = arrive(p, object);
        // The same target can come back from two steps in a row, so only changes are recorded and
        // the order of the points is compared without the repeats.
        if (!(next == visited.back())) {
            visited.push_back(next);
        }
        scales.push_back(object->getScaleX());
    }
    const std::vector<CCPoint> expected{ccp(100, 100), ccp(200, 100), ccp(300, 100), ccp(400, 100), ccp(300, 100),
                                        ccp(200, 100), ccp(100, 100), ccp(200, 100)};
    // Checked before the resize, which would otherwise fill a list that is too short with default
    // points.
    ASSERT_GE(visited.size(), expected.size());
    visited.resize(expected.size());
    EXPECT_EQ(visited, expected);
    // The image flips at each end.
    EXPECT_EQ(scales[2], 1.0f);
    // Steps 0 to 2 only make (200, 100), (300, 100) and (400, 100) the target. Step 3 is the first
    // that stands on the last point, so the flip appears there.
    EXPECT_EQ(scales[3], -1.0f);
    EXPECT_EQ(scales.back(), 1.0f);
}

TEST_F(PathTest, LoopModeMovesTheBodyBackToThePathPosition)
{
    set(QXModelObjectAssetPath::kPlayMode, "kPlayModeLoop");
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    arrive(p, object);
    arrive(p, object);
    arrive(p, object);
    EXPECT_EQ(arrive(p, object), ccp(200, 100));  // point 0 again
    EXPECT_EQ(p->followers()[0].nextIndex, 0);
    // The body uses physics units: 100 in the field is 5 here, so 20 field units make one physics
    // unit.
    EXPECT_NEAR(object->body()->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(object->body()->GetPosition().y, 5.0f, 1e-5f);
}

TEST_F(PathTest, PathWithoutPointsTargetsItsPositionTwiceThenEnds)
{
    model->setPoints({});
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    EXPECT_EQ(arrive(p, object), ccp(100, 100));
    // With no points, index 0 falls back to the path's position. The first arrival therefore gets
    // the same target again, and only the second one runs past the end.
    EXPECT_EQ(p->followers()[0].nextIndex, 1);
    arrive(p, object);
    EXPECT_TRUE(p->followers().empty());
    EXPECT_EQ(p->pointAt(-1), ccp(100, 100));
    EXPECT_EQ(p->pointAt(0), ccp(100, 100));
}

TEST_F(PathTest, StrayingFollowerIsReleasedOnlyBeforeTheFirstArrival)
{
    QXPObjectAssetPath* p = path();
    // b is added before a, so it is also captured and walked first. The check below depends on
    // this order.
    ContactBody* b = body(kObjectKindCharacter, ccp(110, 100));
    ContactBody* a = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    ASSERT_EQ(p->followers().size(), 2u);
    b->setPosition(ccp(100, 156));  // beyond 1.1 x 50 of its target
    p->moveAlongPath();             // a arrives in the same walk, after b was marked
    ASSERT_EQ(p->followers().size(), 1u);
    EXPECT_EQ(p->followers()[0].object, a);
    // Once a has arrived, the path stops checking for strays. b was marked earlier in the same
    // walk and is still released.
    EXPECT_FALSE(p->escapeCheck());
    EXPECT_FALSE(b->typeFlags() & kObjectKindCarried);

    // Far outside 55 from its target, yet kept, because the distance no longer counts after the
    // first arrival.
    a->setPosition(ccp(900, 900));
    p->moveAlongPath();
    EXPECT_EQ(p->followers().size(), 1u);
}

TEST_F(PathTest, FollowersAreDroppedWhenRemovedAndReleasedWhenThePathGoes)
{
    QXPObjectAssetPath* p = path();
    ContactBody* gone = body(kObjectKindCharacter, ccp(100, 100));
    ContactBody* kept = body(kObjectKindCharacter, ccp(100, 100));
    kept->retain();
    p->captureObjects(field->getChildren());
    ASSERT_EQ(p->followers().size(), 2u);
    // The path listens to its followers' states, so this one is dropped right away, without a
    // step.
    gone->setState(kObjectStateRemoved);
    ASSERT_EQ(p->followers().size(), 1u);
    EXPECT_EQ(p->followers()[0].object, kept);

    // Destroyed without being defeated or cleaned up: the follower is still let go.
    CCPoolManager::sharedPoolManager()->pop();
    // Without cleanup and with the pool already emptied, removing the path destroys it. Only its
    // destructor is left to release the follower and take its listener off.
    field->removeChild(p, false);
    ContactBody* survivor = kept;
    EXPECT_EQ(survivor->listenerCount(), 0u);
    EXPECT_FALSE(survivor->typeFlags() & kObjectKindCarried);
    EXPECT_TRUE(survivor->isControllable());
    survivor->setState(kObjectStateRemoved);  // no call into the freed path
    survivor->release();
}

TEST_F(PathTest, DefeatReleasesEveryFollowerAndBoundsCoverThePoints)
{
    QXPObjectAssetPath* p = path();
    ContactBody* object = body(kObjectKindCharacter, ccp(100, 100));
    p->captureObjects(field->getChildren());
    p->setState(kObjectStateDefeated);
    EXPECT_TRUE(p->followers().empty());
    EXPECT_TRUE(object->isControllable());

    const CCRect r = p->boundingRect();
    // The box spans 20 to each side of the position (100, 100) and is widened to 15 beyond the
    // last point, so x ends at 415. In y the points would reach only 115, so 120 from the position
    // stands.
    EXPECT_FLOAT_EQ(r.getMinX(), 80.0f);
    EXPECT_FLOAT_EQ(r.getMinY(), 80.0f);
    EXPECT_FLOAT_EQ(r.getMaxX(), 100.0f + 300.0f + 15.0f);
    EXPECT_FLOAT_EQ(r.getMaxY(), 120.0f);
}
