/*
 * Drives teleports, screen jumps, mirrors and a gatekeeper inside a live gameplay scene and checks
 * what each one asks of that scene. Several tests call beginContact and update by hand, which
 * separates attaching an object from sending it; the last one lets the physics step find the
 * contacts. Results are read back from the triggers and from the scene: its teleport queue, its
 * list of mirrors and the one action it accepts for the end of a frame. The fixture takes its
 * scene from the screen flow and sets the game speeds to zero. Characters belong to the scene's
 * game field, so the tests use plain pointers to them.
 */
#include "SceneFixture.h"
#include "TriggerObjects.h"

#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "sprite/CCRenderTexture.h"
#include "world/QXPTeleportDestination.h"
#include "world/QXWorldObjects.h"
#include "world/triggers/QXPObjectAssetGatekeeper.h"
#include "world/triggers/QXPObjectAssetMirror.h"
#include "world/triggers/QXPObjectAssetScreenJump.h"
#include "world/triggers/QXPObjectAssetTeleport.h"

USING_NS_CC;

namespace {

// A gameplay scene that the navigator holds as its current one (the triggers look it up there).
class TriggerSceneTest : public SceneTest {
protected:
    // A failed ASSERT only leaves this function. GoogleTest then skips the test body but still
    // runs TearDown, so TearDown has to cope with a null scene.
    void SetUp() override
    {
        SceneTest::SetUp();
        qxRegisterWorldObjects();
        CCScene* node = QXPScreenFlow::sharedScreenFlow()->currentNode();
        // The scene is the child tagged 0 of the flow's current node. A missing child or one of
        // another type gives null, and the ASSERT below stops before the pointer is used.
        scene = node ? dynamic_cast<QXPScreenScene*>(node->getChildByTag(0)) : nullptr;
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(QXPScreenFlow::sharedScreenFlow()->currentScreenScene(), scene);
        QXPGameplayValues* v = values();
        v->setSimulationTimeScale(1.0f);
        v->setVelocityScale(1.0f);
        // Speed, both limits and the increase are all zero, because a non-zero minimum or increase
        // could bring movement back in the tests that run whole frames.
        v->setGameSpeed(0.0f);
        v->setGameSpeedMin(0.0f);
        v->setGameSpeedMax(0.0f);
        v->setGameSpeedIncrease(0.0f);
        v->setBackDeletionThreshold(-1.0f);
        v->setSidesDeletionThreshold(-1.0f);
        // The tests run a handful of frames at most, so a delay this long cannot run out in them.
        scene->setGameOverDelay(1.0e9f);
    }
    // The fixture holds no reference of its own to the scene, so cleanup() comes before the flow
    // that provided the scene is purged.
    void TearDown() override
    {
        if (scene) {
            scene->cleanup();
        }
        QXPScreenFlow::purgeSharedScreenFlow();
        SceneTest::TearDown();
    }

    // The model is filled before create() and before the node is placed. The defaults describe a
    // one-shot teleport that deletes what it sends; the search radius is 600 for each one, so a
    // test decides who is a partner by group and distance alone.
    QXPObjectAssetTeleport* teleport(float group, const CCPoint& at, bool deleteInput = true, bool singleUse = true,
                                     bool exitOnly = false)
    {
        auto* model = makeModel<QXModelObjectAssetTeleport>("QXModelObjectAssetTeleport");
        model->slots().floatAttr(QXModelObjectAssetTeleport::kGroupId)->setValue(group);
        model->slots().boolAttr(QXModelObjectAssetTeleport::kDeleteInputObject)->setValue(deleteInput);
        model->slots().boolAttr(QXModelObjectAssetTeleport::kSingleUse)->setValue(singleUse);
        model->slots().boolAttr(QXModelObjectAssetTeleport::kExitOnly)->setValue(exitOnly);
        model->slots().floatAttr(QXModelObjectAssetTeleport::kSearchRadius)->setValue(600.0f);
        return place(scene, QXPObjectAssetTeleport::create(model), at);
    }
    // The game field's child list keeps the object alive, so callers need no retain unless they
    // want it to outlast the scene. The flags decide whether a trigger accepts it: by default it
    // is an original character.
    ContactBody* character(const CCPoint& at, int flags = kObjectKindCharacter)
    {
        ContactBody* object = ContactBody::create(scene->physicsWorld(), nullptr, flags, at);
        object->setGameFieldNode(scene->gameField());
        scene->gameField()->addChild(object);
        return object;
    }
    // Keeps the queue's order and its duplicates, so a comparison also fails when a request is
    // sent twice.
    std::vector<QXPObjectAssetTeleport*> destinations() const
    {
        std::vector<QXPObjectAssetTeleport*> out;
        for (const QXPTeleportRequest& r : scene->teleportQueue()) {
            out.push_back(r.destination);
        }
        return out;
    }

    QXPScreenScene* scene = nullptr;
};

} // namespace

// Distances from the sender decide the result: near1 is 300 away and near2 500, both within the
// radius of 600, while far is 700 away. The other group's teleport is only 50 away and is still
// left out.
TEST_F(TriggerSceneTest, TeleportSendsToEveryPartnerOfItsGroupWithinItsRadius)
{
    QXPObjectAssetTeleport* sender = teleport(1, ccp(100, 100));
    QXPObjectAssetTeleport* near1 = teleport(1, ccp(400, 100));
    QXPObjectAssetTeleport* near2 = teleport(1, ccp(100, 600));
    QXPObjectAssetTeleport* far = teleport(1, ccp(800, 100));
    QXPObjectAssetTeleport* otherGroup = teleport(2, ccp(150, 100));
    ASSERT_NE(sender->body(), nullptr);
    EXPECT_TRUE(sender->body()->GetFixtureList()->IsSensor());
    // The group lookup ignores distance and counts the sender too: sender, near1, near2 and far
    // make four.
    EXPECT_EQ(scene->teleportsInGroup(1.0f).size(), 4u);
    EXPECT_EQ(qxTeleportNode(near1), near1);

    ContactBody* hero = character(ccp(100, 100));
    // The contact only attaches the object and registers the teleport as its listener. Nothing is
    // queued until the update below.
    sender->beginContact(hero, nullptr, true);
    EXPECT_EQ(sender->attachedObject(), hero);
    EXPECT_EQ(hero->listenerCount(), 1u);

    sender->update(1.0f / 60.0f);
    EXPECT_EQ(destinations(), (std::vector<QXPObjectAssetTeleport*>{near1, near2}));
    for (const QXPTeleportRequest& r : scene->teleportQueue()) {
        EXPECT_EQ(r.object, hero);
    }
    // Being chosen as a destination takes a teleport's control away, which stops it from sending
    // the arriving object straight back. Teleports that were not chosen keep theirs.
    EXPECT_FALSE(near1->isControllable());
    EXPECT_FALSE(near2->isControllable());
    EXPECT_TRUE(far->isControllable());
    EXPECT_TRUE(otherGroup->isControllable());
    // "Delete Input Object" and "Single Use" (both on by default).
    EXPECT_EQ(hero->state(), kObjectStateRemoved);
    EXPECT_EQ(hero->listenerCount(), 0u);
    EXPECT_EQ(sender->state(), kObjectStateRemoved);
    EXPECT_EQ(sender->attachedObject(), nullptr);

    // A receiver sends nothing until an object it had attached is removed.
    ContactBody* second = character(ccp(400, 100));
    near1->beginContact(second, nullptr, true);
    EXPECT_EQ(near1->attachedObject(), nullptr);
}

// Each refused object fails one condition: the unit lacks the character flag, the copy also
// carries the spawned flag, and the third is a character that is already defeated.
TEST_F(TriggerSceneTest, TeleportTakesOnlyLivingOriginalCharacters)
{
    QXPObjectAssetTeleport* sender = teleport(1, ccp(100, 100));
    teleport(1, ccp(300, 100));
    ContactBody* unit = character(ccp(100, 100), kObjectKindUnit);
    ContactBody* copy = character(ccp(100, 100), kObjectKindCharacter | kObjectKindSpawned);
    ContactBody* defeated = character(ccp(100, 100));
    defeated->setState(kObjectStateDefeated);
    for (ContactBody* other : {unit, copy, defeated}) {
        sender->beginContact(other, nullptr, true);
        EXPECT_EQ(sender->attachedObject(), nullptr);
    }
    // Nor while it is sending (state 1).
    sender->setState(kObjectStateActive);
    sender->beginContact(character(ccp(100, 100)), nullptr, true);
    EXPECT_EQ(sender->attachedObject(), nullptr);

    // Group 3 keeps this pair apart from the group 1 teleports above. An exit-only teleport
    // refuses the touch itself but still counts as a partner, so the entry 100 away sends to it.
    QXPObjectAssetTeleport* exit = teleport(3, ccp(100, 100), true, true, true);
    QXPObjectAssetTeleport* entry = teleport(3, ccp(200, 100));
    ContactBody* hero = character(ccp(100, 100));
    exit->beginContact(hero, nullptr, true);
    EXPECT_EQ(exit->attachedObject(), nullptr);
    entry->beginContact(hero, nullptr, true);
    entry->update(1.0f / 60.0f);
    EXPECT_EQ(destinations(), (std::vector<QXPObjectAssetTeleport*>{exit}));
}

// With both deletion and single use off, object and sender survive the transfer, so only the
// cleared attachment prevents a new request on each update.
TEST_F(TriggerSceneTest, KeptInputObjectIsSentOncePerAttachment)
{
    QXPObjectAssetTeleport* sender = teleport(1, ccp(100, 100), false, false);
    QXPObjectAssetTeleport* receiver = teleport(1, ccp(300, 100));
    ContactBody* hero = character(ccp(100, 100));
    sender->beginContact(hero, nullptr, true);
    sender->update(1.0f / 60.0f);
    sender->update(1.0f / 60.0f);
    sender->update(1.0f / 60.0f);
    EXPECT_EQ(destinations(), (std::vector<QXPObjectAssetTeleport*>{receiver}));
    EXPECT_EQ(hero->state(), kObjectStateIdle);
    EXPECT_EQ(sender->state(), kObjectStateIdle);
    EXPECT_EQ(sender->attachedObject(), nullptr);
    // The listener outlives the attachment: the sender still has to hear of the object's removal
    // after it has sent it.
    EXPECT_EQ(sender->listenedObject(), hero);

    // A new touch sends again.
    sender->beginContact(hero, nullptr, true);
    sender->update(1.0f / 60.0f);
    EXPECT_EQ(scene->teleportQueue().size(), 2u);
    EXPECT_EQ(hero->listenerCount(), 1u);

    // The object's removal gives the sender its control back.
    sender->setControllable(false);
    hero->setState(kObjectStateRemoved);
    EXPECT_TRUE(sender->isControllable());
    EXPECT_EQ(sender->listenedObject(), nullptr);
}

// Nobody else is in group 7. The update makes the sender active but finds no destination, so it
// neither queues a request nor lets go of its object.
TEST_F(TriggerSceneTest, TeleportWithoutPartnerKeepsItsObjectAttached)
{
    QXPObjectAssetTeleport* sender = teleport(7, ccp(100, 100));
    ContactBody* hero = character(ccp(100, 100));
    sender->beginContact(hero, nullptr, true);
    sender->update(1.0f / 60.0f);
    EXPECT_TRUE(scene->teleportQueue().empty());
    EXPECT_EQ(sender->state(), kObjectStateActive);
    EXPECT_EQ(sender->attachedObject(), hero);

    // Removed before any transfer: the teleport is free again.
    hero->setState(kObjectStateRemoved);
    EXPECT_EQ(sender->attachedObject(), nullptr);
    EXPECT_EQ(sender->state(), kObjectStateIdle);
    EXPECT_TRUE(sender->isControllable());
}

// The teleport is never placed in the scene, so no parent holds it and the test controls the
// moment of its destruction.
TEST_F(TriggerSceneTest, TeleportDestroyedWhileAttachedTakesItsListenerBack)
{
    auto* model = makeModel<QXModelObjectAssetTeleport>("QXModelObjectAssetTeleport");
    QXPObjectAssetTeleport* sender = QXPObjectAssetTeleport::create(model);
    sender->retain();
    ContactBody* hero = character(ccp(100, 100));
    hero->retain();
    sender->beginContact(hero, nullptr, true);
    ASSERT_EQ(hero->listenerCount(), 1u);
    // Popping the pool drops the autorelease reference from create(), which leaves the test's own
    // retain as the last one.
    CCPoolManager::sharedPoolManager()->pop();
    sender->release();  // destroyed now, without ever reaching state 5
    EXPECT_EQ(hero->listenerCount(), 0u);
    hero->setState(kObjectStateRemoved);  // calls nothing freed
    hero->release();
}

TEST_F(TriggerSceneTest, SceneSwitchesAskedDuringTheFrameRunOnceAtItsEnd)
{
    std::vector<std::string> ran;
    bool first = false;
    bool second = false;
    // Starts as true so that a probe which never ran fails the test instead of passing it.
    bool ranInside = true;
    scene->gameField()->addChild(FrameProbe::create([&] {
        // Only the first request of a frame is accepted; the refused one is dropped, not kept for
        // the next frame. The actions write to locals of this test, which works because they run
        // before update() returns.
        first = scene->runAtFrameEnd([&] { ran.push_back("first"); });
        second = scene->runAtFrameEnd([&] { ran.push_back("second"); });
        ranInside = !ran.empty();
    }));
    scene->update(1.0f / 60.0f);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(ranInside);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    // The next frame may ask again.
    scene->update(1.0f / 60.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first"}));
    // The probe refers to this test's locals and must be gone before they are.
    scene->gameField()->removeAllChildrenWithCleanup(true);
    // Outside the frame: at once.
    EXPECT_TRUE(scene->runAtFrameEnd([&] { ran.push_back("now"); }));
    EXPECT_EQ(ran.back(), "now");
}

TEST_F(TriggerSceneTest, ScreenJumpAsksTheSceneOnlyForLivingCharacters)
{
    auto* model = makeModel<QXModelObjectAssetScreenJump>("QXModelObjectAssetScreenJump");
    QXPObjectAssetScreenJump* jump = place(scene, QXPObjectAssetScreenJump::create(model), ccp(100, 100));
    ASSERT_NE(jump->body(), nullptr);
    EXPECT_EQ(jump->body()->GetType(), b2_dynamicBody);
    // Far from the jump and from each other: only the calls below touch it.
    ContactBody* unit = character(ccp(500, 100), kObjectKindUnit);
    ContactBody* defeated = character(ccp(600, 100));
    defeated->setState(kObjectStateDefeated);
    ContactBody* hero = character(ccp(700, 100));
    ContactBody* other = character(ccp(800, 100));
    // Inside the frame a jump takes the frame's one switch: a later request finds it taken.
    struct Case {
        std::vector<QXPObject*> touching;
        bool jumps;
    } cases[] = {
        {{unit}, false},
        {{defeated}, false},
        {{hero}, true},
        {{hero, other}, true},
    };
    // The last case touches with two characters in one frame and still uses just the one switch.
    // Each round starts with the switch free again, since the frame before has ended.
    for (const Case& c : cases) {
        bool free = true;
        auto* probe = FrameProbe::create([&] {
            for (QXPObject* touching : c.touching) {
                jump->beginContact(touching, nullptr, true);
            }
            // Accepted only if no touch has taken the switch, so `free` tells whether the jump
            // asked. The empty action then has no effect on the scene.
            free = scene->runAtFrameEnd([] {});
        });
        scene->gameField()->addChild(probe);
        scene->update(1.0f / 60.0f);
        EXPECT_EQ(!free, c.jumps);
        // The probe's lambda holds references to this round's `free` and `c`, so it must not run
        // in a later round.
        probe->removeFromParentAndCleanup(true);
    }
}

// Each side is 100 times the scale without its sign, cut down to whole pixels and held between 1
// and the maximum: 1.239 gives 123.9 and so 123, and 100 gives 10000 and so 4096. Zero and NaN
// both end at 1, so a texture never has an empty side.
TEST(MirrorCapture, SizeComesFromTheScaleBoundedToWhatATextureCanHold)
{
    struct Case {
        CCPoint scale;
        CCSize size;
    } cases[] = {
        {ccp(1, 1), CCSize(100, 100)},
        {ccp(-2, 0.5f), CCSize(200, 50)},      // a flipped mirror
        {ccp(0.001f, 1), CCSize(1, 100)},      // below one pixel
        {ccp(0, 0), CCSize(1, 1)},
        {ccp(100, 1.239f), CCSize(4096, 123)}, // past the maximum texture size
        {ccp(NAN, 1), CCSize(1, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale.x) + "," + std::to_string(c.scale.y));
        EXPECT_EQ(QXPObjectAssetMirror::captureSize(c.scale, 4096), c.size);
    }
}

// The scale of (-2, 0.5) asks for a capture 200 wide and 50 high. Between beginCapture and
// endCapture the mirror is hidden, which keeps it out of the picture it is taking.
TEST_F(TriggerSceneTest, MirrorCapturesIntoItsTextureAndLeavesTheSceneWithItsNode)
{
    auto* model = makeModel<QXModelObjectAssetMirror>("QXModelObjectAssetMirror");
    model->setScale(ccp(-2, 0.5f));
    QXPObjectAssetMirror* mirror = place(scene, QXPObjectAssetMirror::create(model), ccp(300, 200));
    scene->addMirror(mirror);
    EXPECT_EQ(mirror->typeFlags(), kObjectKindMirror);

    ASSERT_TRUE(mirror->beginCapture());
    ASSERT_NE(mirror->captureTexture(), nullptr);
    EXPECT_EQ(mirror->captureTexture()->getSprite()->getTexture()->getPixelsWide(), 200u);
    EXPECT_FALSE(mirror->isVisible());
    mirror->endCapture();
    EXPECT_TRUE(mirror->isVisible());
    scene->visit();  // draws and captures without trouble

    // The extra reference keeps the mirror alive through its removal, so the scene's list is
    // emptied by the node leaving and not by its destruction.
    mirror->retain();
    mirror->removeFromParentAndCleanup(true);
    EXPECT_TRUE(scene->mirrors().empty());
    mirror->release();
}

TEST_F(TriggerSceneTest, MirrorWithoutTextureSkipsTheCaptureAndItsDrawing)
{
    // Switched off before the mirror exists, so it has no chance to obtain a texture at any point.
    renderer()->setSupportsFramebuffers(false);
    auto* model = makeModel<QXModelObjectAssetMirror>("QXModelObjectAssetMirror");
    QXPObjectAssetMirror* mirror = place(scene, QXPObjectAssetMirror::create(model), ccp(300, 200));
    scene->addMirror(mirror);
    EXPECT_FALSE(mirror->beginCapture());
    EXPECT_EQ(mirror->captureTexture(), nullptr);
    EXPECT_TRUE(mirror->isVisible());
    // The scene draws once: without a capture it must not draw itself a second time.
    renderer()->clearDrawLog();
    scene->visit();
    const size_t withMirror = draws().size();
    scene->removeMirror(mirror);
    renderer()->clearDrawLog();
    scene->visit();
    // Equal counts show two things at once: the failed capture caused no second pass over the
    // scene, and the mirror itself added no draw.
    EXPECT_EQ(draws().size(), withMirror);
    renderer()->setSupportsFramebuffers(true);
}

TEST_F(TriggerSceneTest, TriggersMeetCharactersThroughTheSceneStepAndStayInPlace)
{
    // Gravity gives the overlapping bodies a reason to move, so a trigger that stays put does so
    // in spite of it.
    scene->physicsWorld()->setGravity(b2Vec2(0.0f, -10.0f));
    auto* gateModel = makeModel<QXModelObjectAssetGatekeeper>("QXModelObjectAssetGatekeeper");
    auto* gate = place(scene, QXPObjectAssetGatekeeper::create(gateModel), ccp(100, 100));
    QXPObjectAssetTeleport* sender = teleport(1, ccp(400, 100));
    ContactBody* hero = character(ccp(100, 100));
    ContactBody* traveller = character(ccp(400, 100));
    const b2Vec2 gateAt = gate->body()->GetPosition();
    for (int i = 0; i < 3; ++i) {
        scene->update(1.0f / 60.0f);
    }
    // The count is one after three frames: the gate counts the beginning of a contact, not each
    // frame of overlap.
    EXPECT_EQ(gate->passedCount(), 1);
    EXPECT_TRUE(logged("gatekeeper begin contact"));
    EXPECT_EQ(sender->listenedObject(), traveller);
    EXPECT_EQ(gate->body()->GetPosition(), gateAt);
    // The world uses 20 pixels to a metre, so the character's start at 100 is 5 metres.
    EXPECT_LT(hero->body()->GetPosition().y, 5.0f);  // the character falls, the sensor does not
}
