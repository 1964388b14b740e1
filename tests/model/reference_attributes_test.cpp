/*
 * Attributes that refer to other models are linked, read from dictionaries, written back, copied
 * and cut loose here, with both ends of the reference checked after each step. Holder carries the
 * attributes under test, and the fixture's holder() registers it with the shared controller,
 * because a stored reference is a model id in text form that has to be looked up again. TestImage
 * and TestEmitter supply the models that the animation and emitter attributes need. A model taken
 * out with remove() still holds a reference that the test releases, so the order is remove, check,
 * release.
 */
#include "resource_test_support.h"
#include "model/resources/QXModelAnimation.h"
#include "model/flow/QXModelObject.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeAsset.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/attributes/QXPAttributeString.h"

USING_NS_CC;

namespace {

// A model with one attribute of each reference kind; "In" and "In2" are input sides.
class Holder : public QXModel {
public:
    // The place of the attributes matters: legacy connections name an output side by position, and
    // a test expects index 4 to mean Out and index 3 to mean Label. Adding an attribute before Out
    // shifts both. The casts are unchecked, so the kind constant and the pointer type have to
    // agree on each line.
    Holder() : QXModel("Holder", "holder")
    {
        in = static_cast<QXPAttributeAction*>(addAttribute("In", kQXAttrAction, 0, nullptr, 1));
        in2 = static_cast<QXPAttributeAction*>(addAttribute("In2", kQXAttrAction, 0, nullptr, 1));
        text = addAttribute("Label", kQXAttrString);
        out = static_cast<QXPAttributeAction*>(addAttribute("Out", kQXAttrAction, 0, nullptr, 0));
        // A second attribute with the name Label. Its pointer is dropped, so text keeps pointing
        // at the first one, and since it comes after Out the positions used by the legacy index
        // stay as they are.
        addAttribute("Label", kQXAttrString);
        sprite = static_cast<QXPAttributeSprite*>(addAttribute("Sprite", kQXAttrSprite));
        shape = static_cast<QXPAttributeShape*>(addAttribute("Shape", kQXAttrShape));
        animation = static_cast<QXPAttributeAnimation*>(addAttribute("Animation", kQXAttrAnimation));
        asset = static_cast<QXPAttributeAsset*>(addAttribute("Asset", kQXAttrAsset));
        sound = static_cast<QXPAttributeSound*>(addAttribute("Sound", kQXAttrSound));
        emitters = static_cast<QXPAttributeParticlesEmitters*>(addAttribute("Emitters", kQXAttrParticlesEmitters));
    }
    // Records notifications in the order they arrive, so changed.back() is the attribute that
    // reported last.
    void attributeChanged(QXPAttribute* attribute) override { changed.push_back(attribute); }
    QXModel* clone() override
    {
        // The copy is registered before copyFrom() fills it, so the attributes are copied into a
        // model that the controller already knows.
        auto* copy = new Holder();
        QXModelController::sharedInstance()->addModel(copy, -1);
        copy->copyFrom(this);
        return copy;
    }

    QXPAttributeAction* in;
    QXPAttributeAction* in2;
    QXPAttribute* text;
    QXPAttributeAction* out;
    QXPAttributeSprite* sprite;
    QXPAttributeShape* shape;
    QXPAttributeAnimation* animation;
    QXPAttributeAsset* asset;
    QXPAttributeSound* sound;
    QXPAttributeParticlesEmitters* emitters;
    std::vector<QXPAttribute*> changed;
};

// Stands in for the catalog's image object where it is not registered yet.
class TestImage : public QXModelObject {
public:
    // The attribute has to be called Image and be of the sprite kind: the single-sprite test looks
    // it up by that name in the animation's frame and casts it to QXPAttributeSprite.
    TestImage() : QXModelObject("QXModelObjectImage", "Image")
    {
        addAttribute("Image", kQXAttrSprite);
    }
};

// Passes the emitter class name to its base, which lets the emitters attribute accept it. It needs
// its own clone() because copying a Holder has to produce new emitters.
class TestEmitter : public QXModelObject {
public:
    TestEmitter() : QXModelObject("QXModelObjectAssetParticlesEmitter", "Emitter") {}
    QXModel* clone() override
    {
        auto* copy = new TestEmitter();
        QXModelController::sharedInstance()->addModel(copy, -1);
        copy->copyFrom(this);
        return copy;
    }
};

class ReferenceAttributeTest : public ResourceModelTest {
protected:
    // Makes a registered Holder. Tests that call remove() on one also release it; the others leave
    // it registered.
    Holder* holder()
    {
        auto* h = new Holder();
        QXModelController::sharedInstance()->addModel(h, -1);
        return h;
    }
    static std::string idText(QXModel* model) { return std::to_string(model->id()); }
};

}  // namespace

TEST_F(ReferenceAttributeTest, LinkingKeepsOneOutputPerInputSide)
{
    Holder* a = holder();
    Holder* t1 = holder();
    Holder* t2 = holder();
    // An input side has room for one output. The second call replaces the first link at both ends,
    // so t1->out forgets a->in as well.
    a->in->linkTo(t1->out);
    a->in->linkTo(t2->out);
    EXPECT_EQ(a->in->linkedOutput(), t2->out);
    EXPECT_FALSE(t1->out->isLinkedTo(a->in));
    EXPECT_TRUE(t2->out->isLinkedTo(a->in));
    t2->out->linkTo(a->in);  // already linked: nothing changes
    EXPECT_EQ(t2->out->links().size(), 1u);

    // From the output side the input side also leaves its former output.
    t1->out->linkTo(a->in);
    EXPECT_EQ(a->in->linkedOutput(), t1->out);
    EXPECT_TRUE(t2->out->links().empty());

    // Two inputs, two outputs, an unlinkable end or none link nothing.
    a->in->linkTo(a->in2);
    t1->out->linkTo(t2->out);
    EXPECT_TRUE(a->in2->links().empty());
    EXPECT_EQ(t1->out->links().size(), 1u);
    // The unlinkable end is the target here, which shows that linkTo() checks the other side too
    // and not just the side it is called on.
    t2->out->setLinkable(false);
    a->in2->linkTo(t2->out);
    a->in2->linkTo(nullptr);
    EXPECT_TRUE(a->in2->links().empty());

    // An output side holds many inputs; removing one keeps the others in order.
    Holder* b = holder();
    // t1->out still holds a->in from above, so its list becomes a->in, b->in, a->in2. Taking out
    // the middle entry is what proves that the rest keep their order.
    b->in->linkTo(t1->out);
    a->in2->linkTo(t1->out);
    ASSERT_EQ(t1->out->links().size(), 3u);
    t1->out->removeLink(b->in);
    EXPECT_EQ((std::vector<QXPAttributeAction*>{a->in, a->in2}), t1->out->links());
    EXPECT_EQ(b->in->linkedOutput(), nullptr);
}

TEST_F(ReferenceAttributeTest, RemovingOrDestroyingAModelDissolvesItsLinks)
{
    Holder* a = holder();
    Holder* b = holder();
    Holder* target = holder();
    a->in->linkTo(target->out);
    b->in->linkTo(target->out);
    // The links have to be gone right after remove(), while target is still alive through the
    // reference that the test gives up below.
    target->remove();
    EXPECT_EQ(a->in->linkedOutput(), nullptr);
    EXPECT_EQ(b->in->linkedOutput(), nullptr);
    target->release();  // removed models belong to the remover

    // This Holder is never registered, so its one reference is the one from new and release()
    // destroys it. The link must be dissolved by the destruction itself, without a remove() before
    // it; otherwise a->in would keep a pointer to freed memory.
    auto* temporary = new Holder();
    a->in->linkTo(temporary->out);
    temporary->release();
    EXPECT_TRUE(a->in->links().empty());
}

TEST_F(ReferenceAttributeTest, ActionConnectionsRoundTripAndRefuseBadTargets)
{
    Holder* a = holder();
    Holder* t = holder();
    a->in->linkTo(t->out);
    // The input side writes the link and the output side writes an empty dictionary, so a link is
    // stored once.
    CCDictionary* written = a->in->getConnectionsDictionary();
    EXPECT_EQ(written->valueForKey("connectedModelId")->m_sString, idText(t));
    EXPECT_STREQ(written->valueForKey("attributeName")->getCString(), "Out");
    EXPECT_STREQ(written->valueForKey("isAction")->getCString(), "true");
    EXPECT_EQ(t->out->getConnectionsDictionary()->count(), 0u);

    Holder* reader = holder();
    reader->in->initConnectionsWithDictionary(written);
    EXPECT_EQ(reader->in->linkedOutput(), t->out);

    // A null name or index leaves its key out of the dictionary, so a case names the attribute in
    // one way and the refusal can be traced to that way.
    struct Case {
        const char* what;
        std::string modelId;
        const char* name;
        const char* index;
    };
    const Case refused[] = {
        {"model id 0", "0", "Out", nullptr},
        {"unknown model", "9999", "Out", nullptr},
        {"a string attribute's name", idText(t), "Label", nullptr},
        {"index of a string attribute", idText(t), nullptr, "3"},
        {"index past the end", idText(t), nullptr, "99"},
        {"index 0", idText(t), nullptr, "0"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // A fresh Holder for each case starts without a link, so a link wrongly made by one case
        // cannot hide in the next.
        Holder* h = holder();
        CCDictionary* d = dict({{"connectedModelId", c.modelId.c_str()}});
        if (c.name)
            d->setObject(CCString::create(c.name), "attributeName");
        if (c.index)
            d->setObject(CCString::create(c.index), "connectedAttrIndex");
        h->in->initConnectionsWithDictionary(d);
        EXPECT_EQ(h->in->linkedOutput(), nullptr);
    }
    // The legacy index names the output side by its place in the attribute list.
    Holder* legacy = holder();
    // Out is the fourth attribute that Holder adds, after In, In2 and Label.
    legacy->in->initConnectionsWithDictionary(dict({{"connectedModelId", idText(t).c_str()}, {"connectedAttrIndex", "4"}}));
    EXPECT_EQ(legacy->in->linkedOutput(), t->out);
    // Output sides read nothing.
    t->out->initConnectionsWithDictionary(written);
    // The three are the inputs of a, reader and legacy. Neither the six refused cases nor the read
    // on the output side added one.
    EXPECT_EQ(t->out->links().size(), 3u);

    // A copy of an input side links to the same output.
    Holder* copy = static_cast<Holder*>(a->clone());
    EXPECT_EQ(copy->in->linkedOutput(), t->out);
}

TEST_F(ReferenceAttributeTest, SpriteKindChecksTheClassOfItsTarget)
{
    Holder* h = holder();
    h->sprite->setSpriteFlag(true);
    auto* container = make<QXModelSpriteContainer>("QXModelSpriteContainer");
    auto* sound = make<QXModelSound>("QXModelSound");

    // The id is resolved to a model and its class is checked. The read also leaves the container
    // with its texture flag set, without which texture() returns null.
    h->sprite->initConnectionsWithDictionary(dict({{"value", idText(container).c_str()}}));
    EXPECT_EQ(h->sprite->value(), container);
    EXPECT_TRUE(container->textureFlag());
    EXPECT_EQ(h->sprite->getConnectionsDictionary()->valueForKey("value")->m_sString, idText(container));

    // The id exists but belongs to a sound. The mismatch clears the value, so the container read
    // before does not stay behind as a stale reference.
    h->sprite->initConnectionsWithDictionary(dict({{"value", idText(sound).c_str()}}));
    EXPECT_EQ(h->sprite->value(), nullptr);
    EXPECT_TRUE(logged("[QXPAttributeSprite] - object type id mismatch"));
    h->sprite->setValue(container);
    EXPECT_EQ(h->changed.back(), h->sprite);
    // An attribute that is not saved returns null and not an empty dictionary, so whoever writes
    // the model has to check for it.
    h->sprite->setSaveable(false);
    EXPECT_EQ(h->sprite->getConnectionsDictionary(), nullptr);
}

TEST_F(ReferenceAttributeTest, SoundAndAnimationKindsRefuseOtherClasses)
{
    Holder* h = holder();
    auto* sound = make<QXModelSound>("QXModelSound");
    auto* container = make<QXModelSpriteContainer>("QXModelSpriteContainer");
    auto* animation = make<QXModelAnimation>("QXModelAnimation");
    // Differs from the attribute's own state, which is still looped after the refused read below.
    // The later change to false can therefore only come from the accepted animation.
    animation->setLooped(false);

    h->sound->initConnectionsWithDictionary(dict({{"value", idText(sound).c_str()}}));
    EXPECT_EQ(h->sound->value(), sound);
    // As with sprites, a refused class clears the earlier value.
    h->sound->initConnectionsWithDictionary(dict({{"value", idText(container).c_str()}}));
    EXPECT_EQ(h->sound->value(), nullptr);

    h->animation->initConnectionsWithDictionary(dict({{"value", idText(container).c_str()}}));
    EXPECT_EQ(h->animation->value(), nullptr);
    EXPECT_TRUE(h->animation->isLooped());
    h->animation->initConnectionsWithDictionary(dict({{"value", idText(animation).c_str()}}));
    EXPECT_EQ(h->animation->value(), animation);
    EXPECT_FALSE(h->animation->isLooped());

    // The asset kind keeps any class; its readers check.
    h->asset->initConnectionsWithDictionary(dict({{"value", idText(container).c_str()}}));
    EXPECT_EQ(h->asset->value(), container);
    // An unknown id also clears the value; the container from the read above is not kept.
    h->asset->initConnectionsWithDictionary(dict({{"value", "4242"}}));
    EXPECT_EQ(h->asset->value(), nullptr);
}

TEST_F(ReferenceAttributeTest, ShapeKindReadsTheShapeTypeAndItsModel)
{
    Holder* h = holder();
    // Type 2 gives a circle whose radius is the distance between the first two points: 40 - 10 =
    // 30. The third point has no influence on it.
    CCDictionary* value = dict({{"shapeType", "2"}});
    value->setObject(texts({"{10,0}", "{40,0}", "{1,1}"}), "points");
    h->shape->initWithDictionary(value);
    auto* circle = dynamic_cast<QXModelCircle*>(h->shape->value());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(h->shape->shapeType(), 2);
    EXPECT_FLOAT_EQ(circle->radius(), 30.0f);

    CCDictionary* written = h->shape->getDictionary();
    EXPECT_STREQ(written->valueForKey("shapeType")->getCString(), "2");
    EXPECT_STREQ(written->valueForKey("className")->getCString(), "QXModelCircle");
    ASSERT_NE(dynamic_cast<CCArray*>(written->objectForKey("points")), nullptr);

    // A copy owns a copy of the shape.
    Holder* copy = static_cast<Holder*>(h->clone());
    ASSERT_NE(copy->shape->value(), nullptr);
    EXPECT_NE(copy->shape->value(), circle);
    EXPECT_EQ(copy->shape->value()->points(), circle->points());
    EXPECT_EQ(copy->shape->shapeType(), 2);

    // Type 3 comes without points here and yields no model, yet the number is kept and written out
    // again, so saving does not lose it.
    h->shape->initWithDictionary(dict({{"shapeType", "3"}}));
    EXPECT_EQ(h->shape->value(), nullptr);
    EXPECT_STREQ(h->shape->getDictionary()->valueForKey("shapeType")->getCString(), "3");
    h->shape->initWithDictionary(dict({{"visible", "0"}}));
    EXPECT_FALSE(h->shape->isVisible());
}

TEST_F(ReferenceAttributeTest, SingleSpriteAnimationAndCopies)
{
    QXModelController* controller = QXModelController::sharedInstance();
    if (!controller->hasCreator("QXModelObjectImage"))
        controller->registerClass("QXModelObjectImage", qxCreateModel<TestImage>);

    Holder* h = holder();
    auto* container = make<QXModelSpriteContainer>("QXModelSpriteContainer");
    // Twelve sprites at 30 a second last 12 / 30 = 0.4 seconds, which is the duration expected of
    // the single frame below.
    for (int i = 0; i < 12; ++i)
        container->addSprite(make<QXModelSprite>("QXModelSprite"));
    // Set while the attribute has no animation yet; the one that setSingleSprite() creates has to
    // take the setting over.
    h->animation->setLooped(false);
    h->animation->setSingleSprite(container);
    QXModelAnimation* animation = h->animation->value();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(controller->modelById(animation->id()), animation);
    EXPECT_FALSE(animation->isLooped());
    ASSERT_EQ(animation->frameCount(), 1);
    EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
    EXPECT_EQ(h->animation->sourceSprite(), container);
    auto* image = animation->frameAt(0);
    auto* imageSprite = dynamic_cast<QXPAttributeSprite*>(image->attributeNamed("Image"));
    ASSERT_NE(imageSprite, nullptr);
    EXPECT_EQ(imageSprite->value(), container);

    // A copy of the attribute gets its own animation with the same frames.
    Holder* copy = static_cast<Holder*>(h->clone());
    ASSERT_NE(copy->animation->value(), nullptr);
    EXPECT_NE(copy->animation->value(), animation);
    EXPECT_EQ(copy->animation->value()->frameCount(), 1);
    EXPECT_NE(copy->animation->value()->frameAt(0), image);

    // None: no frame, the duration stays; the old image left the registry.
    const unsigned int imageId = image->id();
    h->animation->setSingleSprite(nullptr);
    EXPECT_EQ(animation->frameCount(), 0);
    EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
    EXPECT_EQ(h->animation->sourceSprite(), nullptr);
    EXPECT_EQ(controller->modelById(imageId), nullptr);

    // Removing the owner takes the animation out of the registry.
    const unsigned int animationId = animation->id();
    h->remove();
    EXPECT_EQ(controller->modelById(animationId), nullptr);
    h->release();
}

TEST_F(ReferenceAttributeTest, ParticlesEmittersKeepOnlyEmitters)
{
    QXModelController* controller = QXModelController::sharedInstance();
    Holder* h = holder();
    auto* e1 = new TestEmitter();
    auto* e2 = new TestEmitter();
    controller->addModel(e1, -1);
    controller->addModel(e2, -1);
    auto* other = make<QXModelSound>("QXModelSound");
    CCDictionary* value = CCDictionary::create();
    // Two of the four ids are dropped, the sound and the unknown 777. The emitters that remain
    // keep the order of the list, e2 before e1, and are written back in that order.
    value->setObject(texts({idText(e2).c_str(), idText(other).c_str(), "777", idText(e1).c_str()}), "emitters");
    h->emitters->initConnectionsWithDictionary(value);
    ASSERT_EQ(h->emitters->emitters()->count(), 2u);
    EXPECT_EQ(h->emitters->emitters()->objectAtIndex(0), e2);
    auto* ids = dynamic_cast<CCArray*>(h->emitters->getConnectionsDictionary()->objectForKey("emitters"));
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(static_cast<CCString*>(ids->objectAtIndex(1))->m_sString, idText(e1));

    Holder* copy = static_cast<Holder*>(h->clone());
    ASSERT_EQ(copy->emitters->emitters()->count(), 2u);
    EXPECT_NE(copy->emitters->emitters()->objectAtIndex(0), e2);

    // The emitters go with their owner: removing the Holder takes them out of the registry and
    // empties the list.
    h->remove();
    EXPECT_EQ(controller->modelById(e1->id()), nullptr);
    EXPECT_EQ(h->emitters->emitters()->count(), 0u);
    h->release();
}
