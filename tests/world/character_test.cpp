/*
 * Places characters in a running side-view scene and checks how their Box2D bodies, states,
 * animations and sounds answer to commands and to the gameplay values. A test makes the scene
 * first, fills the shared values or the character's asset slots, places the character and then
 * runs frames. The order matters, because some settings take effect while the character is built
 * and others in its frame step. State requests show at once, while speeds, landings and a marked
 * defeat need at least one frame. Positions are in points, with 20 points to one Box2D unit, so
 * (100, 200) is a body at (5, 10).
 */
#include "CharacterFixture.h"

#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"

USING_NS_CC;

TEST_F(CharacterTest, BodyIsDynamicAndMeetsTheWorldButNotOtherCharacters)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    values()->setFixedRotation(true);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 200));
    ASSERT_NE(c->body(), nullptr);
    EXPECT_EQ(c->body()->GetType(), b2_dynamicBody);
    EXPECT_TRUE(c->body()->IsFixedRotation());
    // The filter keeps two characters apart twice over: category 2 does not match mask 1, and
    // Box2D never collides two fixtures that share a negative group, whatever their masks say.
    // World fixtures have to carry category bit 1 to be met.
    const b2Fixture* f = c->body()->GetFixtureList();
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().groupIndex, -1);
    EXPECT_FALSE(f->IsSensor());
    EXPECT_EQ(c->typeFlags(), kObjectKindCharacter);
    EXPECT_EQ(c->collisionRole(), kDestroyEnemyCollision);
    // The joint belongs to the fixed-position mode, which was off when this character was built,
    // so the pointer stays null for callers to check.
    EXPECT_EQ(c->mouseJoint(), nullptr);
    EXPECT_EQ(c->targetPosition(), CCPoint(100, 200));

    // Fixed rotation follows the gameplay value, turning the body back to the model's angle.
    values()->setFixedRotation(false);
    frames(scene, 1);
    EXPECT_FALSE(c->body()->IsFixedRotation());

    // A flag switched on after the build finds no joint: the step runs without one.
    values()->setFixedPosition(true);
    frames(scene, 3);
    EXPECT_EQ(c->mouseJoint(), nullptr);
}

TEST_F(CharacterTest, FixedPositionPullsTheBodyToTheTargetAndTheGroundBodyGoesWithTheCharacter)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    values()->setFixedPosition(true);
    // Gravity goes to zero in the gameplay values and in the physics world that already exists,
    // which leaves the mouse joint as the one pull on the body.
    values()->setGravity(0, 0);
    scene->physicsWorld()->setGravity(b2Vec2(0, 0));
    // Counted before the character exists, so the checks below measure what the character adds and
    // later takes away.
    const int bodiesBefore = scene->physicsWorld()->box2d().GetBodyCount();
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 200));
    ASSERT_NE(c->mouseJoint(), nullptr);
    EXPECT_FLOAT_EQ(c->mouseJoint()->GetMaxForce(), 10000.0f);
    EXPECT_NEAR(c->mouseJoint()->GetTarget().x, 5.0f, 1e-5f);
    EXPECT_NEAR(c->mouseJoint()->GetTarget().y, 10.0f, 1e-5f);
    // Two bodies are added: the character's own and the static end that the mouse joint is
    // anchored to. Both have to go when the character goes.
    EXPECT_EQ(scene->physicsWorld()->box2d().GetBodyCount(), bodiesBefore + 2);

    // Joystick steps move the target; the body follows.
    values()->setMoveSpeed(10, 10);
    // The step is the direction times the move speed: 2 x 10 = 20 points, which takes the target
    // from x 100 to x 120. The target jumps at once; the body needs frames to be pulled there.
    c->moveBy(2.0f, 0.0f);
    EXPECT_EQ(c->targetPosition(), CCPoint(120, 200));
    EXPECT_EQ(c->state(), kObjectStateActive);
    frames(scene, 60);
    EXPECT_NEAR(c->getPositionX(), 120.0f, 1.0f);

    // Losing control keeps the joint but takes its force away, so the body is no longer drawn to
    // the target. Regaining control restores the full 10000.
    c->setControllable(false);
    EXPECT_FLOAT_EQ(c->mouseJoint()->GetMaxForce(), 0.0f);
    c->setControllable(true);
    EXPECT_FLOAT_EQ(c->mouseJoint()->GetMaxForce(), 10000.0f);

    // Teleport moves the body, not the joint's ground body.
    c->teleport(CCPoint(300, 300));
    EXPECT_NEAR(c->body()->GetPosition().x, 15.0f, 1e-5f);

    // The parent, the controller's list and the autorelease pool may each still hold a reference.
    // All three are let go before the counts are read, since the bodies leave the world with the
    // character itself.
    c->removeFromParentAndCleanup(true);
    scene->inputController()->removeCharacter(c);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(scene->physicsWorld()->box2d().GetBodyCount(), bodiesBefore);
    // Box2D destroys the joints attached to a body together with that body, so no joint may be
    // left over once the counts are back.
    EXPECT_EQ(scene->physicsWorld()->box2d().GetJointCount(), 0);
}

TEST_F(CharacterTest, LandsOnTheFloorAndTheProbeReportsItOncePerLanding)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    TestAsset* ground = floor(scene);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 150));
    // The drop from 150 to the resting height of 80 takes a while; 90 frames leave time to fall
    // and settle before the grounded bit is read.
    frames(scene, 90);
    ASSERT_TRUE(c->controlBits() & QXPObjectAssetCharacter::kBitGrounded);
    EXPECT_NEAR(c->getPositionY(), 80.0f, 2.0f);
    // The landing: one contact of the world and one report of the probe. Standing on reports
    // nothing more.
    const int landing = countOf(ground->begun, c);
    EXPECT_EQ(landing, 2);
    frames(scene, 60);
    EXPECT_EQ(countOf(ground->begun, c), landing);

    // A jump leaves the floor; the next landing is reported again.
    c->jump();
    EXPECT_EQ(c->state(), kObjectStateJumping);
    frames(scene, 5);
    EXPECT_FALSE(c->controlBits() & QXPObjectAssetCharacter::kBitGrounded);
    // The resting height is 80 with a tolerance of 2, so anything above 82 is a real lift and not
    // contact jitter.
    EXPECT_GT(c->getPositionY(), 82.0f);
    frames(scene, 120);
    EXPECT_TRUE(c->controlBits() & QXPObjectAssetCharacter::kBitGrounded);
    // The second landing brings the same two reports as the first, so the total goes from 2 to 4.
    // A larger number would mean that standing or taking off reports too.
    EXPECT_EQ(countOf(ground->begun, c), 2 * landing);
    EXPECT_EQ(c->jumpsSinceLanding(), 0);
}

TEST_F(CharacterTest, JumpCounterAndJumpFromGround)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    floor(scene);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 80));
    frames(scene, 30);
    ASSERT_TRUE(c->controlBits() & QXPObjectAssetCharacter::kBitGrounded);

    // Two jumps are allowed between landings. The count goes 0, 1, 2, the third call leaves it at
    // 2, and touching the floor sets it back to 0.
    values()->setUpForceCounter(2);
    c->jump();
    frames(scene, 3);
    c->jump();
    frames(scene, 3);
    c->jump(); // a third before landing: nothing
    EXPECT_EQ(c->jumpsSinceLanding(), 2);
    frames(scene, 180);
    EXPECT_EQ(c->jumpsSinceLanding(), 0);

    // From the ground only: a character that never landed has no air jump...
    values()->setUpForceFromGround(true);
    QXPObjectAssetCharacter* falling = character(scene, CCPoint(800, 600));
    // No frame has run since this character was placed, so it cannot have touched anything. The
    // refused jump leaves neither a count nor the pending force bit behind.
    falling->jump();
    EXPECT_EQ(falling->jumpsSinceLanding(), 0);
    EXPECT_FALSE(falling->controlBits() & QXPObjectAssetCharacter::kBitJumpForce);
    // ...while a second jump after a ground jump works.
    c->jump();
    frames(scene, 3);
    c->jump();
    EXPECT_EQ(c->jumpsSinceLanding(), 2);

    // No up force, no jump.
    values()->setUpForce(0, 0);
    // These frames let the character land and clear the count of 2 from the jumps above; without
    // them the 0 expected below could not be told from a stale count.
    frames(scene, 180);
    c->jump();
    EXPECT_EQ(c->jumpsSinceLanding(), 0);
}

TEST_F(CharacterTest, MoveSpeedCapsEachAxisWithAPositiveSpeed)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    values()->setGravity(0, 0);
    scene->physicsWorld()->setGravity(b2Vec2(0, 0));
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    // A speed of 0 means no cap on that axis, not a cap of zero: x is held to 5 while y keeps its
    // 40.
    values()->setMoveSpeed(5, 0);
    c->setMoveDirection(1, 0);
    EXPECT_EQ(c->state(), kObjectStateActive);
    EXPECT_TRUE(c->controlBits() & QXPObjectAssetCharacter::kBitMoving);
    c->setVelocity(0, 40);
    frames(scene, 30);
    EXPECT_NEAR(c->body()->GetLinearVelocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(c->body()->GetLinearVelocity().y, 40.0f, 1e-3f); // vy is free

    // Air drag multiplies each axis while not grounded.
    values()->setCharacterFriction(0.5f, 1.0f);
    // The direction is cleared first so that no movement drives x during the drag check. One frame
    // then gives 4 x 0.5 = 2, and the factor 1 would leave y as it is.
    c->setMoveDirection(0, 0);
    EXPECT_EQ(c->state(), kObjectStateIdle);
    c->setVelocity(4, 0);
    frames(scene, 1);
    EXPECT_NEAR(c->body()->GetLinearVelocity().x, 2.0f, 1e-4f);

    // Auto image direction turns the node to the move direction.
    values()->setAutoImageDirection(true);
    c->setMoveDirection(-1, 0);
    EXPECT_LT(c->getScaleX(), 0.0f);
    c->setMoveDirection(1, 0);
    EXPECT_GT(c->getScaleX(), 0.0f);
}

TEST_F(CharacterTest, LeanForcesAddEveryStepUpToTheCap)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    values()->setGravity(0, 0);
    scene->physicsWorld()->setGravity(b2Vec2(0, 0));
    // A body with fixed rotation does not turn, so the lean forces could not be seen on it.
    values()->setFixedRotation(false);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    frames(scene, 1);
    values()->setLeftLeanForce(-1.0f);
    values()->setRightLeanForce(-1.0f);
    c->startRotateLeft();
    frames(scene, 3);
    // One unit of angular speed is added per frame, so three frames give -3. Twenty more would
    // give -23 without the cap.
    EXPECT_NEAR(c->body()->GetAngularVelocity(), -3.0f, 1e-3f);
    frames(scene, 20);
    EXPECT_NEAR(c->body()->GetAngularVelocity(), -5.0f, 1e-3f); // added while above -5
    c->stopRotateLeft();
    // The right lean works against the sign of its value: the same -1 now adds +1 per frame. From
    // -5 it takes ten frames to reach +5, and the rest show the cap on this side.
    c->startRotateRight();
    frames(scene, 30);
    EXPECT_NEAR(c->body()->GetAngularVelocity(), 5.0f, 1e-3f);
    c->stopRotateRight();
    values()->setRotationScale(0.5f);
    // With neither lean held, the frame multiplies the spin by the rotation scale: 5 x 0.5 = 2.5.
    frames(scene, 1);
    EXPECT_NEAR(c->body()->GetAngularVelocity(), 2.5f, 1e-3f);
    // The tilt control's factor scales both forces.
    c->setRotationInputFactor(0.5f);
    c->startRotateRight();
    frames(scene, 1);
    // The lean adds 1 x 0.5 to 2.5, giving 3.0. The rotation scale of 0.5 is not applied in this
    // frame, or the result would be lower: it acts while no lean is held.
    EXPECT_NEAR(c->body()->GetAngularVelocity(), 3.0f, 1e-3f);
}

TEST_F(CharacterTest, DefeatFlashesShakesFallsAndEndsInRemoval)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    characterAsset()->slots().floatAttr(QXModelAssetCharacter::kCameraFlash)->setValue(0.5f);
    characterAsset()->slots().floatAttr(QXModelAssetCharacter::kCameraShake)->setValue(0.25f);
    characterAsset()->slots().floatAttr(QXModelAssetCharacter::kFallAttribute)->setValue(2.0f);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    QXPObjectAssetCharacter* other = character(scene, CCPoint(500, 300));
    // The defeat takes the character out of the scene and out of the controller's list. This extra
    // reference keeps it valid for the checks that follow and is given back at the end.
    c->retain();
    other->setShooting(true);
    c->setShooting(true);

    // Invincible: no defeat.
    c->setInvincible(true);
    EXPECT_EQ(c->invincibilityLevel(), 100);
    c->setState(kObjectStateDefeated);
    // The refused defeat changes nothing: the shooting state set above is still there.
    // Invincibility has to be off again before the real defeat.
    EXPECT_EQ(c->state(), kObjectStateShooting);
    c->setInvincible(false);

    // Marking is a request that the next step carries out, unlike setState, which acts during the
    // call.
    c->markDefeated();
    frames(scene, 1);
    // Without a defeated animation the character is removed at once.
    EXPECT_EQ(c->state(), kObjectStateRemoved);
    EXPECT_GT(scene->flashTime() + scene->shakeTime(), 0.0f);
    EXPECT_TRUE(logged("deathAnimationDidEnd --- "));
    EXPECT_FALSE(c->controlBits() & QXPObjectAssetCharacter::kBitShooting);
    // The other character keeps shooting.
    EXPECT_EQ(other->state(), kObjectStateShooting);
    const auto& listed = scene->inputController()->getCharacters();
    // The list holds pointers to the controllable base, so the character is converted to that type
    // before it is compared.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<QXPControllableCharacter*>(c)), 0);
    // Out of 5 nothing.
    c->setState(kObjectStateIdle);
    EXPECT_EQ(c->state(), kObjectStateRemoved);
    c->release();
}

TEST_F(CharacterTest, ADefeatedCharacterFallsThroughTheWorld)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    characterAsset()->slots().floatAttr(QXModelAssetCharacter::kFallAttribute)->setValue(2.0f);
    auto* defeated = makeModel<QXModelAnimation>("QXModelAnimation");
    defeated->addFrame(makeModel<QXModelObject>("QXModelObject"));
    // A duration of 10 seconds outlasts the frames run below, so the character stays defeated
    // instead of being removed when its animation ends.
    defeated->setDuration(10.0f);
    characterAsset()->slots().as<QXPAttributeAnimation>(QXModelAssetCharacter::kDefeatedAnimation)->setAnimation(defeated);
    floor(scene);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 80));
    frames(scene, 20);
    c->setState(kObjectStateDefeated);
    EXPECT_EQ(c->state(), kObjectStateDefeated);
    ASSERT_NE(c->defeatedAnimation(), nullptr);
    EXPECT_TRUE(c->isFalling());
    c->setState(kObjectStateActive); // ignored while defeated
    EXPECT_EQ(c->state(), kObjectStateDefeated);
    frames(scene, 1);
    // A sensor fixture still reports contacts but gets no collision response, which is what lets
    // the body sink through the floor it was resting on.
    EXPECT_TRUE(c->body()->GetFixtureList()->IsSensor());
    // The defeat first throws the body upward at 2 x 20 = 40. One frame of gravity takes a little
    // off, hence the bound of 30.
    EXPECT_GT(c->body()->GetLinearVelocity().y, 30.0f); // (0, fall x 20), then gravity
    frames(scene, 240);
    EXPECT_LT(c->getPositionY(), 0.0f); // through the floor
}

TEST_F(CharacterTest, WallsTakeNoFrictionFloorsTheFullPlatformFriction)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    values()->setPlatformFriction(0.8f);
    TestAsset* ground = floor(scene);
    // One point below the resting height of 80, so the character touches the floor from the start.
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 79));
    frames(scene, 10);
    const b2ContactEdge* edge = c->body()->GetContactList();
    ASSERT_NE(edge, nullptr);
    EXPECT_NEAR(edge->contact->GetFriction(), 0.8f, 1e-4f);

    // A wall: the floor stood on end beside the character.
    auto* wallModel = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    wallModel->setScale(CCPoint(1.0f, 10.0f));
    TestAsset* wall = place(scene, TestAsset::create(wallModel, false, "wall"), CCPoint(700, 400));
    (void)ground;
    (void)wall;
    QXPObjectAssetCharacter* w = character(scene, CCPoint(649, 400));
    values()->setGravity(0, 0);
    scene->physicsWorld()->setGravity(b2Vec2(0, 0));
    // Speed 3 is 60 points a second, or about one point per frame, enough to press the character
    // against the wall within the five frames.
    w->setVelocity(3, 0);
    frames(scene, 5);
    bool found = false;
    for (const b2ContactEdge* e = w->body()->GetContactList(); e; e = e->next) {
        // Box2D lists a contact as soon as the bounding boxes overlap, so pairs that do not really
        // touch are skipped. The flag makes the test fail if no touching contact was checked at
        // all.
        if (e->contact->IsTouching()) {
            EXPECT_NEAR(e->contact->GetFriction(), 0.0f, 1e-4f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(CharacterTest, BulletSpawnerIsAHarmlessChildThatMeetsNothing)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    // The unit kind stands in for the units' own.
    QXPObjectAsset::registerKind("QXModelObjectAssetUnit", [](QXModelObjectAsset* model) -> QXPObjectAsset* {
        return TestAsset::create(model, false, "bullet spawner");
    });
    giveBulletAnimation();
    // Taken after the bullet animation's models exist, so the difference counts just what placing
    // the character registers.
    const size_t models = QXModelController::sharedInstance()->modelCount();
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    QXPObjectAsset* spawner = c->bulletSpawner();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->getParent(), c);
    EXPECT_TRUE(spawner->isSpawner());
    EXPECT_EQ(spawner->typeFlags(), kObjectKindCharacter);
    ASSERT_NE(spawner->body(), nullptr);
    for (const b2Fixture* f = spawner->body()->GetFixtureList(); f; f = f->GetNext()) {
        // With an empty mask, Box2D's filter rejects every partner unless both share a positive
        // group, so the spawner never pushes or blocks anything.
        EXPECT_EQ(f->GetFilterData().maskBits, 0);
    }
    // The bullet's models are the character's own: none registered.
    EXPECT_EQ(QXModelController::sharedInstance()->modelCount(), models + 1); // the placed model

    // A defeat stops the character's own spawner.
    spawner->setSpawning(true);
    c->setState(kObjectStateDefeated);
    EXPECT_FALSE(spawner->isSpawning());
}

TEST_F(CharacterTest, OneShootLoopPerCharacterWhateverThePressSources)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    auto* sound = makeModel<QXModelSound>("QXModelSound");
    characterAsset()->slots().as<QXPAttributeSound>(QXModelAssetCharacter::kShootSound)->setValue(sound);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    c->setShooting(true);
    const int first = c->shootSoundId();
    // The loop is already playing here. A second press must neither raise this count nor change
    // the id, or the first loop could no longer be stopped through the stored id.
    const int playing = cocos2d::experimental::AudioEngine::playingCount();
    c->setShooting(true); // a second source
    EXPECT_EQ(c->shootSoundId(), first);
    EXPECT_EQ(cocos2d::experimental::AudioEngine::playingCount(), playing);
    // Presses are not counted: one release ends the loop even after two presses, and -1 marks that
    // no loop runs.
    c->setShooting(false);
    EXPECT_EQ(c->shootSoundId(), -1);
}

TEST_F(CharacterTest, OneAnimationShowsByStateAndAStateChildHidesThemAll)
{
    QXPScreenScene* scene = sideScene();
    ASSERT_NE(scene, nullptr);
    auto anim = [&](int slot) {
        auto* a = makeModel<QXModelAnimation>("QXModelAnimation");
        a->addFrame(makeModel<QXModelObject>("QXModelObject"));
        characterAsset()->slots().as<QXPAttributeAnimation>(slot)->setAnimation(a);
    };
    anim(QXModelAssetCharacter::kDefaultAnimation);
    anim(QXModelAssetCharacter::kMoveAnimation);
    anim(QXModelAssetCharacter::kJumpAnimation);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(300, 300));
    c->setVisible(true);
    ASSERT_NE(c->defaultAnimation(), nullptr);
    EXPECT_TRUE(c->defaultAnimation()->isVisible());
    EXPECT_FALSE(c->moveAnimation()->isVisible());
    c->setMoveDirection(1, 0);
    EXPECT_TRUE(c->moveAnimation()->isVisible());
    EXPECT_FALSE(c->defaultAnimation()->isVisible());
    c->jump();
    EXPECT_TRUE(c->jumpAnimation()->isVisible());
    EXPECT_FALSE(c->moveAnimation()->isVisible());

    CCNode* look = CCNode::create();
    // A state child takes the place of the character's own animations. The state goes on
    // underneath, so removing the child brings back the jump animation and not the default one.
    c->addStateChild(kStateChildPowerup, look);
    for (QXPAnimationObject* a : {c->defaultAnimation(), c->moveAnimation(), c->jumpAnimation()}) {
        EXPECT_FALSE(a->isVisible());
    }
    c->removeStateChild(kStateChildPowerup, look);
    EXPECT_TRUE(c->jumpAnimation()->isVisible());
}
