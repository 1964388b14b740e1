// Text, image and loading bar: score and counter texts, fading, opacity and the image creator.
#include "controls_support.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectImage.h"
#include "screens/objects/QXPObjectLoadingBar.h"
#include "screens/objects/QXPObjectText.h"

using namespace cocos2d;

namespace qxscreens {
namespace {

// Builds texts off stage. Those made through text() are retained and listed so that TearDown can
// end them; the image tests look after their own objects.
class DisplayObjectsTest : public ControlsTest {
protected:
    // The font is chosen by its id as text. A label model without this step gives a text object
    // with no label, as a later test relies on.
    QXModelObjectLabel* label(const std::string& action)
    {
        auto* model = make<QXModelObjectLabel>("QXModelObjectLabel");
        setEnum(model, "Font", std::to_string(font()->id()));
        setEnum(model, "Action", action);
        return model;
    }
    QXPObjectText* text(QXModelObjectLabel* model)
    {
        QXPObjectText* made = QXPObjectText::create(model);
        // create() returns an autoreleased object; this reference keeps it until TearDown gives it
        // back.
        made->retain();
        m_keep.push_back(made);
        return made;
    }
    void TearDown() override
    {
        // Off stage nothing stops their fades: cleanup does, as removal from a screen would.
        for (CCNode* node : m_keep) {
            // Cleanup has to come before the release: a running action holds its target, so the
            // release alone would not free it.
            node->cleanup();
            node->release();
        }
        ControlsTest::TearDown();
    }
    std::vector<CCNode*> m_keep;
};

// Each row picks a record, a score and an amount, and the text must show that one value. The three
// values set here differ, so a mixed-up choice shows as another text.
TEST_F(DisplayObjectsTest, ScoreLabelsShowTheChosenRecordValue)
{
    scoreRecordForKey("")->coins.total = 100;
    // Distance is a float and is written with six decimals, so 12.5 reads 12.500000, while coins
    // and points are whole numbers.
    scoreRecordForKey("")->distance.current = 12.5f;
    scoreRecordForKey("World 2")->points.best = 7;
    struct Case {
        const char* world;
        const char* type;
        const char* amount;
        const char* shown;
    } cases[] = {
        {"kGlobal", "kScoreCoins", "kScoreTotal", "100"},
        {"kGlobal", "kScoreDistance", "kScoreCurrent", "12.500000"},
        {"World 2", "kScorePoints", "kScoreBest", "7"},
        // No scene runs: the current world is the whole-game record.
        {"kCurrentWorld", "kScoreCoins", "kScoreTotal", "100"},
        // A world without a record shows a new, empty one.
        {"Nowhere", "kScoreCoins", "kScoreCurrent", "0"},
    };
    for (const Case& c : cases) {
        QXModelObjectLabel* model = label("kScoreVector");
        setEnum(model, "World", c.world);
        setEnum(model, "Score Type", c.type);
        setEnum(model, "Amount", c.amount);
        QXPObjectText* object = text(model);
        ASSERT_NE(object->label(), nullptr);
        // The text is written by update, not at creation, so a zero step is enough to fill it.
        object->update(0.0f);
        EXPECT_STREQ(object->label()->getString(), c.shown) << c.world << " " << c.type << " " << c.amount;
    }
}

TEST_F(DisplayObjectsTest, TextsFollowTheirValueAndAreSetOnlyWhenItChanges)
{
    QXModelObjectLabel* model = label("kScoreVector");
    setEnum(model, "World", "kGlobal");
    setEnum(model, "Score Type", "kScoreCoins");
    setEnum(model, "Amount", "kScoreCurrent");
    QXPObjectText* object = text(model);
    object->update(0.0f);
    EXPECT_STREQ(object->label()->getString(), "0");
    // The value changes behind the object's back. The text reads the record again in its update
    // and needs no notice.
    scoreRecordForKey("")->coins.current = 42;
    object->update(0.1f);
    EXPECT_STREQ(object->label()->getString(), "42");

    QXPObjectText* counter = text(label("kLoadingCounter"));
    counter->update(0.0f);
    // Compared with the loader's own number, so the check holds whatever has been loaded by then.
    EXPECT_STREQ(counter->label()->getString(), std::to_string(controller()->loadingProgress()).c_str());
}

TEST_F(DisplayObjectsTest, TextFadesAfterAutohideAndResetOnlyRestartsItsClock)
{
    QXModelObjectLabel* still = label("kCustomVector");
    // Has no Autohide set and serves as the control: it gets the same updates and must stay
    // visible.
    QXPObjectText* never = text(still);
    QXModelObjectLabel* hiding = label("kCustomVector");
    setFloat(hiding, "Autohide", 2.0f);
    QXPObjectText* object = text(hiding);
    // Nineteen steps of 0.1 make about 1.9 seconds, just short of the 2.0 limit; the twentieth
    // reaches it.
    for (int i = 0; i < 19; ++i) {
        object->update(0.1f);
        never->update(0.1f);
    }
    EXPECT_FALSE(object->faded());
    object->update(0.1f);
    EXPECT_TRUE(object->faded());
    EXPECT_EQ(object->label()->numberOfRunningActions(), 1u);
    // A reset sets the time to 0 but leaves the faded mark, so a text that has gone does not come
    // back.
    object->resetObject();
    EXPECT_FLOAT_EQ(object->time(), 0.0f);
    EXPECT_TRUE(object->faded());
    never->update(100.0f);
    EXPECT_FALSE(never->faded());
}

TEST_F(DisplayObjectsTest, AnImageThatGoesOffStageStopsWhatItsSpritesRun)
{
    // Never on stage, so never cleaned up: the actions it started (fade, frame animation) would
    // keep its sprites, and with them the director's action manager, alive for good.
    auto* model = make<QXModelObjectImage>("QXModelObjectImage");
    setFloat(model, "Autohide", 1.0f);
    QXPObjectImage* image = QXPObjectImage::create(model, 1.0f, true);
    image->retain();
    CCSprite* child = CCSprite::create();
    child->retain();
    image->addChild(child);
    // One step reaches the Autohide of 1.0 and starts the fade on the child sprite, which gives
    // the action that must be stopped later.
    image->update(1.0f);
    ASSERT_EQ(child->numberOfRunningActions(), 1u);
    image->release();
    // The release above drops the test's reference, and popping the pool drops the one from
    // create(). That destroys the image here, and its destruction must stop the child's action.
    CCPoolManager::sharedPoolManager()->pop();
    // A running action would also keep a reference to its target, so a leftover one would show in
    // both this count and the retain count.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->retainCount(), 1u);  // this test's own
    child->release();
}

// No font is set, so no label is built and the object has no children. Updates must still run, and
// a null model gives a null object.
TEST_F(DisplayObjectsTest, TextWithoutALabelPlacesAndWritesNothing)
{
    auto* model = make<QXModelObjectLabel>("QXModelObjectLabel");
    setEnum(model, "Action", "kLoadingCounter");
    QXPObjectText* object = text(model);
    EXPECT_EQ(object->label(), nullptr);
    object->update(0.5f);
    EXPECT_EQ(object->getChildrenCount(), 0u);
    EXPECT_EQ(QXPObjectText::create(nullptr), nullptr);
    EXPECT_EQ(object->typeFlags(), kObjectKindText);
}

TEST_F(DisplayObjectsTest, ImageOpacityIsTheFactoredModelOpacityClamped)
{
    struct Case {
        float opacity;
        float factor;
        int shown;
    } cases[] = {{1.5f, 1.0f, 255}, {1.0f, 0.5f, 127}, {1.5f, 0.5f, 191}, {-0.5f, 1.0f, 0}};
    for (const Case& c : cases) {
        auto* model = make<QXModelObjectImage>("QXModelObjectImage");
        model->opacityAttribute()->setValue(c.opacity);
        QXPObjectImage* image = QXPObjectImage::create(model, 1.0f, true);
        image->retain();
        EXPECT_EQ(image->getChildrenCount(), 0u);  // no sprite container
        CCSprite* child = CCSprite::create();
        // The sprite is a direct child, and the image passes its opacity on to it in update.
        image->addChild(child);
        image->setOpacityFactor(c.factor);
        image->update(0.0f);
        EXPECT_EQ(child->getOpacity(), c.shown) << c.opacity << " x " << c.factor;
        image->release();
    }
}

TEST_F(DisplayObjectsTest, ImageFadesOnceAndAResetKeepsTheFade)
{
    auto* model = make<QXModelObjectImage>("QXModelObjectImage");
    setFloat(model, "Autohide", 1.0f);
    QXPObjectImage* image = QXPObjectImage::create(model, 1.0f, true);
    image->retain();
    CCSprite* child = CCSprite::create();
    image->addChild(child);
    // Reaches the Autohide time in one step, so the fade starts here.
    image->update(1.0f);
    EXPECT_TRUE(image->faded());
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    // Stands for a sprite partway through its fade; a reset that restored full opacity would
    // overwrite the 10.
    child->setOpacity(10);
    image->resetTimer();
    EXPECT_EQ(child->getOpacity(), 10);  // a faded image is not made opaque again
    // The clock is read from the model, not from the image object.
    EXPECT_FLOAT_EQ(model->currentTime(), 0.0f);
    // The fade is still running and the image is off stage, so it is stopped by hand before the
    // reference is given up.
    image->cleanup();
    image->release();
}

TEST_F(DisplayObjectsTest, RegistrationFillsTheFactoryAndTheImageCreator)
{
    // SetUp or an earlier test may have filled these shared tables. Clearing them first makes the
    // rows found below the work of this one call.
    QXPUiObjectFactory::clear();
    QXPObjectFactory::clear();
    registerControlObjects();
    for (const char* name : {"QXModelObjectImage", "QXModelObjectLabel", "QXModelObjectLoadingBar",
                             "QXModelObjectManipulator", "QXModelObjectSwipeControl", "QXModelObjectAccelerometer",
                             "QXModelObjectEventObserver", "QXModelObjectCharacterSelector"}) {
        const QXPUiObjectFactory::Row* row = QXPUiObjectFactory::rowFor(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->placement, QXPUiPlacement::kRoot);
    }
    auto* model = make<QXModelObjectImage>("QXModelObjectImage");
    CCNode* node = QXPObjectFactory::createImage(model, 2.0f, false);
    // The creator returns a plain CCNode; the two casts check that it is an image and also offers
    // the animation interface.
    EXPECT_NE(dynamic_cast<QXPObjectImage*>(node), nullptr);
    EXPECT_NE(dynamic_cast<QXPAnimationChild*>(node), nullptr);
    // The creator is global, so it is removed again before other tests run.
    QXPObjectFactory::clear();
}

TEST_F(DisplayObjectsTest, LoadingBarFillsWithTheLoaderProgress)
{
    auto* model = make<QXModelObjectLoadingBar>("QXModelObjectLoadingBar");
    model->setPosition(ccp(300.0f, 100.0f));
    QXPObjectLoadingBar* bar = QXPObjectLoadingBar::create(model);
    EXPECT_FLOAT_EQ(bar->getPositionX(), 300.0f);
    // The width depends on the loader alone, not on a bar: four points for each step of progress,
    // so 25 gives 100.
    EXPECT_FLOAT_EQ(QXPObjectLoadingBar::fillWidth(), 4.0f * controller()->loadingProgress());
}

}  // namespace
}  // namespace qxscreens
