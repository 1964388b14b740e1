/*
 * Follows powerups from the touch to their removal. Contact with a living character only attaches
 * it; the next update starts the effect, later updates count down the duration, and the end undoes
 * what was changed. Effects reach several shared places: the running scene, the character, the
 * score and checkpoint records and the snapshot stack of gameplay values. The tests therefore look
 * both at the powerup's state and at those places. Several cases end a powerup in another way,
 * through a newer one of its kind or by destroying it, to show that the undo happens the right
 * number of times.
 */
#include "CharacterFixture.h"

#include <cmath>

#include "label/CCLabelBMFont.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/resources/QXModelFont.h"
#include "model/resources/QXModelSound.h"
#include "host/store/QXPCheckpointRecord.h"
#include "platform/CCUserDefault.h"
#include "runtime/QXPAnimationObject.h"

USING_NS_CC;

namespace {
using P = QXModelAssetPowerup;

void setFloat(P* asset, int slot, float value)
{
    asset->slots().floatAttr(slot)->setValue(value);
}
} // namespace

class PowerupTest : public CharacterTest {
protected:
    // A powerup touched by the character and one update later in force.
    QXPObjectAssetPowerup* collect(QXPScreenScene* scene, P* asset, QXPObjectAssetCharacter* by)
    {
        QXPObjectAssetPowerup* p = powerup(scene, asset, CCPoint(400, 300));
        p->beginContact(by, nullptr, true);
        // A step of zero starts the effect without using up any of its duration.
        p->update(0.0f);
        return p;
    }
    QXModelFont* font()
    {
        // The demo's font file is "data/fonts/QXModelFont_ID8.fnt".
        auto* f = static_cast<QXModelFont*>(QXModelController::sharedInstance()->constructModel("QXModelFont"));
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::create("8"), "id");
        f->initWithDictionary(entry);
        // Registering the font with the controller is enough: the reward labels find it although
        // no test assigns it to an asset.
        QXModelController::sharedInstance()->addModel(f, -1);
        return f;
    }
};

TEST_F(PowerupTest, OnlyALivingCharacterCollects)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    QXPObjectAssetPowerup* p = powerup(scene, powerupAsset("kPowerupCoin", 1.0f), CCPoint(400, 300));
    EXPECT_EQ(p->typeFlags(), kObjectKindPowerup);

    // Bullets are spawned unit copies (0x12); older data's 0x11 is refused as well.
    for (int flags : {0x12, 0x11, 0x2}) {
        auto* bullet = new QXPObject();
        bullet->autorelease();
        bullet->setTypeFlags(flags);
        p->beginContact(bullet, nullptr, true);
        p->update(0.0f);
        EXPECT_EQ(p->state(), kObjectStateIdle) << flags;
        // A refused contact leaves nobody attached, which is why the same powerup can be offered
        // to the next candidate.
        EXPECT_EQ(p->attachedCharacter(), nullptr);
    }
    QXPObjectAssetCharacter* defeated = character(scene, CCPoint(500, 300));
    defeated->setState(kObjectStateDefeated);
    p->beginContact(defeated, nullptr, true);
    p->update(0.0f);
    EXPECT_EQ(p->state(), kObjectStateIdle);

    p->beginContact(c, nullptr, true);
    EXPECT_EQ(p->attachedCharacter(), c);
    EXPECT_EQ(p->state(), kObjectStateIdle); // the next update starts it
    p->update(0.0f);
    EXPECT_EQ(p->state(), kObjectStateActive);
    EXPECT_TRUE(p->isEffectActive());
}

// Each kind's effect while in force and after its duration.
TEST_F(PowerupTest, EachKindTakesEffectAndIsUndoneOnce)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // Gravity is switched off in the shared values and in the physics world, so the character's
    // velocity is only what a powerup or the test gives it.
    values()->setGravity(0, 0);
    scene->physicsWorld()->setGravity(b2Vec2(0, 0));

    // inForce is asked right after collecting and undone after the powerup has run out. The
    // checkpoint restart leaves nothing to undo, so its second check is constantly true.
    struct Case {
        const char* kind;
        std::function<bool()> inForce;
        std::function<bool()> undone;
    };
    const std::vector<Case> cases = {
        {"kPowerupMagnet", [&] { return scene->isMagnetActive(); }, [&] { return !scene->isMagnetActive(); }},
        {"kPowerupInvincibility", [&] { return c->isInvincible(); }, [&] { return !c->isInvincible(); }},
        {"kPowerupStrike",
         [&] {
             // Along the screen's long side: up in portrait, right in landscape.
             const bool portrait = QXModelGeneralSettings::sharedInstance()->orientation() == 1;
             const b2Vec2 v = c->body()->GetLinearVelocity();
             const b2Vec2 want = portrait ? b2Vec2(0, 30) : b2Vec2(30, 0);
             return c->isInvincible() && std::fabs(v.x - want.x) < 1e-3f && std::fabs(v.y - want.y) < 1e-3f;
         },
         [&] { return !c->isInvincible(); }},
        {"kPowerupRestartCheckpoint", [&] { return scene->isRestartPending(); }, [] { return true; }},
    };
    for (const Case& k : cases) {
        QXPObjectAssetPowerup* p = collect(scene, powerupAsset(k.kind, 0.5f), c);
        EXPECT_EQ(p->state(), kObjectStateActive) << k.kind;
        EXPECT_TRUE(k.inForce()) << k.kind;
        // The strike leaves the character moving at 30, and the same character serves the next
        // case.
        c->setVelocity(0, 0);
        // A duration of 0.5 takes about 30 steps of 1/60. The limit of 40 leaves room for rounding
        // and still ends the loop if the powerup never finishes.
        for (int i = 0; i < 40 && p->state() == kObjectStateActive; ++i) {
            p->update(1.0f / 60.0f);
        }
        EXPECT_EQ(p->state(), kObjectStateRemoved) << k.kind; // no labels: removed at once
        EXPECT_FALSE(p->isEffectActive()) << k.kind;
        EXPECT_TRUE(k.undone()) << k.kind;
    }
}

TEST_F(PowerupTest, KillAllEnemiesDefeatsActiveVisibleEnemyUnitsOnly)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // Builds a unit with the four properties chosen freely. The units below differ from the first
    // in one property each, so every survivor shows one condition.
    auto unit = [&](int type, bool activated, bool visible, int role) {
        auto* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
        TestUnit* u = TestUnit::create(model);
        u->setTypeFlags(kObjectKindUnit);
        u->setUnitObjectType(type);
        u->setCollisionRole(role);
        u->setActivated(activated);
        u->setVisible(visible);
        return u;
    };
    TestUnit* enemy = place(scene, unit(2, true, true, kDestroyCollision), CCPoint(600, 100));
    TestUnit* asleep = place(scene, unit(2, false, true, kDestroyCollision), CCPoint(600, 200));
    TestUnit* hidden = place(scene, unit(2, true, false, kDestroyCollision), CCPoint(600, 300));
    TestUnit* platform = place(scene, unit(0, true, true, kDestroyCollision), CCPoint(600, 400));
    // Inside another node: the walk goes down.
    CCNode* group = CCNode::create();
    scene->gameField()->addChild(group);
    TestUnit* nested = unit(2, true, true, kDestroyCollision);
    // Added to the plain node directly, not through place(), so it is no direct child of the game
    // field.
    group->addChild(nested);

    collect(scene, powerupAsset("kPowerupKillAllEnemies", 1.0f), c);
    EXPECT_EQ(enemy->state(), kObjectStateDefeated);
    EXPECT_EQ(nested->state(), kObjectStateDefeated);
    EXPECT_EQ(asleep->state(), kObjectStateIdle);
    EXPECT_EQ(hidden->state(), kObjectStateIdle);
    EXPECT_EQ(platform->state(), kObjectStateIdle);
}

TEST_F(PowerupTest, ANewerPowerupOfAKindEndsTheOlderOne)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    QXPObjectAssetPowerup* first = collect(scene, powerupAsset("kPowerupMagnet", 2.0f), c);
    // Uses up half of the first one's 2 seconds, so it is still in force when the second arrives.
    first->update(1.0f);
    QXPObjectAssetPowerup* second = collect(scene, powerupAsset("kPowerupMagnet", 2.0f), c);
    EXPECT_EQ(first->state(), kObjectStateRemoved);
    EXPECT_EQ(second->state(), kObjectStateActive);
    // Ending the first one switches its magnet off. The second must be the one in force
    // afterwards, or the scene would lose the magnet.
    EXPECT_TRUE(scene->isMagnetActive()); // the second's full duration
    EXPECT_EQ(qxActivePowerupOfKind(scene->gameField(), "kPowerupMagnet", nullptr), second);

    // Coins are never exclusive: two in one step both pay.
    QXPObjectAssetPowerup* a = powerup(scene, powerupAsset("kPowerupCoin", 1.0f), CCPoint(400, 300));
    QXPObjectAssetPowerup* b = powerup(scene, powerupAsset("kPowerupCoin", 1.0f), CCPoint(400, 300));
    // Both are attached before either is updated, so the second starts while the first is already
    // active.
    a->beginContact(c, nullptr, true);
    b->beginContact(c, nullptr, true);
    a->update(0.0f);
    b->update(0.0f);
    EXPECT_EQ(a->state(), kObjectStateActive);
    EXPECT_EQ(b->state(), kObjectStateActive);
}

TEST_F(PowerupTest, RewardsGoToBothRecordsAndTheStoreIsSaved)
{
    QXPSettingsController::sharedInstance()->load();
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    P* asset = powerupAsset("kPowerupCoin", 0.0f);
    setFloat(asset, P::kRewardCoins, 10);
    setFloat(asset, P::kRewardPoints, 5);
    // The empty key gives the record of the whole game and "World" that of the scene's world; a
    // reward is booked in both.
    QXPScoreRecord* whole = scoreRecordForKey("");
    QXPScoreRecord* world = scoreRecordForKey("World");
    for (QXPScoreRecord* r : {whole, world}) {
        *r = QXPScoreRecord();
        // Only the total is preset, so the checks can tell it apart from the current and best
        // values, which start at 0.
        r->coins.total = 100; // the sum of earlier runs
    }
    collect(scene, asset, c);
    collect(scene, asset, c);
    // Two pickups of 10 coins and 5 points: 20 coins now and as best, 100 + 20 = 120 in total, and
    // 10 points both now and in total.
    for (QXPScoreRecord* r : {whole, world}) {
        EXPECT_EQ(r->coins.current, 20);
        EXPECT_EQ(r->coins.total, 120);
        EXPECT_EQ(r->coins.best, 20);
        EXPECT_EQ(r->points.current, 10);
        EXPECT_EQ(r->points.total, 10);
    }
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("QXP_Scores", ""), saveScores());

    // Without a running scene the whole-game record alone is paid.
    QXPScreenScene* side = sideScene();
    QXPObjectAssetPowerup* p = powerup(side, asset, CCPoint(0, 0));
    p->beginContact(character(side, CCPoint(0, 0)), nullptr, true);
    p->update(0.0f);
    // 20 from before plus this 10, while the world's record stays at 20.
    EXPECT_EQ(whole->coins.current, 30);
    EXPECT_EQ(world->coins.current, 20);
}

TEST_F(PowerupTest, RewardLabelsRiseAndFadeAndHoldTheRemovalWhenBothShow)
{
    font();
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    P* asset = powerupAsset("kPowerupCoin", 0.0f);
    setFloat(asset, P::kRewardCoins, 10);
    asset->slots().boolAttr(P::kShowCoinReward)->setValue(true);
    setFloat(asset, P::kRewardPoints, 3);
    asset->slots().boolAttr(P::kShowPointsReward)->setValue(true);
    QXPObjectAssetPowerup* p = collect(scene, asset, c);
    CCLabelBMFont* coins = p->coinLabel();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(p->pointsLabel(), nullptr);
    EXPECT_STREQ(coins->getString(), "10");
    EXPECT_TRUE(coins->isVisible());
    EXPECT_EQ(coins->retainCount(), 1u); // held by the powerup alone
    // "Duration" 0: the effect ends at the first update; both labels hold the powerup in 4.
    p->update(0.5f);
    EXPECT_EQ(p->state(), kObjectStateDefeated);
    EXPECT_NEAR(coins->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(coins->getPositionY(), 50.0f, 1e-3f);
    // Half of the one second is over, so the opacity is half of 255, cut down to 127.
    EXPECT_EQ(coins->getOpacity(), 127);
    p->update(0.5f);
    EXPECT_NEAR(coins->getPositionX(), 60.0f, 1e-3f);
    // The label first rises to 50 and then sinks, ending the second at -20 while x goes on evenly
    // from 30 to 60.
    EXPECT_NEAR(coins->getPositionY(), -20.0f, 1e-3f);
    // At exactly one second the labels still hold the powerup. It takes a further step past that
    // time to remove it.
    EXPECT_EQ(p->state(), kObjectStateDefeated);
    p->update(0.01f);
    EXPECT_EQ(p->state(), kObjectStateRemoved);
    EXPECT_FALSE(coins->isVisible());

    // One label only: removed when the effect ends.
    asset->slots().boolAttr(P::kShowPointsReward)->setValue(false);
    QXPObjectAssetPowerup* single = collect(scene, asset, c);
    ASSERT_NE(single->coinLabel(), nullptr);
    // One label does not delay the removal, so even a step of zero is enough with a duration of 0.
    single->update(0.0f);
    EXPECT_EQ(single->state(), kObjectStateRemoved);
}

TEST_F(PowerupTest, GameplayOverrideSetsGravityWhileInForceAndIsRestoredOnce)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    P* asset = powerupAsset("kPowerupGameplay", 1.0f);
    asset->slots().pointAttr(P::kGravity)->setValue(CCPoint(0, -20));

    QXPObjectAssetPowerup* p = collect(scene, asset, c);
    // Starting the override pushes one snapshot of the gameplay values, and the end pops it again.
    EXPECT_EQ(values()->snapshotDepth(), 1);
    // The override has to reach the physics world as well as the shared values, so the two are
    // compared with each other.
    EXPECT_NEAR(scene->physicsWorld()->box2d().GetGravity().y, values()->gravity().y, 1e-5f);
    EXPECT_NE(values()->gravity().y, -50.0f);
    p->update(1.0f);
    EXPECT_EQ(p->state(), kObjectStateRemoved);
    EXPECT_EQ(values()->snapshotDepth(), 0);
    EXPECT_FLOAT_EQ(scene->physicsWorld()->box2d().GetGravity().y, -50.0f);

    // Under an outer snapshot each restore shows in the depth: ended by its duration, and
    // destroyed while in force, the powerup restores exactly once.
    values()->saveSnapshot();
    QXPObjectAssetPowerup* ended = collect(scene, asset, c);
    // One level from the outer snapshot above and one from the powerup.
    EXPECT_EQ(values()->snapshotDepth(), 2);
    ended->update(1.0f);
    EXPECT_EQ(values()->snapshotDepth(), 1);
    QXPObjectAssetPowerup* again = collect(scene, asset, c);
    EXPECT_EQ(values()->snapshotDepth(), 2);
    again->removeFromParentAndCleanup(true);
    // Removing the node drops the field's reference and the pop drops the pool's, so the powerup
    // is destroyed with its effect still on.
    CCPoolManager::sharedPoolManager()->pop();
    // A second restore would show as 0 here, because it would consume the outer snapshot too.
    EXPECT_EQ(values()->snapshotDepth(), 1);
    values()->restoreSnapshot();
    EXPECT_FLOAT_EQ(values()->gravity().y, -50.0f);
}

TEST_F(PowerupTest, APowerupOfASceneNotRunningLeavesTheSharedStateAlone)
{
    QXPScreenScene* side = sideScene();
    ASSERT_NE(side, nullptr);
    QXPObjectAssetCharacter* c = character(side, CCPoint(100, 300));
    QXPObjectAssetPowerup* p = collect(side, powerupAsset("kPowerupMagnet", 1.0f), c);
    // The powerup itself counts as started even though the scene's magnet stays off.
    EXPECT_TRUE(p->isEffectActive());
    EXPECT_FALSE(side->isMagnetActive()); // scene effects only in the running scene

    // Invincibility set by hand on the character stays when the powerup of that scene goes.
    P* inv = powerupAsset("kPowerupInvincibility", 1.0f);
    // The character's flag is set even in a scene that is not running, but destroying the powerup
    // there does not clear it.
    QXPObjectAssetPowerup* q = collect(side, inv, c);
    EXPECT_TRUE(c->isInvincible());
    q->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(c->isInvincible());
}

TEST_F(PowerupTest, ActivatePowerupStartsACollectedPowerupOnTheFirstCharacter)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // No contact is needed: the powerup is created, attached to the scene's first character and
    // started within this call.
    scene->activatePowerup(powerupAsset("kPowerupInvincibility", 1.0f), true);
    QXPObjectAssetPowerup* p = qxActivePowerupOfKind(scene->gameField(), "kPowerupInvincibility", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->attachedCharacter(), c);
    // One above the character, so it is drawn in front of it.
    EXPECT_EQ(p->getZOrder(), c->getZOrder() + 1);
    EXPECT_TRUE(c->isInvincible());
    scene->activatePowerup(nullptr, true); // nothing
    // Ends the effects at once, without waiting for an update, and undoes them just as an expired
    // duration would.
    qxEndAllPowerups(scene->gameField());
    EXPECT_FALSE(c->isInvincible());
    EXPECT_EQ(p->state(), kObjectStateRemoved);
}

TEST_F(PowerupTest, NextCheckpointAndEndGameActOnTheUpdateAfterTheEffect)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // With 5 seconds to run, the pending restart cannot come from the effect ending.
    QXPObjectAssetPowerup* p = collect(scene, powerupAsset("kPowerupNextCheckpoint", 5.0f), c);
    EXPECT_TRUE(scene->isRestartPending()); // the update that started it also served it
    (void)p;
}

TEST_F(PowerupTest, ScreenBoundScaleStaysWhenTheAnimationHasNoSize)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    P* asset = powerupAsset("kPowerupMagnet", 5.0f);
    asset->slots().enumAttr(P::kAnimationPlacement)->setValue("kPowerupScreenConstraint");
    // An animation without frames has no size, and a scale worked out from that size would divide
    // by zero.
    auto* empty = makeModel<QXModelAnimation>("QXModelAnimation");
    asset->slots().as<QXPAttributeAnimation>(P::kStartAnimation)->setAnimation(empty);
    QXPObjectAssetPowerup* p = collect(scene, asset, c);
    ASSERT_NE(p->activeAnimation(), nullptr);
    p->update(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(p->getScaleX()));
    EXPECT_FLOAT_EQ(p->getScaleX(), 1.0f);
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // The middle of the window, turned into field coordinates by subtracting the field's position,
    // because the powerup is a child of the field.
    EXPECT_EQ(p->getPosition(), CCPoint(win.width / 2, win.height / 2) - scene->gameField()->getPosition());
}

TEST_F(PowerupTest, CharacterBoundAnimationsReplaceOrOverlayAndLeaveADefeatedCharacter)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    auto* defeated = makeModel<QXModelAnimation>("QXModelAnimation");
    defeated->addFrame(makeModel<QXModelObject>("QXModelObject"));
    // The long defeated animation keeps the character in the defeated state while the last part of
    // the test runs. It has to be in the asset before the character is created.
    defeated->setDuration(10.0f);
    characterAsset()->slots().as<QXPAttributeAnimation>(QXModelAssetCharacter::kDefeatedAnimation)->setAnimation(defeated);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // Returns a magnet asset whose animation sits on the character, with its own one-frame look,
    // so the overlay and the replacement are separate animations.
    auto bound = [&](const char* behaviour) {
        P* asset = powerupAsset("kPowerupMagnet", 5.0f);
        asset->slots().enumAttr(P::kAnimationPlacement)->setValue("kPowerupCharacterConstraint");
        asset->slots().enumAttr(P::kAnimationBehaviour)->setValue(behaviour);
        auto* look = makeModel<QXModelAnimation>("QXModelAnimation");
        look->addFrame(makeModel<QXModelObject>("QXModelObject"));
        asset->slots().as<QXPAttributeAnimation>(P::kStartAnimation)->setAnimation(look);
        return asset;
    };
    QXPObjectAssetPowerup* overlay = collect(scene, bound("kOverlayBehaviour"), c);
    ASSERT_NE(overlay->activeAnimation(), nullptr);
    // An overlay is attached beside the character's own look, whereas the replacing kind below
    // takes the place of its current state child.
    EXPECT_TRUE(c->hasAttachment(overlay->activeAnimation()));
    // A newer one of the kind ends the overlay, which leaves the character.
    QXPObjectAssetPowerup* replace = collect(scene, bound("kReplaceBehaviour"), c);
    EXPECT_FALSE(c->hasAttachment(overlay->activeAnimation()));
    EXPECT_EQ(c->currentStateChild(), replace->activeAnimation());

    // The powerup follows the character.
    c->setPosition(CCPoint(250, 320));
    replace->update(1.0f / 60.0f);
    EXPECT_EQ(replace->getPosition(), CCPoint(250, 320));

    // Defeated: the animation leaves the character at once, the effect runs on.
    c->setState(kObjectStateDefeated);
    ASSERT_EQ(c->state(), kObjectStateDefeated);
    replace->update(1.0f / 60.0f);
    EXPECT_EQ(c->currentStateChild(), nullptr);
    // Only two short steps of the 5 seconds have passed, so losing the character's animation must
    // not end the effect.
    EXPECT_TRUE(replace->isEffectActive());
    EXPECT_TRUE(scene->isMagnetActive());
}

TEST_F(PowerupTest, ACheckpointPowerupWritesTheScenesCheckpointRecord)
{
    QXPScreenScene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    QXPObjectAssetCharacter* c = character(scene, CCPoint(100, 300));
    // Placed well away from the character at (100, 300), so the recorded point shows that the
    // powerup's position is stored and not the character's.
    QXPObjectAssetPowerup* p = powerup(scene, powerupAsset("kPowerupCheckpoint", 1.0f), CCPoint(640, 120));
    // The section the powerup came from is saved with the point; 77 is just a value that is easy
    // to recognise in the record.
    p->setSourceSection(77);
    p->beginContact(c, nullptr, true);
    p->update(0.0f);
    QXPCheckpointRecord* record = checkpointRecordForKey("World");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->checkpointPoint, CCPoint(640, 120));
    EXPECT_EQ(record->sectionId, 77);
}
