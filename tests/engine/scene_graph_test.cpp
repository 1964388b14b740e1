/*
 * Builds small node trees and checks child order, enter and exit, timers, actions, coordinate
 * conversion and what a visit draws. Most trees are never put on stage; the tests call visit() or
 * a conversion on them directly, while the reparenting test runs a scene and moves time with
 * stepFrame. Probe nodes append to one shared string, so the order of events can be compared as
 * text. Nodes are reference counted and create() gives no lasting ownership, so a test retains a
 * node before taking it off its parent.
 */
#include "EngineFixture.h"

#include <string>

USING_NS_CC;

namespace {

// Records its own draws and lifecycle into a shared journal.
class Probe : public CCNode {
public:
    // Follows the create() convention: the reference from new goes to the autorelease pool, so the
    // probe lives on only if a parent or a retain holds it.
    static Probe* make(std::string* journal, const char* name)
    {
        Probe* p = new Probe();
        p->m_journal = journal;
        p->m_name = name;
        p->autorelease();
        return p;
    }
    void draw() override { *m_journal += m_name + " "; }
    void onEnter() override
    {
        // The base call comes first here and last in onExit, so both marks are written while the
        // node counts as running.
        CCNode::onEnter();
        *m_journal += "+" + m_name + " ";
    }
    void onExit() override
    {
        *m_journal += "-" + m_name + " ";
        CCNode::onExit();
    }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }

    int ticks = 0;
    int updates = 0;

private:
    // Borrowed from the test, so the string must outlive the probe.
    std::string* m_journal = nullptr;
    std::string m_name;
};

class SceneGraph : public EngineTest {
protected:
    std::string journal;
};

TEST_F(SceneGraph, DefaultsAndTags)
{
    CCNode* node = CCNode::create();
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getZOrder(), 0);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getAnchorPoint(), CCPointZero);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_NE(node->getChildren(), nullptr);
    EXPECT_FALSE(node->isRunning());

    // Tag 100 appears at index 1 and again at index 4; the lookup must return the earlier child.
    for (int tag : {0, 100, 123, 77, 100}) {
        node->addChild(CCNode::create(), 0, tag);
    }
    CCNode* firstHundred = static_cast<CCNode*>(node->getChildren()->objectAtIndex(1));
    EXPECT_EQ(node->getChildByTag(100), firstHundred);
    EXPECT_EQ(node->getChildByTag(5), nullptr);
}

TEST_F(SceneGraph, ChildrenKeepArrivalOrderUntilAVisitSortsThem)
{
    CCNode* root = CCNode::create();
    root->addChild(Probe::make(&journal, "a"), 2);
    root->addChild(Probe::make(&journal, "b"), -1);
    root->addChild(Probe::make(&journal, "c"), 0);
    root->addChild(Probe::make(&journal, "d"), 2);
    // Unsorted until visited: index walks see additions at the end.
    EXPECT_EQ(static_cast<CCNode*>(root->getChildren()->objectAtIndex(1))->getZOrder(), -1);

    root->visit();
    // Negative z before the parent's own draw (root draws nothing), then by z, then arrival.
    EXPECT_EQ(journal, "b c a d ");

    // setZOrder is a new arrival: last among equals.
    journal.clear();
    // After the sort the order is b, c, a, d, so index 2 is "a". Its z stays 2, yet setting it
    // again moves it behind "d".
    static_cast<CCNode*>(root->getChildren()->objectAtIndex(2))->setZOrder(2); // "a"
    root->visit();
    EXPECT_EQ(journal, "b c d a ");

    // Invisible nodes draw nothing, children included.
    journal.clear();
    root->setVisible(false);
    root->visit();
    EXPECT_EQ(journal, "");
}

TEST_F(SceneGraph, NegativeZChildrenDrawBeforeTheParent)
{
    Probe* parent = Probe::make(&journal, "p");
    parent->addChild(Probe::make(&journal, "front"), 1);
    parent->addChild(Probe::make(&journal, "back"), -5);
    // This parent draws something itself, so its own place between the two children becomes
    // visible.
    parent->visit();
    EXPECT_EQ(journal, "back p front ");
}

TEST_F(SceneGraph, AddingAChildThatHasAParentIsMisuse)
{
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* child = CCNode::create();
    a->addChild(child);
    if (ccAssertionsEnabled()) {
        // The death test runs the call in a separate process, so the tree here is unchanged for
        // the checks below.
        EXPECT_DEATH(b->addChild(child), "");
    }
    // Past the assertion the call returns after its log line and changes nothing.
    AssertRecorder asserts;
    // The three calls break three rules: a child that has a parent, a node added to itself, and a
    // null child.
    b->addChild(child);
    a->addChild(a);
    a->addChild(nullptr);
    EXPECT_EQ(asserts.messages.size(), ccAssertionsEnabled() ? 3u : 0u);
    EXPECT_TRUE(logged("[assert] CCNode.cpp:"));
    EXPECT_TRUE(logged("the child already has a parent"));
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(SceneGraph, SchedulerAndDispatchersAssertOnMissingTargets)
{
    AssertRecorder asserts;
    director()->getScheduler()->scheduleUpdateForTarget(nullptr, 0, false);
    // Here the target is valid and the selector is null; the other three calls lack the target or
    // delegate.
    director()->getScheduler()->scheduleSelector(nullptr, CCNode::create(), 1.0f, false);
    director()->getTouchDispatcher()->addTargetedDelegate(nullptr, 0, true);
    director()->getKeypadDispatcher()->addDelegate(nullptr);
    EXPECT_EQ(asserts.messages.size(), ccAssertionsEnabled() ? 4u : 0u);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SceneGraph, ReparentingWithoutCleanupKeepsActionsAndTimers)
{
    CCScene* scene = CCScene::create();
    director()->runWithScene(scene);
    // A frame of zero length puts the scene on stage without moving time, so nodes added from here
    // on start running at once.
    director()->stepFrame(0);
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    scene->addChild(a);
    scene->addChild(b);
    Probe* mover = Probe::make(&journal, "m");
    a->addChild(mover);
    // An interval of 0 means one call per frame, so ticks counts the frames in which the probe was
    // running.
    mover->schedule(schedule_selector(Probe::tick), 0);
    CCAction* fade = mover->runAction(CCMoveBy::create(10, ccp(100, 0)));
    fade->setTag(7);

    // The parent's reference may be the last one. This retain keeps the probe alive until b holds
    // it.
    mover->retain();
    mover->removeFromParentAndCleanup(false);
    EXPECT_FALSE(mover->isRunning());
    EXPECT_EQ(journal, "+m -m ");
    // Off the stage its timers and actions wait.
    director()->stepFrame(1.0f / 60);
    EXPECT_EQ(mover->ticks, 0);
    EXPECT_EQ(mover->getPositionX(), 0.0f);
    b->addChild(mover);
    mover->release();

    EXPECT_EQ(mover->getActionByTag(7), fade);
    director()->stepFrame(1.0f / 60);
    director()->stepFrame(1.0f / 60);
    // Two frames since it came back, two ticks: the frame spent off stage is not made up for.
    EXPECT_EQ(mover->ticks, 2);
    // The move covers 100 points in 10 s, so two frames give at most about 0.33 points; any
    // progress shows that the action resumed.
    EXPECT_GT(mover->getPositionX(), 0.0f);

    // With cleanup everything stops.
    mover->retain();
    mover->removeFromParent();
    EXPECT_EQ(mover->getActionByTag(7), nullptr);
    EXPECT_FALSE(mover->isScheduled(schedule_selector(Probe::tick)));
    mover->release();
}

TEST_F(SceneGraph, TransformsAndSpaceConversions)
{
    CCNode* parent = CCNode::create();
    parent->setPosition(ccp(100, 50));
    parent->setScale(2);
    CCNode* child = CCNode::create();
    child->setContentSize(CCSizeMake(10, 20));
    child->setAnchorPoint(ccp(0.5f, 0.5f));
    child->setPosition(ccp(10, 0));
    child->setRotation(90); // clockwise
    parent->addChild(child);

    // Anchor (5, 10) sits at the position; rotation is clockwise.
    EXPECT_TRUE(child->convertToWorldSpace(ccp(5, 10)).fuzzyEquals(ccp(120, 50), 1e-4f));
    // One point above the anchor: the clockwise quarter turn makes up point right, and the
    // parent's scale doubles it, so x goes from 120 to 122.
    EXPECT_TRUE(child->convertToWorldSpace(ccp(5, 11)).fuzzyEquals(ccp(122, 50), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpace(ccp(122, 50)).fuzzyEquals(ccp(5, 11), 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(ccp(120, 50)).fuzzyEquals(CCPointZero, 1e-4f));
    // A 10 x 20 node turned by 90 degrees covers 20 x 10. The box is in the parent's space, so the
    // parent's scale of 2 does not count.
    const CCRect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 10, 1e-4);

    // Layers and scenes ignore the anchor for position.
    CCLayer* layer = CCLayer::create();
    layer->setPosition(ccp(3, 4));
    EXPECT_TRUE(layer->convertToWorldSpace(CCPointZero).fuzzyEquals(ccp(3, 4), 1e-4f));
    EXPECT_EQ(layer->getContentSize(), CCSizeMake(1136, 640));
}

TEST_F(SceneGraph, AdditionalTransformPersistsAndKeepsAWorldPose)
{
    CCNode* root = CCNode::create();
    CCNode* a = CCNode::create();
    a->setPosition(ccp(30, 40));
    a->setRotation(30);
    a->setScale(1.5f);
    CCNode* b = CCNode::create();
    b->setPosition(ccp(-7, 12));
    b->setRotation(-45);
    root->addChild(a);
    root->addChild(b);
    // Taken as a copy while b still hangs under root, so resetting b's pose below does not change
    // it.
    const CCAffineTransform bWorld = b->nodeToWorldTransform();

    // Attach B under A with B.world x A.world^-1, with its own pose reset.
    b->retain();
    b->removeFromParentAndCleanup(false);
    b->setPosition(CCPointZero);
    b->setRotation(0);
    // The left transform applies first: from b to the world, then into a's space. As a's child, b
    // then gets a's own transform on top, which cancels the inverse and leaves bWorld.
    b->setAdditionalTransform(CCAffineTransformConcat(bWorld, a->worldToNodeTransform()));
    a->addChild(b);
    b->release();
    for (const CCPoint& p : {ccp(0, 0), ccp(10, 0), ccp(3, -9)}) {
        EXPECT_TRUE(b->convertToWorldSpace(p).fuzzyEquals(CCPointApplyAffineTransform(p, bWorld), 1e-3f));
    }
    // Later moves compose with it rather than replacing it.
    b->setPosition(ccp(5, 0));
    const CCPoint moved = b->convertToWorldSpace(CCPointZero);
    b->clearAdditionalTransform();
    // Had setPosition replaced the additional transform, clearing it would change nothing and both
    // points would be equal.
    EXPECT_FALSE(moved.fuzzyEquals(b->convertToWorldSpace(CCPointZero), 1e-3f));
}

TEST_F(SceneGraph, RemovalDuringAVisitIsSurvived)
{
    class Remover : public CCNode {
    public:
        void visit() override
        {
            if (getParent()) {
                // Empties the very list the parent is walking, and drops this node's own last
                // reference while its visit() is still running.
                getParent()->removeAllChildren();
            }
        }
    };
    CCNode* root = CCNode::create();
    root->addChild(new Remover());
    root->addChild(CCNode::create());
    // Gives up the reference from new, leaving root as the only owner, so the removal during the
    // visit really can free the node.
    static_cast<CCNode*>(root->getChildren()->objectAtIndex(0))->release();
    root->visit();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(SceneGraph, VisitPushesTheNodeTransformForDraws)
{
    CCSprite* sprite = CCSprite::create("atlas.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(ccp(100, 200));
    CCNode* root = CCNode::create();
    root->addChild(sprite);
    renderer()->clearDrawLog();
    root->visit();
    // root draws nothing itself, so the single record is the sprite's.
    ASSERT_EQ(renderer()->drawLog().size(), 1u);
    const CCDrawRecord& r = renderer()->drawLog()[0];
    // MVP = ortho(1136 x 640) x translate(100 - 32, 200 - 16).
    const float x = r.positions[3 * 1]; // bottom-left vertex
    // Column-major matrix: element 0 scales x and element 12 shifts it. Without rotation the y and
    // z terms are zero and can be left out.
    const float ndcX = r.mvp.mat[0] * x + r.mvp.mat[12];
    // The sprite is centred on x = 100 and 64 wide, so its left edge is at 68, which is about
    // -0.88 on the -1 to 1 scale.
    EXPECT_NEAR(ndcX, 2.0f * 68 / 1136 - 1, 1e-5);
    // Likewise the bottom edge is at 200 - 16 = 184, which gives -0.425.
    EXPECT_NEAR(r.mvp.mat[13], 2.0f * 184 / 640 - 1, 1e-5);
    EXPECT_EQ(r.count, 4);
}

}
