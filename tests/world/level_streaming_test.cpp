// Section choice, the creation queue's batches, linkers and the scene's object creation.
#include "StreamFixture.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "runtime/QXPGameplayValues.h"
#include "world/QXWorldDrawingKinds.h"
#include "world/fx/QXPObjectAssetTrail.h"

using namespace qxscene;
USING_NS_CC;

namespace {

int jointCount(QXPScreenScene* scene)
{
    return scene->physicsWorld()->box2d().GetJointCount();
}

} // namespace

TEST_F(StreamTest, CandidatesFollowDistanceWindowFlagsAndCooldown)
{
    // The arguments after the width are the distance window. Section 0 has an upper bound of -1
    // and is still a candidate at 5500, so an upper bound below the lower one sets no limit.
    QXModelLevelSection* open = addSection(300.0f, 0.0f, -1.0f);       // 0
    QXModelLevelSection* window = addSection(300.0f, 500.0f, 1000.0f); // 1
    QXModelLevelSection* solo = addSection(300.0f, 5000.0f, 6000.0f);  // 2
    // The third flag lifts the window: solo spans 5000 to 6000 yet is a candidate at 0 as well.
    setFlags(solo, false, false, true);
    QXModelLevelSection* start = addSection(300.0f);                   // 3
    // This first flag, and the second one on muted below, each keep a section out of the
    // candidates at every distance tried.
    setFlags(start, true);
    QXModelLevelSection* muted = addSection(300.0f);                   // 4
    setFlags(muted, false, true);
    ASSERT_NE(build(), nullptr);

    struct Case {
        float d;
        bool cooldown;
        std::vector<int> expected;
    } cases[] = {
        {0.0f, false, {0, 2}},
        {499.0f, false, {0, 2}},
        {500.0f, false, {0, 1, 2}},
        {1000.0f, false, {0, 2}},
        {5500.0f, false, {0, 2}},
    };
    // The window includes its start and excludes its end: section 1 appears at 500 but not at 499
    // or 1000.
    for (const Case& c : cases) {
        EXPECT_EQ(scene->sectionCandidates(c.d, c.cooldown), c.expected) << c.d;
    }
    open->setCooldownLeft(2);
    // When cooldowns are honoured, a section with a count left drops out; otherwise the counter is
    // ignored.
    EXPECT_EQ(scene->sectionCandidates(0.0f, true), (std::vector<int>{2}));
    EXPECT_EQ(scene->sectionCandidates(0.0f, false), (std::vector<int>{0, 2}));

    // Every candidate cooling down: the choice falls back to all and still sets the cooldown.
    window->playCooldownAttribute()->setValue(3.0f);
    open->setCooldownLeft(1);
    solo->setCooldownLeft(1);
    window->setCooldownLeft(1);
    // At 600 the candidates are 0, 1 and 2, each with 1 left. The check below compares the new
    // counter with the picked section's own cooldown, so it holds whichever of them is chosen.
    QXModelLevelSection* picked = scene->nextLevelSection(600.0f);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->cooldownLeft(), static_cast<int>(picked->playCooldown()));
    scene->tickSectionCooldowns();
    // The tick stops at zero: start was given no cooldown and must not go down to -1.
    EXPECT_EQ(start->cooldownLeft(), 0);
}

TEST_F(StreamTest, SectionWithoutWidthIsNeverStreamed)
{
    QXModelLevelSection* flat = addSection(0.0f);
    addBox(flat, 10.0f, 10.0f);
    QXModelLevelSection* negative = addSection(-50.0f);
    ASSERT_NE(build(), nullptr);
    EXPECT_TRUE(scene->sectionCandidates(100.0f, false).empty());
    EXPECT_EQ(scene->nextLevelSection(100.0f), nullptr);
    // Streaming steps with the travelled distance beyond the next-section distance.
    scene->setTravelledDistance(1400.0f);
    for (int i = 0; i < 10; ++i) {
        scene->step(1.0f / 60.0f);
    }
    EXPECT_TRUE(scene->creationQueue().empty());
    EXPECT_EQ(objectCount(), 0);
    // Two lines for two bad sections, in spite of the queries and ten steps, so each section is
    // reported once and not per frame.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& l) { return l.find("has no width") != std::string::npos; }),
              2);
    // Placed explicitly (restart paths), it is still built.
    EXPECT_EQ(scene->addLevelSection(flat, 0.0f), 0.0f);
    EXPECT_TRUE(scene->updateCreationQueue());
    EXPECT_EQ(objectCount(), 1);
    (void)negative;
}

TEST_F(StreamTest, SectionsAreBuiltTwentyChildrenPerCallAndLinkedWhenComplete)
{
    // The window lies far beyond any distance used here, so the sections enter the queue only
    // through addLevelSection.
    QXModelLevelSection* big = addSection(1000.0f, 100000.0f, 100001.0f);
    std::vector<QXModelObject*> boxes;
    for (int i = 0; i < 45; ++i) {
        boxes.push_back(addBox(big, 40.0f * static_cast<float>(i), 0.0f));
    }
    // The linked boxes fall in the first and the last batch, so the joint cannot be made until the
    // whole section exists.
    link(big, boxes[0], boxes[44], 2.0f);
    QXModelLevelSection* small = addSection(1000.0f, 100000.0f, 100001.0f);
    QXModelObject* other = addBox(small, 0.0f, 300.0f);
    ASSERT_NE(build(), nullptr);

    // The return value is the width, 1000, and not the end position, 1200; the caller does that
    // sum itself when it places small.
    EXPECT_EQ(scene->addLevelSection(big, 200.0f), 1000.0f);
    EXPECT_FLOAT_EQ(big->placementDistance(), 200.0f);
    scene->addLevelSection(small, 1200.0f);
    // Call by call: 20 boxes of big (20 in all), the one box of small (21), 20 more of big (41),
    // then the last 5 (46). The result tells whether the section just worked on was completed, so
    // it is true after small even though big still waits.
    EXPECT_FALSE(scene->updateCreationQueue());
    EXPECT_EQ(objectCount(), 20);
    // The unfinished section went behind the other one.
    EXPECT_TRUE(scene->updateCreationQueue());
    EXPECT_EQ(countOf(other), 1);
    EXPECT_FALSE(scene->updateCreationQueue());
    EXPECT_EQ(objectCount(), 41);
    EXPECT_EQ(jointCount(scene), 0);
    EXPECT_TRUE(scene->updateCreationQueue());
    EXPECT_EQ(objectCount(), 46);
    EXPECT_TRUE(scene->creationQueue().empty());
    EXPECT_TRUE(scene->updateCreationQueue());

    // The section's offset along the game direction, and the motor at minus "Speed".
    auto* last = static_cast<QXPObject*>(scene->gameField()->getChildByTag(static_cast<int>(boxes[44]->id())));
    ASSERT_NE(last, nullptr);
    const CCPoint direction = QXPGameplayValues::instance()->gameDirection();
    // Box 44 stands at 1760 in its section; the placement distance of 200 is added along the game
    // direction, so only that direction's x part counts here.
    EXPECT_FLOAT_EQ(last->getPositionX(), 40.0f * 44 + direction.x * 200.0f);
    ASSERT_EQ(jointCount(scene), 1);
    auto* joint = static_cast<const b2RevoluteJoint*>(scene->physicsWorld()->box2d().GetJointList());
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.0f);
    EXPECT_TRUE(logged("Created motor at:"));
}

TEST_F(StreamTest, LinkerToItselfOrClosingACycleIsRefused)
{
    QXModelLevelSection* s = addSection(500.0f, 100000.0f, 100001.0f);
    QXModelObject* a = addBox(s, 100.0f, 100.0f, kObjectKindText);
    QXModelObject* b = addBox(s, 160.0f, 130.0f, kObjectKindText);
    QXModelObject* c = addBox(s, 300.0f, 100.0f);
    // Three links: c to itself, b under a, then a under b. Only the middle one may take effect,
    // since the last would hang a below its own child.
    link(s, c, c);
    link(s, a, b);
    link(s, b, a);
    ASSERT_NE(build(), nullptr);
    scene->addLevelSection(s, 0.0f);
    CCNode* nodeB = nullptr;
    ASSERT_TRUE(scene->updateCreationQueue());

    CCNode* nodeA = scene->gameField()->getChildByTag(static_cast<int>(a->id()));
    ASSERT_NE(nodeA, nullptr);
    nodeB = nodeA->getChildByTag(static_cast<int>(b->id()));
    ASSERT_NE(nodeB, nullptr);
    EXPECT_EQ(nodeA->getParent(), static_cast<CCNode*>(scene->gameField()));
    // The attached label keeps where it was on the game field.
    const CCPoint at = scene->gameField()->convertToNodeSpace(nodeB->convertToWorldSpace(CCPointZero));
    // Once b hangs on a, its own position is relative to a, so the comparison goes through world
    // space and back to the field.
    EXPECT_NEAR(at.x, 160.0f, 0.01f);
    EXPECT_NEAR(at.y, 130.0f, 0.01f);
    EXPECT_EQ(jointCount(scene), 0);
    EXPECT_TRUE(logged("joins an object to itself"));
    EXPECT_TRUE(logged("would close a cycle"));
}

// A trail is an asset object that moves with what it is attached to: the linker makes it a child
// of its object, its body follows its node, and it goes with its object.
TEST_F(StreamTest, LinkerAttachesATrailToItsObject)
{
    qxRegisterWorldDrawingKinds();
    QXModelLevelSection* s = addSection(500.0f, 100000.0f, 100001.0f);
    QXModelObject* box = addBox(s, 100.0f, 100.0f);
    auto* trailModel = static_cast<QXModelObject*>(controller()->createModel("QXModelObjectAssetTrail"));
    trailModel->setPosition(ccp(130.0f, 100.0f));
    s->addChild(trailModel);
    link(s, box, trailModel);
    ASSERT_NE(build(), nullptr);
    scene->addLevelSection(s, 0.0f);
    ASSERT_TRUE(scene->updateCreationQueue());

    auto* owner = static_cast<QXPObject*>(scene->gameField()->getChildByTag(static_cast<int>(box->id())));
    ASSERT_NE(owner, nullptr);
    auto* trail = dynamic_cast<QXPObjectAssetTrail*>(owner->getChildByTag(static_cast<int>(trailModel->id())));
    ASSERT_NE(trail, nullptr) << "the trail hangs on its object";
    EXPECT_TRUE(trail->followsNode());
    EXPECT_EQ(jointCount(scene), 0);
    const CCPoint at = scene->gameField()->convertToNodeSpace(trail->convertToWorldSpace(CCPointZero));
    EXPECT_NEAR(at.x, 130.0f, 0.01f);
    // The trail takes over its owner's state: one update after the owner is defeated, it is
    // defeated too.
    owner->setState(kObjectStateDefeated);
    trail->update(1.0f / 60.0f);
    EXPECT_EQ(trail->state(), kObjectStateDefeated);
}

TEST_F(StreamTest, MotorEntriesGoWithTheirJoints)
{
    QXModelLevelSection* s = addSection(500.0f, 100000.0f, 100001.0f);
    QXModelObject* hub = addBox(s, 0.0f, 0.0f);
    QXModelObject* wheel = addBox(s, 40.0f, 0.0f);
    QXModelObject* arm = addBox(s, 80.0f, 0.0f);
    // A powerup model with no runtime object (left out): what is linked to it goes.
    QXModelObject* powerup = static_cast<QXModelObject*>(controller()->createModel("QXModelObjectAssetPowerup"));
    s->addChild(powerup);
    link(s, hub, wheel, 1.0f, true);
    link(s, hub, arm, 1.0f, true);
    link(s, powerup, wheel);
    ASSERT_NE(build(), nullptr);
    scene->addLevelSection(s, 0.0f);
    ASSERT_TRUE(scene->updateCreationQueue());
    QXPInputController* input = scene->inputController();
    EXPECT_EQ(countOf(wheel), 0);
    // Two motor links were made, but wheel was dropped with the powerup it is linked to and has no
    // entry; the arm's is the one left.
    EXPECT_EQ(input->motorCount(), 1u);

    // The arm removed by the step: its body and joint go, and the entry with them.
    auto* armObject = static_cast<QXPObject*>(scene->gameField()->getChildByTag(static_cast<int>(arm->id())));
    ASSERT_NE(armObject, nullptr);
    // Box2D destroys a body's joints along with it, so the entry must go at the same moment or it
    // would point at a freed joint.
    armObject->destroyBody();
    EXPECT_EQ(input->motorCount(), 0u);
    input->actionPressed(kActionMotorCCW, nullptr);
    input->actionReleased(kActionMotorCCW, nullptr);
}

TEST_F(StreamTest, CharactersComeOnlyFromTheCheckpointSection)
{
    QXModelLevelSection* first = addSection(500.0f, 100000.0f, 100001.0f);
    QXModelLevelSection* later = addSection(500.0f, 100000.0f, 100001.0f);
    addCharacter(later, 50.0f, 50.0f);
    QXModelObject* box = addBox(later, 10.0f, 10.0f);
    ASSERT_NE(build(), nullptr);
    // The checkpoint names first, so later, which holds the character, is not the checkpoint
    // section.
    QXPScreenFlow::sharedScreenFlow()->setCheckpointSectionId(static_cast<int>(first->id()));
    scene->addLevelSection(later, 0.0f);
    ASSERT_TRUE(scene->updateCreationQueue());
    // Not even built: a built one would have counted as a character already.
    EXPECT_EQ(TestCharacter::built, 0);
    EXPECT_TRUE(scene->inputController()->getCharacters().empty());
    // The character is left out, but the box in the same section is built as usual.
    EXPECT_EQ(countOf(box), 1);
}

TEST_F(StreamTest, ObjectsAtAReferenceTakeItsTurnBeyondNinetyDegrees)
{
    QXModelLevelSection* s = addSection(500.0f);
    QXModelObject* box = addBox(s, 0.0f, 0.0f);
    ASSERT_NE(build(), nullptr);
    CCNode* reference = CCNode::create();
    reference->setPosition(ccp(300.0f, 200.0f));
    // 150 and 30 degrees have the same sine, so a turn read from the sine alone would come out as
    // 30; an angle past 90 shows the difference.
    reference->setRotation(150.0f);
    scene->gameField()->addChild(reference);
    QXPObject* o = scene->createObjectAt(box, reference);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->getPositionX(), 300.0f, 0.01f);
    EXPECT_NEAR(o->getPositionY(), 200.0f, 0.01f);
    EXPECT_NEAR(o->getRotation(), 150.0f, 0.01f);
    EXPECT_NE(o->body(), nullptr);

    // A spawned copy keeps its world placement under a nested reference.
    CCNode* holder = CCNode::create();
    holder->setPosition(ccp(100.0f, 0.0f));
    scene->gameField()->addChild(holder, 7);
    CCNode* muzzle = CCNode::create();
    muzzle->setPosition(ccp(20.0f, 30.0f));
    holder->addChild(muzzle);
    QXPObject* copy = TestBox::create(box);
    // The copy goes on the game field, not on the muzzle, so the offsets add up: 100 + 20 = 120
    // and 0 + 30 = 30. Its z order of 7 comes from holder, the ancestor directly on the field,
    // since the muzzle was added with the default order.
    scene->addSpawnedObject(copy, muzzle);
    EXPECT_EQ(copy->getParent(), static_cast<CCNode*>(scene->gameField()));
    EXPECT_NEAR(copy->getPositionX(), 120.0f, 0.01f);
    EXPECT_NEAR(copy->getPositionY(), 30.0f, 0.01f);
    EXPECT_EQ(copy->getZOrder(), 7);
}
