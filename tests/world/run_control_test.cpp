// Level restarts, score roll-back, lives and game over, checkpoints and the teleport queue.
#include "StreamFixture.h"
#include "runtime/QXPGameplayValues.h"
#include "world/QXPTeleportDestination.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/flow/QXModelObjectAsset.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPActionSubscriber.h"

using namespace qxscene;
USING_NS_CC;

namespace {

// Used as the start of a section's distance range, it keeps the section out of reach of normal
// streaming in these tests. Such a section appears when a start, a checkpoint or the test itself
// places it.
constexpr float kFar = 100000.0f;

QXModelComponentHealth* makeHealth(int lives)
{
    auto* h = static_cast<QXModelComponentHealth*>(QXModelController::sharedInstance()->createModel("QXModelComponentHealth"));
    static_cast<QXPAttributeFloat*>(h->attributeNamed("Lives"))->setValue(static_cast<float>(lives));
    // The current count is separate from the attribute, so it has to be reset after "Lives" is
    // set; in the other order it would not reflect the new value.
    h->resetCurrentLives();
    return h;
}

// An input component as the character's move and jump components are: subscribed to an action
// with the shared controller, which it holds until it goes.
class HeldInput : public QXComponent, public QXPActionSubscriber {
public:
    // Static, so that it can still be read after the component is destroyed. The test sets it to 0
    // before use.
    static inline int gone = 0;
    HeldInput() { subscribeAction(kActionButtonPressed, this); }
    ~HeldInput() override { ++gone; }
    void actionPressed(int, cocos2d::CCObject*) override {}
    void actionReleased(int, cocos2d::CCObject*) override {}
};

} // namespace

// The references form a ring: the controller lists the character, the character's node owns the
// input, and the input holds the controller. Reference counts alone cannot end that, so leaving
// the scene has to break the ring. If it did not, the counter would stay at 0 and the deallocation
// message would be missing.
TEST_F(StreamTest, LeavingTheSceneFreesCharactersWhoseComponentsHoldTheController)
{
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    addCharacter(start, 100.0f, 50.0f);
    ASSERT_NE(build(), nullptr);
    scene->restartLevel();
    ASSERT_EQ(scene->inputController()->getCharacters().size(), 1u);
    // Owned by the character, holding the controller that lists the character.
    HeldInput::gone = 0;
    auto* input = new HeldInput();
    scene->inputController()->getCharacters()[0]->characterNode()->setUserObject(input);
    // The node retained the input when it became its user object. Giving up the creating reference
    // leaves the node as its owner, so the input goes when the character does.
    input->release();

    drop();
    EXPECT_EQ(HeldInput::gone, 1);
    EXPECT_TRUE(logged("QXPInputController - deallocated"));
}

TEST_F(StreamTest, RestartDropsTheOldRunsHalfBuiltSections)
{
    QXModelLevelSection* first = addSection(500.0f, kFar, kFar + 1.0f);
    QXModelObject* a = addBox(first, 10.0f, 10.0f);
    QXModelLevelSection* big = addSection(500.0f, kFar, kFar + 1.0f);
    QXModelObject* bigBox = nullptr;
    // 45 boxes are more than one pass of the creation queue builds, so the section is still
    // incomplete when the restart comes. After the loop bigBox is the last of them.
    for (int i = 0; i < 45; ++i) {
        bigBox = addBox(big, 30.0f * static_cast<float>(i), 200.0f);
    }
    ASSERT_NE(build(), nullptr);
    scene->restartLevel();
    EXPECT_EQ(countOf(a), 1);
    scene->addLevelSection(big, 5000.0f);
    EXPECT_FALSE(scene->updateCreationQueue());
    // One box of the first section plus 20 of the 45: the queue stopped part way, and its false
    // result says that work is left.
    EXPECT_EQ(objectCount(), 21);

    scene->restartLevel();
    EXPECT_TRUE(scene->creationQueue().empty());
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(countOf(a), 1);
    EXPECT_EQ(countOf(bigBox), 0);
    EXPECT_FLOAT_EQ(scene->travelledDistance(), 1400.0f);
    // The first section starts at 0 and is 500 long, so the next one belongs at 500. A value left
    // from the section placed at 5000 would leave a long gap in the new run.
    EXPECT_FLOAT_EQ(scene->nextSectionDistance(), 500.0f);
}

TEST_F(StreamTest, FreshStartCreatesTheCharactersOfStartSectionsOnce)
{
    QXModelLevelSection* first = addSection(500.0f, kFar, kFar + 1.0f);
    addBox(first, 10.0f, 10.0f);
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    QXModelObject* hero = addCharacter(start, 100.0f, 50.0f);
    ASSERT_NE(build(), nullptr);
    // 0 means that no checkpoint section is set, which makes the coming restart a fresh start.
    // That restart then records the first section's id here.
    ASSERT_EQ(QXPScreenFlow::sharedScreenFlow()->checkpointSectionId(), 0);

    scene->restartLevel();
    EXPECT_EQ(QXPScreenFlow::sharedScreenFlow()->checkpointSectionId(), static_cast<int>(first->id()));
    EXPECT_EQ(TestCharacter::built, 1);
    // The character comes from a start section other than the first one placed. Counting both
    // constructions and objects in the field catches a second copy even if it was removed again.
    EXPECT_EQ(countOf(hero), 1);
    ASSERT_EQ(scene->inputController()->getCharacters().size(), 1u);

    // The next restart replaces it: still one.
    scene->restartLevel();
    EXPECT_EQ(countOf(hero), 1);
    EXPECT_EQ(scene->inputController()->getCharacters().size(), 1u);
}

TEST_F(StreamTest, CheckpointSectionIsBuiltOnce)
{
    QXModelLevelSection* first = addSection(500.0f, kFar, kFar + 1.0f);
    QXModelObject* a = addBox(first, 10.0f, 10.0f);
    QXModelLevelSection* second = addSection(700.0f, kFar, kFar + 1.0f);
    QXModelObject* b = addBox(second, 10.0f, 10.0f);
    ASSERT_NE(build(), nullptr);

    // The section to resume from and the section in the checkpoint record are stored separately
    // and may differ. When they agree the section must not be built twice; when they differ both
    // are needed, so each case states a count for either box.
    struct Case {
        int resumeSection;           // the navigator's checkpoint section; 0 for a fresh start
        QXModelLevelSection* record; // the checkpoint record's section
        int countA;
        int countB;
    } cases[] = {
        {0, first, 1, 0},                                // the start's own section
        {static_cast<int>(second->id()), second, 0, 1},  // the section the resume placed
        {static_cast<int>(first->id()), second, 1, 1},   // another section: built after it
    };
    for (const Case& c : cases) {
        QXPScreenFlow::sharedScreenFlow()->setCheckpointSectionId(c.resumeSection);
        // The record is written anew before each restart, so no case depends on what the one
        // before left in it. The restart also clears the earlier objects, otherwise the counts
        // would add up from case to case.
        QXPCheckpointRecord* record = checkpointRecordForKey("level");
        record->checkpointPoint = ccp(300.0f, 0.0f);
        record->cameraPoint = ccp(-200.0f, 0.0f);
        record->sectionId = static_cast<int>(c.record->id());
        record->levelValue = 2000.0f;
        scene->restartLevel();
        EXPECT_EQ(countOf(a), c.countA) << c.resumeSection;
        EXPECT_EQ(countOf(b), c.countB) << c.resumeSection;
    }
    EXPECT_TRUE(logged("Restore Camera Positon: -200.000000 0.000000"));
}

TEST_F(StreamTest, RestartRollsScoresBackToTheirSavedCopies)
{
    addSection(500.0f, kFar, kFar + 1.0f);
    ASSERT_NE(build(), nullptr);
    QXPScoreRecord* own = scoreRecordForKey("level");
    QXPScoreRecord* all = scoreRecordForKey("");
    own->points.current = 4;
    own->coins.current = 3;
    own->saveValues();
    all->points.current = 15;
    all->saveValues();
    // These values are set after the copies were saved and play the part of a failed run's gains.
    // Points must return from 9 to 4, while coins must end at 0 and not at the saved 3.
    own->points.current = 9;
    own->coins.current = 8;
    own->distance.current = 50.0f;
    all->points.current = 20;

    scene->restartLevel();
    EXPECT_EQ(own->points.current, 4);
    EXPECT_EQ(own->coins.current, 0);  // a run's coins start from 0
    EXPECT_FLOAT_EQ(own->distance.current, 0.0f);
    EXPECT_EQ(all->points.current, 15);
}

TEST_F(StreamTest, RestartGameTakesTheRunOutOfTheAllTimeRecordAndRefillsLives)
{
    addSection(500.0f, kFar, kFar + 1.0f);
    QXModelComponentHealth* health = makeHealth(3);
    // No lives left beforehand, so that the refill to 3 can be seen.
    health->setCurrentLives(0);
    ASSERT_NE(build(), nullptr);
    QXPScoreRecord* own = scoreRecordForKey("level");
    QXPScoreRecord* all = scoreRecordForKey("");
    own->coins.current = 4;
    own->saveValues();
    all->coins.current = 50;
    all->saveValues();
    own->coins.current = 14;
    all->coins.current = 60;
    checkpointRecordForKey("level")->sectionId = 12;

    scene->restartGame(false);
    // The all-time record returns to its saved 50, then loses the 4 coins this level had saved:
    // 46. The gains made since the copies never count.
    EXPECT_EQ(all->coins.current, 46);
    ASSERT_TRUE(all->coins.saved);
    // The saved copy is lowered too. With 50 left in it, the next roll-back would bring the
    // removed coins back.
    EXPECT_EQ(all->coins.saved->current, 46);
    EXPECT_EQ(own->coins.current, 0);
    EXPECT_EQ(own->coins.saved->current, 0);
    // -1 marks a record without a section, so the new game does not resume at the old checkpoint.
    EXPECT_EQ(checkpointRecordForKey("level")->sectionId, -1);
    EXPECT_EQ(health->currentLives(), 3);

    // Never below 0.
    own->coins.current = 0;
    own->coins.saved->current = 80;
    scene->restartGame(false);
    // 46 less the level's saved 80 would be -34, which is held at 0.
    EXPECT_EQ(all->coins.current, 0);

    // The restart button: the all-time record back to its copy, the run's gains kept in it.
    all->coins.current = 30;
    all->saveValues();
    all->coins.current = 35;
    own->coins.current = 5;
    own->coins.saved->current = 2;
    health->setCurrentLives(0);
    scene->onRestartButton(nullptr);
    // The level's saved 2 coins are not taken out here: the result is 30, where restartGame would
    // have left 28.
    EXPECT_EQ(all->coins.current, 30);
    EXPECT_EQ(own->coins.current, 0);
    EXPECT_EQ(health->currentLives(), 3);
}

TEST_F(StreamTest, DefeatsCostLivesUntilTheGameIsOver)
{
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    addCharacter(start, 100.0f, 50.0f);
    addSection(500.0f, kFar, kFar + 1.0f);
    // Set before the restart, because the character created by that restart is the one that hands
    // this model to the controller.
    TestCharacter::health = makeHealth(3);
    ASSERT_NE(build(), nullptr);
    scene->restartLevel();
    ASSERT_EQ(scene->inputController()->getFirstCharacterHealth(), TestCharacter::health);

    scene->setGameOver(true);
    EXPECT_EQ(TestCharacter::health->currentLives(), 2);
    // With lives left, a defeat only asks for a restart and the game-over flag stays off. The
    // count goes 3, 2, 1, 0, and the flag is set by the defeat that reaches 0.
    EXPECT_TRUE(scene->isRestartPending());
    EXPECT_FALSE(scene->isGameOver());
    scene->setGameOver(true);
    EXPECT_EQ(TestCharacter::health->currentLives(), 1);
    EXPECT_FALSE(scene->isGameOver());
    scene->setGameOver(true);
    EXPECT_EQ(TestCharacter::health->currentLives(), 0);
    EXPECT_TRUE(scene->isGameOver());

    // A scene built after the game was lost starts with "Lives" again.
    drop();
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(TestCharacter::health->currentLives(), 3);

    // Without a health model the first defeat ends the game.
    TestCharacter::health = nullptr;
    // The restart replaces the character, so the controller no longer finds the earlier health
    // model through the old one.
    scene->restartLevel();
    scene->setGameOver(true);
    EXPECT_TRUE(scene->isGameOver());
}

// A defeated character leaves the controller when its defeated animation ends, which may be
// before the game-over delay runs out: the lives rule still finds its health model.
TEST_F(StreamTest, ACharacterGoneBeforeTheGameOverDelayStillCostsOnlyALife)
{
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    addCharacter(start, 100.0f, 50.0f);
    addSection(500.0f, kFar, kFar + 1.0f);
    TestCharacter::health = makeHealth(3);
    ASSERT_NE(build(), nullptr);
    scene->restartLevel();
    QXPInputController* controller = scene->inputController();
    ASSERT_EQ(controller->getCharacters().size(), 1u);
    QXPControllableCharacter* hero = controller->getCharacters()[0];
    // The state is set while the character is still listed. Removing it then empties the list, so
    // the health model found below must be one that the controller remembered.
    hero->setCharacterState(kObjectStateDefeated);
    controller->removeCharacter(hero);
    ASSERT_TRUE(controller->getCharacters().empty());
    EXPECT_EQ(controller->getFirstCharacterHealth(), TestCharacter::health);
    scene->setGameOverDelay(0.05f);
    // Stops on the first frame that changes the lives or ends the game. One frame more would carry
    // out the pending restart and hide the flag checked below; the limit of 10 ends the loop if
    // the delay never runs out.
    for (int i = 0; i < 10 && TestCharacter::health->currentLives() == 3 && !scene->isGameOver(); ++i) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_EQ(TestCharacter::health->currentLives(), 2);
    EXPECT_TRUE(scene->isRestartPending());
    EXPECT_FALSE(scene->isGameOver());

    // The restart forgets it: its new character answers from then on.
    scene->update(1.0f / 60.0f);
    ASSERT_EQ(controller->getCharacters().size(), 1u);
    controller->reset();
    // Resetting empties the character list, so null shows that no model remembered from the
    // defeated character is left to answer instead.
    EXPECT_EQ(controller->getFirstCharacterHealth(), nullptr);
}

TEST_F(StreamTest, CheckpointStoresLevelValueAndCameraPoint)
{
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    addCharacter(start, 100.0f, 0.0f);
    QXModelLevelSection* s = addSection(500.0f, kFar, kFar + 1.0f);
    ASSERT_NE(build(), nullptr);
    scene->addLevelSection(s, 2500.0f);
    const CCPoint direction = QXPGameplayValues::instance()->gameDirection();
    // The point lies 3000 along the game direction from the character's start at (100, 0), and 500
    // beyond the place of the section at 2500.
    const CCPoint point = ccp(100.0f + direction.x * 3000.0f, direction.y * 3000.0f);
    scoreRecordForKey("level")->points.current = 6;

    scene->setCheckpoint(point, s->id());
    QXPCheckpointRecord* record = checkpointRecordForKey("level");
    // The record keeps the distance at which the section was placed, 2500, and not the 3000 of the
    // checkpoint itself, so that a resume can put the section back where it was.
    EXPECT_FLOAT_EQ(record->levelValue, 2500.0f);
    EXPECT_EQ(record->sectionId, static_cast<int>(s->id()));
    // The camera point runs against the game direction and is measured from the character's start.
    // With a direction of (1, 0), a checkpoint at x = 3100 gives -3000.
    EXPECT_NEAR(ccpDot(record->cameraPoint, direction), -3000.0f, 0.01f);
    ASSERT_TRUE(scoreRecordForKey("level")->points.saved);
    // Setting a checkpoint also saves the scores, so a later restart rolls back to these 6 points.
    EXPECT_EQ(scoreRecordForKey("level")->points.saved->current, 6);
}

TEST_F(StreamTest, TeleportedObjectKeepsItsSpeedAndDamping)
{
    QXModelLevelSection* s = addSection(500.0f, kFar, kFar + 1.0f);
    QXModelObject* box = addBox(s, 0.0f, 0.0f);
    ASSERT_NE(build(), nullptr);
    QXPObject* traveller = scene->createObject(box, s->id(), 0.0f, 0.0f, false);
    ASSERT_NE(traveller, nullptr);
    traveller->body()->SetLinearDamping(0.3f);
    traveller->body()->SetLinearVelocity(b2Vec2(4.0f, -1.0f));
    CCNode* gate = CCNode::create();
    gate->setPosition(ccp(600.0f, 80.0f));
    scene->gameField()->addChild(gate);
    // The destination stands for a teleport node here.
    qxSetTeleportNodeOf([](QXPObjectAssetTeleport* t) { return reinterpret_cast<CCNode*>(t); });
    // The hook above turns this pointer back into the gate node, so it has to stay installed until
    // the queue has been processed. It is global, and clearing it afterwards keeps it out of other
    // tests.
    scene->queueTeleport(traveller, reinterpret_cast<QXPObjectAssetTeleport*>(gate));
    scene->updateTeleportQueue();
    qxSetTeleportNodeOf(nullptr);

    EXPECT_TRUE(scene->teleportQueue().empty());
    // Teleporting builds a second object from the same model at the gate, and the traveller is
    // still in the field at this point. Speed and damping therefore have to be carried over to a
    // new body.
    ASSERT_EQ(countOf(box), 2);
    QXPObject* arrival = nullptr;
    CCArray* children = scene->gameField()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        // The field also holds nodes that are not game objects, such as the gate, so the cast may
        // give null.
        auto* o = dynamic_cast<QXPObject*>(static_cast<CCNode*>(children->objectAtIndex(i)));
        if (o && o != traveller && o->model() == box) {
            arrival = o;
        }
    }
    ASSERT_NE(arrival, nullptr);
    ASSERT_NE(arrival->body(), nullptr);
    EXPECT_NEAR(arrival->getPositionX(), 600.0f, 0.01f);
    EXPECT_FLOAT_EQ(arrival->body()->GetLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(arrival->body()->GetLinearVelocity().x, 4.0f);
    EXPECT_FLOAT_EQ(arrival->body()->GetLinearVelocity().y, -1.0f);
}

TEST_F(StreamTest, NextCheckpointAheadIsBuiltAndActivatedOrReportedMissing)
{
    QXModelLevelSection* plain = addSection(400.0f, 0.0f, -1.0f);
    addBox(plain, 0.0f, 0.0f);
    ASSERT_NE(build(), nullptr);
    // No checkpoint in any section ahead.
    scene->activateCheckpoint();
    EXPECT_TRUE(logged("Warning: checkpoint powerup NOT found"));

    auto* asset = static_cast<QXModel*>(controller()->createModel("QXModelAssetPowerup"));
    static_cast<QXPAttributeEnum*>(asset->attributeNamed("Powerup Type"))->setValue("kPowerupCheckpoint");
    QXModelLevelSection* later = addSection(600.0f, 1000.0f, -1.0f);
    auto* flagModel = static_cast<QXModelObjectAsset*>(controller()->createModel("QXModelObjectAssetPowerup"));
    flagModel->setAsset(asset);
    later->addChild(flagModel);
    // Makes the test object built for this model report itself as a powerup. Both this entry and
    // the class registration must exist before the checkpoint search creates it.
    boxFlags()[flagModel->id()] = kObjectKindPowerup;
    QXPObjectFactory::registerClass("QXModelObjectAssetPowerup",
                                    [](QXModel* m) -> QXPObject* { return TestBox::create(m); });
    // Cooling down, the plain section gives way once the later one is in range.
    plain->playCooldownAttribute()->setValue(5.0f);
    drop();
    ASSERT_NE(build(), nullptr);
    // The search moves on by the plain section's 400 from here: 200, 600, then 1000, where the
    // later section comes into range and is chosen.
    scene->setNextSectionDistance(200.0f);
    scene->activateCheckpoint();
    EXPECT_TRUE(logged("Checkpoint powerup activated for object that was not creatied at distance 1000.000000"));
    EXPECT_FLOAT_EQ(later->placementDistance(), 1000.0f);
    // Objects in the field carry their model's id as tag, which is how the newly built checkpoint
    // is found.
    auto* flag = static_cast<QXPObject*>(scene->gameField()->getChildByTag(static_cast<int>(flagModel->id())));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->state(), kObjectStateActive);
}

TEST_F(StreamTest, DefeatWaitsForTheGameOverDelayThenRestartsWithALifeLess)
{
    QXModelLevelSection* start = addSection(500.0f);
    setFlags(start, true);
    QXModelObject* hero = addCharacter(start, 100.0f, 50.0f);
    addSection(500.0f, kFar, kFar + 1.0f);
    TestCharacter::health = makeHealth(3);
    ASSERT_NE(build(), nullptr);
    scene->restartLevel();
    ASSERT_EQ(scene->inputController()->getCharacters().size(), 1u);
    scene->inputController()->getCharacters()[0]->setCharacterState(kObjectStateDefeated);
    ASSERT_FALSE(scene->inputController()->hasAliveCharacters());
    // 0.1 seconds is six frames of 1/60. Five frames come to about 0.083, so no life is lost yet,
    // though the slowdown is already on.
    scene->setGameOverDelay(0.1f);

    for (int i = 0; i < 5; ++i) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_EQ(TestCharacter::health->currentLives(), 3);
    EXPECT_FLOAT_EQ(scene->slowdown(), 0.1f);
    // Two frames rather than one: six sixtieths may fall just short of 0.1 in floating point, and
    // the seventh is clearly past it.
    for (int i = 0; i < 2; ++i) {
        scene->update(1.0f / 60.0f);
    }
    EXPECT_EQ(TestCharacter::health->currentLives(), 2);
    EXPECT_TRUE(scene->isRestartPending());
    EXPECT_FALSE(scene->isGameOver());

    // The next frame restarts the level: a new character, the slowdown gone, the count kept.
    scene->update(1.0f / 60.0f);
    EXPECT_FALSE(scene->isRestartPending());
    EXPECT_TRUE(scene->inputController()->hasAliveCharacters());
    EXPECT_EQ(countOf(hero), 1);
    EXPECT_FLOAT_EQ(scene->slowdown(), 0.0f);
    // A restart after a defeat keeps the reduced count; refilling it here would make the game
    // impossible to lose.
    EXPECT_EQ(TestCharacter::health->currentLives(), 2);
}
