/*
 * Placed models are turned into asset objects through the factory, and the objects and the
 * game-field camera are then driven by hand, one update at a time. Creators registered by the
 * tests record each model they receive, which separates a model refused beforehand from one that
 * was built. Damage, listeners, state children and loop sounds are checked between steps, because
 * several effects only appear with the next update. Kinds, settings and the random seed are
 * process-wide, so each test sets those it depends on before calling the factory.
 */
#include "SceneFixture.h"

#include <cstdlib>
#include <cstring>

#include "base/CCPlistDocument.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelAsset.h"
#include "model/resources/QXModelSound.h"
#include "world/QXWorldObjects.h"

USING_NS_CC;

namespace {

// A kind built by the factory rows under test: counts what it was asked to build.
struct KindCalls {
    // In call order. An empty list shows that the factory turned the model down before it reached
    // the creator.
    std::vector<QXModelObjectAsset*> models;
};

// The returned creator keeps a reference to `calls`, so it may run only while the test's local
// KindCalls is alive.
QXPObjectAsset::KindCreator countingCreator(KindCalls& calls)
{
    return [&calls](QXModelObjectAsset* model) -> QXPObjectAsset* {
        calls.models.push_back(model);
        return TestAsset::create(model, false, "built");
    };
}

void setAppearanceChance(QXModelAssetPowerup* asset, int chance)
{
    // The attribute name holds the bytes D1 81 where an ASCII c would be expected, so a retyped
    // name would not match. The literal is split because a hex escape takes every hex digit that
    // follows: joined up, the final e would become part of \x81.
    static_cast<QXPAttributeFloat*>(asset->attributeNamed("Appearance Chan\xD1\x81"
                                                          "e"))
        ->setIntValue(chance);
}

// One of the demo's sounds ("data/sounds/QXModelSound_ID<id>.wav"), not registered.
class DemoSound : public QXModelSound {
public:
    // Created with new and kept out of the registry, so whoever builds one owns the first
    // reference and has to release it.
    explicit DemoSound(unsigned int id)
    {
        setIdDirect(id);
        setFileFormat("wav");
    }
};

// An asset object with a loop sound of its own (placed models answer none).
class LoopingAsset : public QXPObjectAsset {
public:
    // Once this returns, the caller may release its own reference to `sound`, since the object
    // holds the model itself.
    static LoopingAsset* create(QXModelObjectAsset* model, QXModelSound* sound)
    {
        auto* object = new LoopingAsset(model);
        object->autorelease();
        object->setLoopSound(sound);
        // The loop is stopped when the object goes: the sound outlives it.
        object->holdModel(sound);
        return object;
    }

private:
    using QXPObjectAsset::QXPObjectAsset;
};

} // namespace

TEST_F(SceneTest, StateChildrenShowTheLowestKeyAndTheLastAddedAmongEqualKeys)
{
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    TestAsset* object = TestAsset::create(model, false, "owner");
    CCNode* moveA = CCNode::create();
    CCNode* powerup = CCNode::create();
    CCNode* moveB = CCNode::create();
    object->addStateChild(kStateChildMove, moveA);
    object->addStateChild(kStateChildPowerup, powerup);
    object->addStateChild(kStateChildMove, moveB);
    object->addStateChild(kStateChildMove, moveB);  // already stored: nothing
    // The powerup key ranks below the move key, so its child is the one shown although a move
    // child was added after it.
    EXPECT_EQ(object->currentStateChild(), powerup);
    EXPECT_TRUE(powerup->isVisible());
    EXPECT_FALSE(moveA->isVisible());
    EXPECT_FALSE(moveB->isVisible());
    EXPECT_EQ(moveB->getParent(), object);

    object->removeStateChild(kStateChildPowerup, powerup);
    // Removal also detaches the child from the object, not just from the list of state children.
    EXPECT_EQ(powerup->getParent(), nullptr);
    // Two children with the move key are left. moveB was added after moveA and wins the tie; the
    // repeated add above did not change that.
    EXPECT_EQ(object->currentStateChild(), moveB);
    EXPECT_TRUE(moveB->isVisible());

    // Hiding the object hides the shown child; showing it shows the child again.
    object->setVisible(false);
    EXPECT_FALSE(moveB->isVisible());
    object->setVisible(true);
    EXPECT_TRUE(moveB->isVisible());
}

TEST_F(SceneTest, DamageFollowsTheAttackersCollisionRole)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    QXModelObjectAsset* placed = makeModel<QXModelObjectAsset>("QXModelObjectAssetUnit");
    placed->setAsset(makeModel<QXModel>("QXModelAssetObstacle"));
    struct Case {
        int attackerRole;
        int victimFlags;
        int victimRole;
        bool invincible;
        bool defeated;
    };
    // Rows read as attacker role, victim kind, victim role, invincible, expected defeat.
    // kDestroyCollision defeats a character unless it is invincible, and a unit of the enemy role
    // but not one of its own role. kDestroyEnemyCollision is the mirror image: it defeats a unit
    // with kDestroyCollision and spares the character. kDestroyAllCollision defeats both kinds,
    // and kDestroyNo leaves the character alone.
    const Case cases[] = {
        {kDestroyCollision, kObjectKindCharacter, 0, false, true},
        {kDestroyCollision, kObjectKindCharacter, 0, true, false},
        {kDestroyCollision, kObjectKindUnit, kDestroyEnemyCollision, false, true},
        {kDestroyCollision, kObjectKindUnit, kDestroyCollision, false, false},
        {kDestroyEnemyCollision, kObjectKindUnit, kDestroyCollision, false, true},
        {kDestroyEnemyCollision, kObjectKindCharacter, 0, false, false},
        {kDestroyAllCollision, kObjectKindUnit, 0, false, true},
        {kDestroyAllCollision, kObjectKindCharacter, 0, false, true},
        {kDestroyNo, kObjectKindCharacter, 0, false, false},
    };
    QXModelObjectAsset* victimModel = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    int i = 0;
    for (const Case& c : cases) {
        // Names the failing row by its index, as all rows share the same expectations.
        SCOPED_TRACE(i++);
        TestAsset* attacker = TestAsset::create(placed, false, "attacker");
        attacker->setCollisionRole(c.attackerRole);
        TestAsset* victim = TestAsset::create(victimModel, false, "victim");
        victim->invincible = c.invincible;
        victim->setTypeFlags(c.victimFlags);
        victim->setCollisionRole(c.victimRole);
        place(scene, victim, ccp(400, 300));
        // Only marks the victim. The state has to stay idle until update() turns the pending
        // defeat into kObjectStateDefeated.
        QXPObjectAsset::applyDamageFrom(attacker, victim);
        EXPECT_EQ(victim->isDefeatPending(), c.defeated);
        // Defeat comes with the victim's next update, not at once.
        EXPECT_EQ(victim->state(), kObjectStateIdle);
        victim->update(1.0f / 60.0f);
        EXPECT_EQ(victim->state() == kObjectStateDefeated, c.defeated);
        // Takes the victim out of the scene so that the next row starts without it.
        victim->removeFromParent();
    }
    drop(scene);
}

TEST_F(SceneTest, FactorySkipsPlacedCharactersAndPowerupsWithoutAnAssetOfTheirClass)
{
    KindCalls characters;
    KindCalls powerups;
    QXPObjectAsset::registerKind("QXModelObjectAssetCharacter", countingCreator(characters));
    QXPObjectAsset::registerKind("QXModelObjectAssetPowerup", countingCreator(powerups));

    auto* noAsset = makeModel<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
    auto* wrongAsset = makeModel<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
    auto* powerupAsset = makeModel<QXModelAssetPowerup>("QXModelAssetPowerup");
    // With a chance of 100 no draw can fail, as rand() % 100 is at most 99. A refusal in this test
    // therefore comes from the asset and not from luck.
    setAppearanceChance(powerupAsset, 100);
    // A powerup asset on a character placement: an asset is present, but of the wrong class.
    wrongAsset->setAsset(powerupAsset);
    EXPECT_EQ(QXPObjectAsset::createFromModel(noAsset), nullptr);
    EXPECT_EQ(QXPObjectAsset::createFromModel(wrongAsset), nullptr);
    EXPECT_TRUE(characters.models.empty());

    auto* loosePowerup = makeModel<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
    auto* characterAsset = makeModel<QXModelAssetCharacter>("QXModelAssetCharacter");
    auto* mismatched = makeModel<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
    mismatched->setAsset(characterAsset);
    // Powerups depend on a random draw, so a single null could be chance. Two hundred seeds show
    // that a missing or mismatched asset is refused whatever is drawn.
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::srand(seed);
        EXPECT_EQ(QXPObjectAsset::createFromModel(loosePowerup), nullptr);
        EXPECT_EQ(QXPObjectAsset::createFromModel(mismatched), nullptr);
    }
    EXPECT_TRUE(powerups.models.empty());

    KindCalls units;
    QXPObjectAsset::registerKind("QXModelObjectAssetUnit", countingCreator(units));
    // No asset is set on this unit, and its creator is not reached either.
    EXPECT_EQ(QXPObjectAsset::createFromModel(makeModel<QXModel>("QXModelObjectAssetUnit")), nullptr);
    EXPECT_TRUE(units.models.empty());

    auto* placedPowerup = makeModel<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
    placedPowerup->setAsset(powerupAsset);
    // The counterpart to the refusals: the same asset on a matching placement is built, and the
    // creator receives the placement itself rather than a copy.
    EXPECT_NE(QXPObjectAsset::createFromModel(placedPowerup), nullptr);
    ASSERT_EQ(powerups.models.size(), 1u);
    EXPECT_EQ(powerups.models[0], placedPowerup);
}

TEST_F(SceneTest, PlacedCharacterBecomesTheSelectedCharacter)
{
    KindCalls characters;
    QXPObjectAsset::registerKind("QXModelObjectAssetCharacter", countingCreator(characters));
    auto* placedAsset = makeModel<QXModelAssetCharacter>("QXModelAssetCharacter");
    auto* selected = makeModel<QXModelAssetCharacter>("QXModelAssetCharacter");
    // Only the selected asset gets a shape. The placed one stays empty, which the two refusals at
    // the end of this test rely on.
    selected->makeDefaultShape(CCSize(60, 60), CCPointZero);
    auto* placed = makeModel<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
    placed->setAsset(placedAsset);
    placed->setPosition(ccp(120, 80));
    placed->setZDepth(7);

    // Character assets are indexed in the order they were made here: 0 is placedAsset, 1 is
    // selected.
    QXPSettingsController::sharedInstance()->setSelectedCharacter(1);
    QXPObject* built = QXPObjectAsset::createFromModel(placed);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(characters.models.size(), 1u);
    QXModelObjectAsset* made = characters.models[0];
    // A replacement model is built instead of changing the placement: it takes the asset from the
    // selection, and the position and depth from what was placed.
    EXPECT_NE(made, placed);
    EXPECT_EQ(made->asset(), selected);
    EXPECT_EQ(made->position(0.0f, 0), ccp(120, 80));
    EXPECT_EQ(made->zDepth(), 7);
    EXPECT_TRUE(logged("character created"));

    // The placed asset's shape is empty: with the index past the list the placement gives none.
    QXPSettingsController::sharedInstance()->setSelectedCharacter(5);
    EXPECT_EQ(QXPObjectAsset::createFromModel(placed), nullptr);
    // The chosen character's shape decides too.
    QXPSettingsController::sharedInstance()->setSelectedCharacter(0);
    // Index 0 is placedAsset, whose shape was never made, so a valid selection still yields
    // nothing.
    EXPECT_EQ(QXPObjectAsset::createFromModel(placed), nullptr);
}

TEST_F(SceneTest, PowerupAppearsForDrawsUpToItsChance)
{
    KindCalls powerups;
    QXPObjectAsset::registerKind("QXModelObjectAssetPowerup", countingCreator(powerups));
    auto* asset = makeModel<QXModelAssetPowerup>("QXModelAssetPowerup");
    setAppearanceChance(asset, 30);
    auto* placed = makeModel<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
    placed->setAsset(asset);
    std::srand(11);
    int expected = 0;
    for (int i = 0; i < 500; ++i) {
        // Repeats the factory's own test on the same random sequence. Draws run from 0 to 99 and
        // the comparison includes the limit, so a chance of 30 admits 31 values, 0 to 30.
        expected += (std::rand() % 100) <= 30 ? 1 : 0;
    }
    // Seeding again replays the sequence from its start. The counts agree only while
    // createFromModel takes exactly one rand() per call and nothing else draws in between; an
    // extra draw would shift every later result.
    std::srand(11);
    int placedCount = 0;
    for (int i = 0; i < 500; ++i) {
        placedCount += QXPObjectAsset::createFromModel(placed) ? 1 : 0;
    }
    EXPECT_EQ(placedCount, expected);
}

TEST_F(SceneTest, InstanceThatReferencesItselfYieldsNothing)
{
    qxRegisterWorldObjects();
    auto* instance = makeModel<QXModelObjectInstance>("QXModelObjectInstance");
    // Building an instance means building what it refers to, so this loop has to end in null
    // instead of being followed for ever.
    instance->setReference(instance);
    EXPECT_EQ(QXPObjectAsset::createFromModel(instance), nullptr);

    // An instance gives the object it builds its own placement.
    KindCalls kinds;
    // Registered after qxRegisterWorldObjects, so that this creator is the one in force for the
    // teleport.
    QXPObjectAsset::registerKind("QXModelObjectAssetTeleport", countingCreator(kinds));
    auto* teleport = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    auto* good = makeModel<QXModelObjectInstance>("QXModelObjectInstance");
    good->setReference(teleport);
    good->setPosition(ccp(33, 44));
    QXPObject* built = QXPObjectAsset::createFromModel(good);
    ASSERT_NE(built, nullptr);
    // The teleport was never given a position; (33, 44) can only come from the instance.
    EXPECT_EQ(built->getPosition(), ccp(33, 44));
    // Both hooks are static and would otherwise carry over into later tests.
    QXPScreenFlow::setGameplaySceneBuilder(nullptr);
    QXPGameplayWorld::setCurrentSource(nullptr);
}

namespace {

// Builds a scene model from plist text. The autoreleased reference goes with the pool and the
// extra retain belongs to the caller, who has to release it. If the text does not parse, the model
// comes back without its entry loaded, so a test should check one of its values first.
QXModelScreenScene* sceneWithFrame(const char* entryXml)
{
    auto* model = new QXModelScreenScene();
    model->autorelease();
    CCPlistDocument document;
    document.setData(entryXml, std::strlen(entryXml));
    if (document.parse("camera")) {
        model->initWithEntry(document.root());
    }
    model->retain();
    return model;
}

} // namespace

TEST_F(SceneTest, CameraScrollsAtGameSpeedAndFollowsTheFocusOntoTheFrameBorder)
{
    QXPGameFieldCamera* camera = QXPGameFieldCamera::create();
    camera->setScreenModel(screenModel);  // the whole window, every edge following
    // Well inside the 1136x640 frame, so following adds nothing and the movement below is due to
    // game speed alone.
    camera->setFocusPoint(ccp(500, 300));
    values()->setGameplayAngleDirection(0.0f);
    values()->setGameSpeed(2.0f);
    camera->update(1.0f / 60.0f);
    // One update at speed 2 moves the camera by 2 whole pixels, not 2/60. The node goes left while
    // frameDelta reports the same step with the opposite sign.
    EXPECT_NEAR(camera->getPositionX(), -2.0f, 1e-4f);
    EXPECT_NEAR(camera->frameDelta().x, 2.0f, 1e-4f);

    // Without scrolling, only the focus can move the camera.
    values()->setGameSpeed(0.0f);
    camera->setPosition(CCPointZero);
    camera->setFocusPoint(ccp(1200, 300));
    // The zero point counts as no focus, so the earlier one stays in force.
    camera->setFocusPoint(CCPointZero);  // ignored
    EXPECT_EQ(camera->focusPoint(), ccp(1200, 300));
    camera->update(1.0f / 60.0f);
    // The focus lies 1200 - 1136 = 64 pixels beyond the right edge, and the camera moves by just
    // that much.
    EXPECT_NEAR(camera->getPositionX(), -64.0f, 1e-3f);
    // The focus now lies on the frame's right border.
    EXPECT_NEAR(1136.0f - camera->getPositionX(), 1200.0f, 1e-3f);
}

TEST_F(SceneTest, CameraBlockingEdgeHoldsItsAxisAndADeadlyEdgeStopsFollowing)
{
    const char* blockingBottom =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>objectFrameEdgeState_2</key><string>1</string>"
        "<key>objectFrameEdgeState_1</key><string>2</string>"
        "</dict></plist>";
    QXModelScreenScene* model = sceneWithFrame(blockingBottom);
    // Proves that the text was parsed and that edge 2, the bottom, blocks. Otherwise the unmoved
    // camera below could have another cause.
    ASSERT_EQ(model->objectFrameEdgeState(2), QXPGameFieldCamera::kEdgeBlock);
    QXPGameFieldCamera* camera = QXPGameFieldCamera::create();
    values()->setGameSpeed(0.0f);
    camera->setScreenModel(model);
    // Below the bottom (frame reaches 40 pixels below the window without a banner).
    camera->setFocusPoint(ccp(500, -100));
    camera->update(1.0f / 60.0f);
    EXPECT_EQ(camera->getPosition(), CCPointZero);

    // Past the deadly right edge: the characters are defeated and the camera stays.
    camera->setFocusPoint(ccp(1300, 200));
    camera->update(1.0f / 60.0f);
    EXPECT_EQ(camera->getPosition(), CCPointZero);
    model->release();
}

TEST_F(SceneTest, ListenersHearContactsAndRemovalOnceAndCanLeave)
{
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    TestAsset* object = TestAsset::create(model, false, "watched");
    TestAsset* other = TestAsset::create(model, false, "other");
    std::vector<std::string> heard;
    // Plain objects that serve as listener identities: removeListener takes the owner and not the
    // callback, so `leaver` can go without touching the entries of `watcher`.
    CCObject watcher;
    CCObject leaver;
    object->addListener(QXPObjectAsset::kListenerBeginContact, &watcher,
                        [&](QXPObjectAsset* self, QXPObject* with) {
                            heard.push_back(self == object && with == other ? "contact" : "wrong contact");
                        });
    object->addListener(QXPObjectAsset::kListenerRemoval, &watcher, [&](QXPObjectAsset* self, QXPObject* with) {
        heard.push_back(self == object && !with ? "removed" : "wrong removal");
    });
    object->addListener(QXPObjectAsset::kListenerRemoval, &leaver,
                        [&](QXPObjectAsset*, QXPObject*) { heard.push_back("left too late"); });
    object->removeListener(&leaver);
    object->beginContact(other, nullptr, false);
    object->setState(kObjectStateRemoved);
    // Entering the removed state a second time must not notify again, which is why `heard` has a
    // single "removed".
    object->setState(kObjectStateRemoved);
    EXPECT_EQ(heard, (std::vector<std::string>{"contact", "removed"}));
    // Removal drops the remaining listeners too, including the contact one that was never taken
    // off.
    EXPECT_EQ(object->listenerCount(), 0u);

    // An object that goes without reaching state 5 still tells its removal listeners.
    TestAsset* dropped = TestAsset::create(model, false, "dropped");
    dropped->retain();
    // Drains the pool's reference to `dropped`, leaving the retain above as the last one, so that
    // release() below destroys the object at once. The earlier autoreleased objects may go in the
    // same drain and are not used again.
    CCPoolManager::sharedPoolManager()->pop();
    dropped->addListener(QXPObjectAsset::kListenerRemoval, &watcher,
                         [&](QXPObjectAsset*, QXPObject* with) { heard.push_back(with ? "wrong" : "dropped"); });
    dropped->release();
    EXPECT_EQ(heard.back(), "dropped");
}

TEST_F(SceneTest, LoopSoundStoppedByAStateChangeStartsAgainInRange)
{
    QXPScreenScene* scene = buildScene();
    ASSERT_NE(scene, nullptr);
    auto* sound = new DemoSound(2);
    QXModelObjectAsset* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
    // At the centre of the screen: full volume.
    LoopingAsset* object = place(scene, LoopingAsset::create(model, sound), ccp(568, 320));
    // From here the object alone keeps the sound alive, through holdModel.
    sound->release();
    const float dt = 1.0f / 60.0f;

    object->updateLoopSound(dt);
    const int first = object->loopSoundId();
    // Ids of playing sounds start at 0; -1 means that no loop is running.
    ASSERT_GE(first, 0);
    EXPECT_TRUE(experimental::AudioEngine::isLoop(first));
    EXPECT_EQ(experimental::AudioEngine::playingCount(), 1);

    // A state change stops the loop and forgets its id; outside state 0 it stays silent.
    object->setState(kObjectStateActive);
    EXPECT_EQ(object->loopSoundId(), -1);
    EXPECT_EQ(experimental::AudioEngine::playingCount(), 0);
    object->updateLoopSound(dt);
    EXPECT_EQ(object->loopSoundId(), -1);

    // Back in state 0 and still in range, the loop starts again at the next update.
    object->setState(kObjectStateIdle);
    // The change of state alone does not restart the sound; this update does, and it may be given
    // a different id, so only its range is checked.
    object->updateLoopSound(dt);
    EXPECT_GE(object->loopSoundId(), 0);
    EXPECT_EQ(experimental::AudioEngine::playingCount(), 1);
    drop(scene);
}
