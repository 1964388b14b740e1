// The demo's heroes screen, built headless from demo/data: what the middle of the character
// selector and the "Unlock Rocket" button draw, read from the atlas pixels of the topmost
// visible sprite there, while Rocket is locked, browsed to and bought.
#include <algorithm>
#include <cmath>
#include <vector>

#include "buttons_fixture.h"
#include "label/CCLabelBMFont.h"
#include "render/CCImage.h"
#include "render/CCTextureCache.h"
#include "model/catalog/QXModelObjectUi.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectCharacterSelector.h"

USING_NS_CC;
using namespace qxscreens;

namespace {

const std::string kDemo = std::string(QX_SOURCE_DIR) + "/demo";

struct Rgb {
    int r, g, b;
};
const Rgb kHopper{90, 200, 90};
const Rgb kRocket{240, 120, 60};
const Rgb kLockedFace{60, 60, 70};
const Rgb kRing{255, 220, 60};

::testing::AssertionResult near(const char* what, bool found, const Rgb& got, const Rgb& want)
{
    if (!found)
        return ::testing::AssertionFailure() << what << ": nothing drawn there";
    if (std::abs(got.r - want.r) > 8 || std::abs(got.g - want.g) > 8 || std::abs(got.b - want.b) > 8)
        return ::testing::AssertionFailure() << what << ": " << got.r << "," << got.g << "," << got.b << " instead of "
                                             << want.r << "," << want.g << "," << want.b;
    return ::testing::AssertionSuccess();
}

class DemoHeroes : public ButtonsTest {
protected:
    void SetUp() override
    {
        ButtonsTest::SetUp();
        registerControlObjects();
        CCFileUtils::sharedFileUtils()->setResourceRoot(kDemo);
        controller()->clean();
        bool loaded = false;
        for (int calls = 0; calls < 100000 && !loaded; ++calls) {
            controller()->setRefreshEnabled(false, true);
            loaded = controller()->loadStep(kDemo + "/data");
        }
        controller()->setRefreshEnabled(true, true);
        ASSERT_TRUE(loaded);
        QXModel* atlas = first("QXModelAtlas");
        ASSERT_NE(atlas, nullptr);
        const std::string plist = kDemo + "/data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".plist";
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist.c_str());
        const std::string png = kDemo + "/data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png";
        m_atlasTexture = CCTextureCache::sharedTextureCache()->addImage(png.c_str());
        m_atlas = new CCImage();
        ASSERT_TRUE(m_atlas->initWithImageFile(png.c_str(), false));
        root = CCNode::create();
        root->retain();
        scoreRecordForKey("")->coins.total = 50;
    }
    void TearDown() override
    {
        director()->getTouchDispatcher()->removeAllDelegates();
        if (root)
            root->release();
        if (m_atlas)
            m_atlas->release();
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        ButtonsTest::TearDown();
    }

    static QXModel* first(const char* className)
    {
        const auto& models = controller()->modelsOfClassRef(className);
        return models.empty() ? nullptr : models.front();
    }
    static QXModel* named(const char* className, const char* name)
    {
        for (QXModel* model : controller()->modelsOfClassRef(className))
            if (model->name() == name)
                return model;
        return nullptr;
    }

    QXPObjectCharacterSelector* selector()
    {
        auto* model = dynamic_cast<QXModelObjectCharacterSelector*>(named("QXModelObjectCharacterSelector", "Hero Selector"));
        EXPECT_NE(model, nullptr);
        QXPObjectCharacterSelector* made = model ? QXPObjectCharacterSelector::create(model) : nullptr;
        if (made)
            root->addChild(made);
        return made;
    }
    QXPObjectButtonUnlockCharacter* unlockButton()
    {
        auto* model = dynamic_cast<QXModelObjectButton*>(named("QXModelObjectButtonCharacterUnlock", "Unlock Rocket"));
        EXPECT_NE(model, nullptr);
        auto* button = model ? dynamic_cast<QXPObjectButtonUnlockCharacter*>(QXPObjectButton::createFromModel(model, nullptr))
                             : nullptr;
        if (button)
            root->addChild(button);
        return button;
    }
    // A second of frames: the carousel settles on its current page.
    static void settle(QXPObjectCharacterSelector* s, QXPObjectButtonUnlockCharacter* b = nullptr)
    {
        for (int i = 0; i < 90; ++i) {
            if (b)
                b->update(1.0f / 60.0f);
            if (s)
                s->update(1.0f / 60.0f);
        }
    }

    // The colour that the topmost visible atlas sprite under `node` has at the point (in the
    // node's space), walking the tree in drawing order; sprites of other textures (labels,
    // single-colour squares) are passed over.
    bool colourAt(CCNode* node, const CCPoint& at, Rgb* out)
    {
        const CCPoint world = node->convertToWorldSpace(at);
        m_found = false;
        pick(node, world);
        *out = m_hit;
        return m_found;
    }

    CCNode* root = nullptr;

private:
    void pick(CCNode* node, const CCPoint& world)
    {
        if (!node->isVisible())
            return;
        std::vector<CCNode*> children;
        if (node->getChildren())
            for (unsigned int i = 0; i < node->getChildrenCount(); ++i)
                children.push_back(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)));
        std::stable_sort(children.begin(), children.end(), [](CCNode* a, CCNode* b) {
            return a->getZOrder() < b->getZOrder() ||
                   (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
        });
        auto below = std::partition_point(children.begin(), children.end(), [](CCNode* c) { return c->getZOrder() < 0; });
        for (auto it = children.begin(); it != below; ++it)
            pick(*it, world);
        if (auto* sprite = dynamic_cast<CCSprite*>(node))
            sample(sprite, world);
        for (auto it = below; it != children.end(); ++it)
            pick(*it, world);
    }
    void sample(CCSprite* sprite, const CCPoint& world)
    {
        if (sprite->getTexture() != m_atlasTexture || sprite->getOpacity() == 0)
            return;
        const CCPoint local = sprite->convertToNodeSpace(world);
        const CCSize size = sprite->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height)
            return;
        const CCRect rect = sprite->getTextureRect();
        const int x = static_cast<int>(rect.origin.x + std::floor(local.x));
        const int y = static_cast<int>(rect.origin.y + size.height - 1 - std::floor(local.y));
        const unsigned char* p = m_atlas->getData() + (static_cast<size_t>(y) * m_atlas->getWidth() + x) * 4;
        if (p[3] < 128)
            return;
        const ccColor3B tint = sprite->getColor();
        m_hit = {p[0] * tint.r / 255, p[1] * tint.g / 255, p[2] * tint.b / 255};
        m_found = true;
    }

    CCTexture2D* m_atlasTexture = nullptr;
    CCImage* m_atlas = nullptr;
    bool m_found = false;
    Rgb m_hit{0, 0, 0};
};

// Points a few pixels above an icon's centre lie on the body of a face, between its eyes; the
// selected look's ring passes 22 pixels left and right of the centre.
const CCPoint kFace{0, 4};

TEST_F(DemoHeroes, TheMiddleShowsTheCentredHeroInItsOwnLookUnderItsName)
{
    QXPObjectCharacterSelector* s = selector();
    ASSERT_NE(s, nullptr);
    settle(s);
    Rgb got{};
    // Hopper, free and selected: its face in the ring, with the suggestion (Rocket is
    // affordable) shown but not over it; Rocket's locked face one page on.
    EXPECT_TRUE(near("Hopper selected", colourAt(s, kFace, &got), got, kHopper));
    EXPECT_TRUE(near("ring", colourAt(s, ccp(-22, 0), &got), got, kRing));
    EXPECT_TRUE(near("Rocket locked after it", colourAt(s, ccp(220, 4), &got), got, kLockedFace));
    ASSERT_NE(s->suggestionButton(), nullptr);
    EXPECT_TRUE(s->suggestionButton()->isVisible());
    EXPECT_STREQ(s->nameLabel()->getString(), "Hopper");

    // Rocket browsed to the middle: its locked face stays in sight of the unlock button.
    s->setCurrentPage(1);
    settle(s);
    EXPECT_TRUE(near("Rocket locked", colourAt(s, kFace, &got), got, kLockedFace));
    ASSERT_NE(s->unlockButton(), nullptr);
    EXPECT_TRUE(s->unlockButton()->isVisible());
    EXPECT_STREQ(s->nameLabel()->getString(), "Rocket");

    // Bought there: Rocket's own face in the ring, Hopper's regular face one page before.
    s->onUnlockButton(nullptr);
    settle(s);
    EXPECT_TRUE(near("Rocket selected", colourAt(s, kFace, &got), got, kRocket));
    EXPECT_TRUE(near("ring", colourAt(s, ccp(22, 0), &got), got, kRing));
    EXPECT_TRUE(near("Hopper regular before it", colourAt(s, ccp(-220, 4), &got), got, kHopper));
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 30);
}

TEST_F(DemoHeroes, BoughtWithTheUnlockButtonRocketShowsItsFaceThereAndInTheMiddle)
{
    QXPObjectCharacterSelector* s = selector();
    QXPObjectButtonUnlockCharacter* button = unlockButton();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(button, nullptr);
    settle(s, button);
    const CCPoint onButton = ccp(50, 50) + kFace;
    Rgb got{};
    EXPECT_TRUE(near("button: Rocket locked", colourAt(button, onButton, &got), got, kLockedFace));

    button->activate();
    settle(s, button);
    EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookSelected);
    EXPECT_TRUE(near("button: Rocket selected", colourAt(button, onButton, &got), got, kRocket));
    EXPECT_TRUE(near("button: ring", colourAt(button, ccp(50 - 22, 50), &got), got, kRing));
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_TRUE(near("selector: Rocket selected", colourAt(s, kFace, &got), got, kRocket));
    EXPECT_STREQ(s->nameLabel()->getString(), "Rocket");

    // The next visit opens on Rocket in the middle.
    QXPObjectCharacterSelector* again = selector();
    again->update(1.0f / 60.0f);
    EXPECT_TRUE(near("reopened on Rocket", colourAt(again, kFace, &got), got, kRocket));
    EXPECT_STREQ(again->nameLabel()->getString(), "Rocket");
}

}  // namespace
