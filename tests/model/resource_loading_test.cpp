// A data folder of screens, flow nodes and resource models, written by Python's plistlib, loads through the loader with
// every link resolved.
#include <cstdlib>
#include "resource_test_support.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelAtlas.h"
#include "model/resources/QXModelFont.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/flow/QXNode.h"

// Runs one generated data folder through the real loader and checks the models that come out. For
// each test, SetUp creates a temporary folder, has a Python script fill it, and calls loadStep
// until the controller reports that it is done. The test bodies then fetch models by numeric id
// through byId and compare values and links, so the ids and numbers here have to agree with what
// the script writes. The cases cover drawing resources, fonts, sounds and level sections, screens
// with their flow nodes, and collision shapes.
USING_NS_CC;

namespace {

class ResourceLoadingTest : public ResourceModelTest {
protected:
    void SetUp() override
    {
        // The base set-up empties the registry first, so models left by another test cannot occupy
        // the ids of the data.
        ResourceModelTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qx_resources_XXXXXX";
        m_folder = mkdtemp(pattern);
        // QX_TEST_DIR is joined to its neighbours at compile time and therefore has to be a string
        // literal; the single quotes keep paths with spaces in one argument.
        const std::string command =
            "python3 '" QX_TEST_DIR "/model/make_resource_fixture.py' '" + m_folder + "'";
        // A fatal failure here makes the framework skip the test body, but TearDown still runs and
        // removes the folder.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        QXModelController* controller = QXModelController::sharedInstance();
        // Each call does part of the load and true means finished; the limit of 10000 keeps a load
        // that never finishes from hanging the test run.
        for (int calls = 0; calls < 10000 && !controller->loadStep(m_folder); ++calls) {
        }
    }
    void TearDown() override
    {
        std::system(("rm -rf '" + m_folder + "'").c_str());
        ResourceModelTest::TearDown();
    }
    // The result is null both for an unknown id and for a model of another class, so a null check
    // on it covers the two cases.
    template <class T>
    T* byId(unsigned int id)
    {
        return dynamic_cast<T*>(QXModelController::sharedInstance()->modelById(id));
    }

    std::string m_folder;
};

}  // namespace

TEST_F(ResourceLoadingTest, SpritesContainersAnimationsAndAtlases)
{
    auto* walk = byId<QXModelSpriteContainer>(20);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name(), "walk");
    ASSERT_EQ(walk->spriteCount(), 3);
    // Pointer equality shows that the container refers to the registered sprite itself and not to
    // a copy.
    EXPECT_EQ(walk->spriteAt(0), byId<QXModelSprite>(10));
    EXPECT_FLOAT_EQ(walk->duration(), 0.1f);
    EXPECT_FLOAT_EQ(walk->animationSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(walk->hueAttribute()->value(), 0.5f);
    EXPECT_EQ(byId<QXModelSprite>(10)->sourceSize(), CCSize(104, 100));
    EXPECT_EQ(byId<QXModelSprite>(10)->offset(), ccp(2, 0));
    EXPECT_EQ(byId<QXModelSprite>(10)->sourceRect(), CCRect(0, 0, 100, 100));

    auto* backwards = byId<QXModelSpriteContainer>(21);
    ASSERT_NE(backwards, nullptr);
    EXPECT_EQ(backwards->spriteCount(), 1);
    EXPECT_FLOAT_EQ(backwards->duration(), 2.0f);
    backwards->setTime(0.5f);
    // With a single sprite, 0 is the one valid index, whatever time was set.
    EXPECT_EQ(backwards->currentFrameIndex(), 0);

    auto* animation = byId<QXModelAnimation>(40);
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->isLooped());
    ASSERT_EQ(animation->frameCount(), 2);
    EXPECT_EQ(animation->frameAt(0)->id(), 31u);  // sorted by z depth
    EXPECT_EQ(animation->frameAt(1)->position(0, 0), ccp(100, 50));

    auto* atlas = byId<QXModelAtlas>(50);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->sprites()->count(), 3u);
    atlas->repack();
    EXPECT_EQ(byId<QXModelSprite>(10)->pos(), CCPointZero);
    // Sprite 10 is 100 by 100 and sits at the origin, so its neighbours start at 102: its far edge
    // plus a gap of 2, downwards for sprite 12 and sideways for sprite 11.
    EXPECT_EQ(byId<QXModelSprite>(12)->pos(), ccp(0, 102));
    EXPECT_EQ(byId<QXModelSprite>(11)->pos(), ccp(102, 0));
}

TEST_F(ResourceLoadingTest, FontsSoundsSectionsAndLinkers)
{
    auto* font = byId<QXModelFont>(60);
    ASSERT_NE(font, nullptr);
    // The attribute is found by its exact text, and the unchecked cast requires it to be a float
    // attribute.
    EXPECT_FLOAT_EQ(static_cast<QXPAttributeFloat*>(font->attributeNamed("Font size"))->value(), 32.0f);

    auto* sound = byId<QXModelSound>(61);
    ASSERT_NE(sound, nullptr);
    // The path is made of the class name and the id; the extension differs from sound to sound, as
    // 61 and 62 show.
    EXPECT_EQ(sound->filePath(), "data/sounds/QXModelSound_ID61.ogg");
    EXPECT_EQ(byId<QXModelSound>(62)->filePath(), "data/sounds/QXModelSound_ID62.mp3");

    auto* first = byId<QXModelLevelSection>(80);
    auto* other = byId<QXModelLevelSection>(81);
    auto* second = byId<QXModelLevelSection>(82);
    ASSERT_TRUE(first && other && second);
    EXPECT_TRUE(first->isInitSection());
    EXPECT_TRUE(second->isMuted());
    EXPECT_FLOAT_EQ(first->width(), 1136.0f);
    EXPECT_EQ(first->children()->count(), 2u);
    EXPECT_EQ(first->childLinkers()->count(), 2u);
    EXPECT_EQ(other->children()->count(), 0u);
    EXPECT_EQ(first->indexInScreen(), 0);
    // Section 82 has index 1, not 2, because 81 is not among the sections of screen 7.
    EXPECT_EQ(second->indexInScreen(), 1);
    EXPECT_EQ((std::vector<QXModelLevelSection*>{first, second}), QXModelLevelSection::sectionsOfScreen(7));

    auto* joint = byId<QXModelLinker>(70);
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->speed(), 1.5f);
    EXPECT_EQ(joint->objectA(), byId<QXModelObject>(32));
    EXPECT_EQ(joint->objectB(), byId<QXModelObject>(33));
    EXPECT_EQ(byId<QXModelLinker>(71)->objectB(), nullptr);
    EXPECT_TRUE(byId<QXModelObject>(34)->isHidden());

    // The section copy keeps the joint between its copied ends.
    QXModelLevelSection* copy = first->duplicate(false);
    EXPECT_EQ(copy->children()->count(), 2u);
    // The two objects stay two, but of the two linkers only one reaches the copy.
    EXPECT_EQ(copy->childLinkers()->count(), 1u);
}

TEST_F(ResourceLoadingTest, ScreensAndFlowNodes)
{
    QXModelScreen* start = QXModelScreen::screenForKey("QXPScreenStart");
    // screenForKey makes a new screen when the key is unknown, so the id is what proves that this
    // one came from the data.
    EXPECT_EQ(start->id(), 90u);
    EXPECT_EQ(start->openFrames(), 20);
    EXPECT_TRUE(start->loopIdleAnimation());
    auto* menu = byId<QXModelScreen>(91);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->closeFrames(), 15);
    EXPECT_EQ(menu->childCount(), 2u);
    EXPECT_EQ(menu->music(), byId<QXModelSound>(61));

    QXModelScreenScene* scene = QXModelScreenScene::sceneForKey("World 1");
    // sceneForKey also creates on a miss; id 7 ties the result to the loaded scene.
    EXPECT_EQ(scene->id(), 7u);
    EXPECT_EQ(scene->gravity(), ccp(0, -20));
    EXPECT_EQ(scene->objectFrameRect(), CCRect(10, 20, 300, 400));
    EXPECT_EQ(scene->objectFrameEdgeState(2), 1);
    ASSERT_NE(scene->deletionThresholdComponent(), nullptr);
    EXPECT_FLOAT_EQ(scene->backDeletionThreshold(), 250.0f);
    EXPECT_FLOAT_EQ(scene->sidesDeletionThreshold(), 550.0f);
    EXPECT_EQ(scene->forcedMovementComponent(), nullptr);
    // The enabled sections' objects first, in section order, then the scene's own.
    std::vector<unsigned int> objects;
    for (QXModel* object : scene->childrenOfClass("QXModelObject"))
        objects.push_back(object->id());
    EXPECT_EQ((std::vector<unsigned int>{32, 33, 34, 30}), objects);

    auto* startNode = byId<QXNodeUIStart>(100);
    auto* menuNode = byId<QXNodeUI>(101);
    auto* sceneNode = byId<QXNodeScene>(102);
    ASSERT_TRUE(startNode && menuNode && sceneNode);
    EXPECT_EQ(startNode->linkedModel(), start);
    // followLink gives the model shown by the node at the other end, not the node itself.
    EXPECT_EQ(startNode->followLink("Load"), menu);
    EXPECT_EQ(menuNode->followLink("Play"), scene);
    EXPECT_EQ(sceneNode->followLink("UI"), menu);
    // The two links are the start node's "Load" and the scene node's "UI", both of which lead to
    // the menu.
    EXPECT_EQ(menuNode->inputAttribute()->links().size(), 2u);
    // A flow button without a recorded side gets one, unlinked.
    QXPAttribute* options = menuNode->attributeNamed("Options");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->linkSide(), 1);
    EXPECT_EQ(menuNode->followLink("Options"), nullptr);
}

TEST_F(ResourceLoadingTest, CollisionShapesOfPlacedAssets)
{
    auto* polygonUnit = byId<QXModelObjectAsset>(112);
    ASSERT_NE(polygonUnit, nullptr);
    EXPECT_EQ(polygonUnit->shapeType(), 1);
    QXModelPolygon* polygon = polygonUnit->shapeModel();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->pointCount(), 3);
    EXPECT_EQ(polygon->oneWayCollisionVector(), ccp(0, 1));
    EXPECT_TRUE(polygonUnit->hasValidShape());
    b2FixtureDef def = polygon->fixtureDef(2, 2);
    ASSERT_NE(def.shape, nullptr);
    EXPECT_EQ(def.shape->GetType(), b2Shape::e_polygon);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(def.shape)->m_count, 3);
    // A b2FixtureDef does not own its shape, so the test frees it before def is reused for the
    // circle.
    delete def.shape;

    auto* circleUnit = byId<QXModelObjectAsset>(113);
    ASSERT_NE(circleUnit, nullptr);
    EXPECT_EQ(circleUnit->shapeType(), 2);
    auto* circle = dynamic_cast<QXModelCircle*>(circleUnit->shapeModel());
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius(), 30.0f);
    EXPECT_TRUE(circleUnit->hasValidShape());
    def = circle->fixtureDef(1, 1);
    ASSERT_NE(def.shape, nullptr);
    // The radius of 30 becomes 1.5 at arguments 1 and 1, so 20 model units make one physics unit.
    EXPECT_FLOAT_EQ(def.shape->m_radius, 1.5f);
    delete def.shape;
}
