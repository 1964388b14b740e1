/*
 * Checks how a particles object turns the emitters of its model into cocos2d particle systems and
 * steers them afterwards. The emitters go into the model first, because create() builds the
 * systems from what it finds there. Without a game field the systems are children of the object
 * itself; setGameFieldNode() moves them into the field, where update() has to carry the object's
 * position and z order over to them. That is why the field tests call update() before they read
 * either value, and why destroying the object must also remove its systems.
 */
#include "WorldFixture.h"
#include "WorldObjects.h"
#include "model/attributes/QXPAttributeGradient.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "particles/CCParticleSystemQuad.h"
#include "runtime/QXPAnimationObject.h"
#include "world/fx/QXPObjectAssetParticles.h"

using namespace cocos2d;
using Em = QXModelObjectAssetParticlesEmitter;

namespace {
class ParticlesObjectTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // A texture the demo ships: data/images/QXModelSprite_ID73.png.
        QXModelController* controller = QXModelController::sharedInstance();
        auto* sprite = static_cast<QXModelSprite*>(controller->constructModel("QXModelSprite"));
        CCDictionary* entry = CCDictionary::create();
        // The id selects the image file, so it has to be in the dictionary before the sprite is
        // initialised and registered.
        entry->setObject(CCString::create("73"), "id");
        sprite->initWithDictionary(entry);
        controller->addModel(sprite, -1);
        container = makeModel<QXModelSpriteContainer>("QXModelSpriteContainer");
        container->addSprite(sprite);
        container->setTextureFlag(true);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with the model still null.
        ASSERT_NE(container->texture(), nullptr) << sprite->id();
        model = makeModel<QXModelObjectAssetParticles>("QXModelObjectAssetParticles");
        model->setPosition(CCPoint(200, 100));
    }
    // Adds an emitter to the shared model. Call it before creating the particles object. With
    // textured false the texture slot stays unset, which the object answers by building no system
    // for that emitter.
    Em* emitter(bool textured = true)
    {
        auto* e = makeModel<Em>("QXModelObjectAssetParticlesEmitter");
        if (textured) {
            e->slots().as<QXPAttributeSprite>(Em::kTexture)->setValue(container);
        }
        model->slots().as<QXPAttributeParticlesEmitters>(QXModelObjectAssetParticles::kEmitters)->addEmitter(e);
        return e;
    }

    QXModelSpriteContainer* container = nullptr;
    QXModelObjectAssetParticles* model = nullptr;
};
} // namespace

TEST_F(ParticlesObjectTest, SystemsAreConfiguredFromTheirEmitters)
{
    Em* e = emitter();
    e->slots().floatAttr(Em::kTotalParticles)->setValue(40);
    e->slots().floatAttr(Em::kEmissionRate)->setValue(12);
    e->slots().boolAttr(Em::kBlendAdditive)->setValue(true);
    e->slots().floatAttr(Em::kSpeed)->setValue(80);
    e->slots().pointAttr(Em::kGravity)->setValue(CCPoint(0, -30));
    e->slots().enumAttr(Em::kPositionType)->setValue("kCCPositionTypeGrouped");
    e->slots().as<QXPAttributeGradient>(Em::kColor)->setStop(0, QXColor{1, 0.5f, 0.25f, 1});
    e->setPosition(CCPoint(5, 6));
    // The variable part of the position attribute becomes the system's position variance, while
    // the fixed part (5, 6) becomes its position.
    e->positionAttribute()->setVariableValue(CCPoint(2, 3));
    e->setRotation(15);
    e->setZDepth(4);
    emitter(false); // no texture: skipped

    QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
    EXPECT_EQ(particles->typeFlags(), 0x20);
    ASSERT_EQ(particles->systemCount(), 1u);
    CCParticleSystemQuad* s = particles->systemFor(e);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), particles);
    EXPECT_EQ(s->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 12.0f);
    EXPECT_TRUE(s->isBlendAdditive());
    EXPECT_FLOAT_EQ(s->getSpeed(), 80.0f);
    // Speed variance, angle and life variance are not set above, so these lines pin the values an
    // emitter has when nobody touches them.
    EXPECT_FLOAT_EQ(s->getSpeedVar(), 20.0f);
    EXPECT_FLOAT_EQ(s->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.25f);
    EXPECT_FLOAT_EQ(s->getGravity().y, -30.0f);
    EXPECT_EQ(s->getPositionType(), kCCPositionTypeGrouped);
    EXPECT_FLOAT_EQ(s->getStartColor().g, 0.5f);
    // Only stop 0 of the gradient was changed. Stop 1 feeds the end colour and keeps its default,
    // with red at 0.
    EXPECT_FLOAT_EQ(s->getEndColor().r, 0.0f);
    EXPECT_EQ(s->getPosition(), CCPoint(5, 6));
    EXPECT_EQ(s->getPosVar(), CCPoint(2, 3));
    EXPECT_FLOAT_EQ(s->getRotation(), 15.0f);
    EXPECT_EQ(s->getZOrder(), 4);
    EXPECT_FLOAT_EQ(s->getDuration(), kCCParticleDurationInfinity);
    EXPECT_EQ(s->getTexture(), container->texture());
}

TEST_F(ParticlesObjectTest, OpacityFactorScalesEveryColourComponent)
{
    Em* e = emitter();
    e->slots().as<QXPAttributeGradient>(Em::kColorVariation)->setStop(1, QXColor{0.2f, 0.4f, 0.6f, 0.8f});
    QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
    // The factor is set after the systems exist, so it has to reach running systems and not just
    // new ones.
    particles->setOpacityFactor(0.5f);
    CCParticleSystemQuad* s = particles->systemFor(e);
    EXPECT_FLOAT_EQ(s->getStartColor().r, 0.5f);
    EXPECT_FLOAT_EQ(s->getStartColor().a, 0.5f);
    // Stop 1 of the variation is the end colour's variance: green 0.4 x 0.5 = 0.2 and alpha 0.8 x
    // 0.5 = 0.4. Colour and alpha are scaled alike.
    EXPECT_FLOAT_EQ(s->getEndColorVar().g, 0.2f);
    EXPECT_FLOAT_EQ(s->getEndColorVar().a, 0.4f);
}

TEST_F(ParticlesObjectTest, InTheGameFieldSystemsFollowTheEmitterNotTheParticles)
{
    Em* e = emitter();
    e->setPosition(CCPoint(10, 0));
    e->slots().enumAttr(Em::kPositionType)->setValue("kCCPositionTypeFree");
    TestGameField* field = TestGameField::create();
    field->setPosition(CCPoint(-50, 0));
    QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
    field->addChild(particles, 3);
    particles->setGameFieldNode(field);
    CCParticleSystemQuad* s = particles->systemFor(e);
    EXPECT_EQ(s->getParent(), field);

    particles->update(1.0f / 60);
    // The first update puts the systems at the object's z order in the field.
    EXPECT_EQ(s->getZOrder(), 3);
    // Object position (200, 100) plus emitter position (10, 0). The field's own offset of -50 does
    // not enter, since the system is a child of the field and uses its coordinates.
    EXPECT_EQ(s->getPosition(), CCPoint(210, 100));
    // Half a second of steps gives the emitter time to produce particles; the check below needs at
    // least one.
    for (int i = 0; i < 30; ++i) {
        particles->update(1.0f / 60);
    }
    ASSERT_GT(s->getParticleCount(), 0u);
    const CCPoint before = s->particlePosition(0);
    particles->setPosition(CCPoint(400, 100));
    particles->update(1.0f / 60);
    EXPECT_EQ(s->getPosition(), CCPoint(410, 100));
    // A live free particle stays where it was in the world: seen from the emitter that moved
    // 200 to the right, it lies 200 further left (give or take its own motion).
    EXPECT_NEAR(s->particlePosition(0).x - before.x, -200.0f, 5.0f);

    // Hidden: no new particles; shown again: "Emission Rate" again.
    particles->setVisible(false);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 0.0f);
    particles->setVisible(true);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), e->emissionRate());

    particles->stopEmitters();
    EXPECT_FALSE(s->isActive());
    particles->resetEmitters();
    EXPECT_TRUE(s->isActive());
}

TEST_F(ParticlesObjectTest, ZeroZOrderObjectPutsItsSystemsJustBelowIt)
{
    emitter();
    TestGameField* field = TestGameField::create();
    QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
    field->addChild(particles, 0);
    particles->setGameFieldNode(field);
    particles->update(1.0f / 60);
    EXPECT_EQ(particles->systemFor(model->emitters()[0])->getZOrder(), -1);
}

TEST_F(ParticlesObjectTest, WithoutGameFieldItCounterScalesItsHolder)
{
    emitter();
    struct Case {
        float scale;
        float expected;
    };
    // A plain inverse would give 2 for a holder scale of 0.5, but the expected value is 1.5, that
    // is 2 - 0.5. Above 1 the inverse does hold: 2.0 gives 0.5. A mirrored holder keeps its sign,
    // so -0.5 gives -1.5.
    for (const Case& c : {Case{0.5f, 1.5f}, Case{2.0f, 0.5f}, Case{-0.5f, -1.5f}}) {
        CCNode* holder = CCNode::create();
        holder->setScale(c.scale);
        QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
        holder->addChild(particles);
        particles->update(1.0f / 60);
        EXPECT_FLOAT_EQ(particles->getScaleX(), c.expected) << c.scale;
        EXPECT_FLOAT_EQ(particles->getScaleY(), c.expected) << c.scale;
    }
}

TEST_F(ParticlesObjectTest, DestructionTakesTheSystemsOutOfTheField)
{
    emitter();
    TestGameField* field = TestGameField::create();
    // The test reads the field after the autorelease pool is popped, so it needs a reference of
    // its own.
    field->retain();
    QXPObjectAssetParticles* particles = QXPObjectAssetParticles::create(model);
    field->addChild(particles);
    particles->setGameFieldNode(field);
    // The object and the one system it placed next to itself in the field.
    EXPECT_EQ(field->getChildrenCount(), 2u);
    field->removeChild(particles, true);
    // removeChild() drops the field's reference, but the pool still holds one from create().
    // Popping the pool destroys the object, and with it the system must leave the field.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(field->getChildrenCount(), 0u);
    field->release();
}
