// Model base, compounds and components.
#include "model_test_util.h"
#include "model/attributes/QXPAttributeGroup.h"

// Tests how a model builds its attributes from a declaration table, reads and writes them as
// dictionaries, copies and clones itself, and manages its components. Models made through the
// controller are registered and owned by it, while those made with new belong to the test and must
// be released there. Attributes live in one ordered list that also serves copying and reading, so
// position matters as much as name. Component links are kept on both sides, in the list of the
// compound and in the owner of the component, and the tests check that the two agree.
USING_NS_CC;
using namespace qxtest;

namespace {

using ModelBase = ModelTest;

TEST_F(ModelBase, DeclarationTableSetsDefaultsFlagsAndGroups)
{
    QXTestModel* m = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    // The name attribute takes index 0 ahead of the table, so the count is one more than the
    // number of slots.
    EXPECT_EQ(m->attributeCount(), 1 + QXTestModel::SlotCount);
    EXPECT_EQ(m->attributeAt(0), m->nameAttribute());
    EXPECT_EQ(m->name(), "Test");
    EXPECT_FLOAT_EQ(m->slots.floatValue(QXTestModel::Speed), 2.0f);
    EXPECT_FLOAT_EQ(m->slots.floatAttr(QXTestModel::Speed)->variation(), 0.5f);
    EXPECT_EQ(m->slots[QXTestModel::Speed]->parameter(), 1);
    EXPECT_EQ(m->slots.pointValue(QXTestModel::Offset), ccp(1, -1));
    EXPECT_TRUE(m->slots.boolValue(QXTestModel::Enabled));
    EXPECT_FALSE(m->slots[QXTestModel::Label]->isVisible());
    EXPECT_EQ(m->slots.enumValue(QXTestModel::Mode), "kModeA");
    EXPECT_FLOAT_EQ(m->slots.colorAttr(QXTestModel::Tint)->color().g, 128.0f);
    EXPECT_EQ(m->slots.keyValue(QXTestModel::Binding), 65);
    EXPECT_FALSE(m->slots[QXTestModel::Binding]->isSaveable());
    auto* group = m->slots.as<QXPAttributeGroup>(QXTestModel::Group);
    ASSERT_EQ(group->children()->count(), 2u);
    // The group refers to the very attributes that the slots hold, not to copies, which is why
    // hiding the group below also hides Offset.
    EXPECT_EQ(group->children()->data()[0], m->slots[QXTestModel::Speed]);
    group->hide();
    EXPECT_FALSE(m->slots[QXTestModel::Offset]->isVisible());
    EXPECT_EQ(m->attributeNamed("Offset"), m->slots[QXTestModel::Offset]);
    // An index outside the list, on either side, gives null.
    EXPECT_EQ(m->attributeAt(-1), nullptr);
    EXPECT_EQ(m->attributeAt(m->attributeCount()), nullptr);
}

// Records the order in which attributes read their dictionaries.
class OrderProbe : public QXPAttributeString {
public:
    // The order vector is borrowed, so it must outlive the probe.
    OrderProbe(QXModel* owner, std::vector<std::string>* order) : QXPAttributeString(owner, 0), m_order(order) {}
    void initWithValue(const CCPlistValue& value) override
    {
        QXPAttributeString::initWithValue(value);
        m_order->push_back(name());
    }
    std::vector<std::string>* m_order;
};

TEST_F(ModelBase, ReadsAttributesLastToFirstAndKeepsAbsentOnes)
{
    QXTestModel* m = new QXTestModel();
    std::vector<std::string> order;
    for (const char* n : {"P1", "P2", "P3"}) {
        OrderProbe* probe = new OrderProbe(m, &order);
        probe->setName(n);
        m->attributes()->addObject(probe);
        // The list took its own reference in addObject, so the one from new is given up and the
        // model alone keeps the probe alive.
        probe->release();
    }
    // The dictionary lists P1, P3, P2 while the list holds P1, P2, P3. The expected order P3, P2,
    // P1 can therefore come only from walking the list backwards.
    m->initWithDictionary(parse(dict({kv("id", str("77")), kv("P1", dict({})), kv("P3", dict({})),
                                      kv("P2", dict({})), kv("Speed", str("not a dictionary")),
                                      kv("Label", dict({kv("value", str("read"))}))})));
    EXPECT_EQ(order, (std::vector<std::string>{"P3", "P2", "P1"}));
    EXPECT_EQ(m->id(), 77u);
    // The entry for Speed is text where a dictionary is needed, so it is ignored and the default
    // of 2 stays. Mode is absent and keeps its default too.
    EXPECT_FLOAT_EQ(m->slots.floatValue(QXTestModel::Speed), 2.0f);
    EXPECT_EQ(m->slots.stringValue(QXTestModel::Label), "read");
    EXPECT_EQ(m->slots.enumValue(QXTestModel::Mode), "kModeA");
    m->release();

    QXTestModel* noId = new QXTestModel();
    noId->initWithDictionary(parse("<dict/>"));
    // Without an id in the dictionary the model has id 0.
    EXPECT_EQ(noId->id(), 0u);
    noId->release();
}

TEST_F(ModelBase, WritesOnlyNonEmptyAttributeDictionaries)
{
    QXTestModel* m = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    CCDictionary* d = m->getDictionary();
    EXPECT_EQ(d->valueForKey("id")->uintValue(), m->id());
    EXPECT_EQ(d->valueForKey("className")->m_sString, "QXTestModel");
    EXPECT_EQ(d->objectForKey("Speed"), nullptr);   // at its defaults
    EXPECT_EQ(d->objectForKey("Enabled"), nullptr); // at its default
    EXPECT_EQ(d->objectForKey("Motion"), nullptr);  // a group writes nothing
    EXPECT_NE(d->objectForKey("Offset"), nullptr);  // points always write their value
    EXPECT_NE(d->objectForKey("Label"), nullptr);

    CCDictionary* c = m->getConnectionsDictionary();
    EXPECT_EQ(c->count(), 1u); // only "id"
    EXPECT_EQ(c->objectForKey("className"), nullptr);

    // A written entry reads back into the same values.
    m->slots.floatAttr(QXTestModel::Speed)->setValue(9.5f);
    m->slots.pointAttr(QXTestModel::Offset)->setValue(ccp(3, 4));
    // Built with new rather than by the controller, so reading a dictionary that carries the id of
    // m does not replace m in the registry.
    QXTestModel* other = new QXTestModel();
    other->initWithDictionary(m->getDictionary());
    EXPECT_FLOAT_EQ(other->slots.floatValue(QXTestModel::Speed), 9.5f);
    EXPECT_EQ(other->slots.pointValue(QXTestModel::Offset), ccp(3, 4));
    // The table declares Label as hidden, and the flag is still set after the values went through
    // a dictionary.
    EXPECT_FALSE(other->slots[QXTestModel::Label]->isVisible());
    other->release();
}

TEST_F(ModelBase, MoveAttributeKeepsItAliveAndClampsTheIndex)
{
    QXTestModel* m = new QXTestModel();
    QXPAttribute* label = m->slots[QXTestModel::Label];
    // With a count of 1, taking the attribute out of the list without holding it first would
    // destroy it before it could be put back.
    ASSERT_EQ(label->retainCount(), 1u); // the array holds the only reference
    m->moveAttribute(label, 0);
    EXPECT_EQ(m->attributeAt(0), label);
    // An index past the end means the last place, and a negative one means the first.
    m->moveAttribute(label, 1000);
    EXPECT_EQ(m->attributeAt(m->attributeCount() - 1), label);
    m->moveAttribute(label, -5);
    EXPECT_EQ(m->attributeAt(0), label);
    // The move has to give back any reference it took on the way, or the attribute would outlive
    // the model.
    EXPECT_EQ(label->retainCount(), 1u);
    EXPECT_EQ(m->slots.stringValue(QXTestModel::Label), "hello");
    m->release();
}

TEST_F(ModelBase, CopyFromPairsOnlyAttributesOfTheSameKind)
{
    QXTestModel* a = new QXTestModel();
    QXTestModel* b = new QXTestModel();
    b->slots.floatAttr(QXTestModel::Speed)->setValue(4.0f);
    b->slots.boolAttr(QXTestModel::Enabled)->setValue(false);
    b->slots.stringAttr(QXTestModel::Label)->setValue("moved");
    // b's list is shifted: its Label sits where a has Enabled, its Enabled where a has Label.
    b->moveAttribute(b->slots[QXTestModel::Label], 4);
    // Attributes are paired by position and copied only if their kinds match. Speed is in the same
    // place in both, so 4 arrives; a boolean facing a string is left alone, so a keeps true and
    // "hello" although b holds false and "moved".
    a->copyFrom(b);
    EXPECT_FLOAT_EQ(a->slots.floatValue(QXTestModel::Speed), 4.0f);
    EXPECT_EQ(a->slots[QXTestModel::Enabled]->typeCode(), kQXAttrBoolean);
    EXPECT_TRUE(a->slots.boolValue(QXTestModel::Enabled));
    EXPECT_EQ(a->slots.stringValue(QXTestModel::Label), "hello");

    // A shorter model leaves the rest alone.
    QXModel* plain = new QXModel("QXTestModel", "Plain");
    a->copyFrom(plain);
    EXPECT_EQ(a->name(), "Plain");
    EXPECT_FLOAT_EQ(a->slots.floatValue(QXTestModel::Speed), 4.0f);
    plain->release();
    a->release();
    b->release();
}

TEST_F(ModelBase, CloneRegistersACopyOfTheSameClass)
{
    QXTestModel* m = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    m->slots.floatAttr(QXTestModel::Speed)->setValue(6.0f);
    QXModel* copy = m->clone();
    ASSERT_NE(dynamic_cast<QXTestModel*>(copy), nullptr);
    // The copy takes the values but not the id, since both models are registered at the same time.
    EXPECT_NE(copy->id(), m->id());
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    EXPECT_FLOAT_EQ(static_cast<QXTestModel*>(copy)->slots.floatValue(QXTestModel::Speed), 6.0f);

    // No creator is known for this class. The clone still carries the class name and is
    // registered, so it belongs to the controller and only the original is released here.
    QXModel* unknown = new QXModel("QXNoSuchClass", "x");
    QXModel* unknownCopy = unknown->clone();
    EXPECT_EQ(unknownCopy->className(), "QXNoSuchClass");
    EXPECT_EQ(controller()->modelById(unknownCopy->id()), unknownCopy);
    unknown->release();
}

TEST_F(ModelBase, RemovedModelIsOwnedByTheCaller)
{
    QXModel* m = controller()->createModel("QXTestModel");
    // Adds a second reference, so the count can still be read after clean. The controller's own
    // reference passes to the caller on remove, hence the two releases at the end.
    m->retain();
    m->remove();
    EXPECT_EQ(controller()->modelById(m->id()), nullptr);
    EXPECT_TRUE(controller()->modelsOfClass("QXTestModel").empty());
    controller()->clean();
    EXPECT_EQ(m->retainCount(), 2u); // clean did not release it
    m->release();
    m->release();
}

TEST_F(ModelBase, CompoundKeepsOneListEntryPerComponent)
{
    QXTestModel* a = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    QXTestModel* b = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    auto* c1 = static_cast<QXTestComponent*>(controller()->createModel("QXTestComponent"));
    auto* c2 = static_cast<QXTestComponent*>(controller()->createModel("QXTestComponent"));
    auto* c3 = static_cast<QXTestComponent*>(controller()->createModel("QXTestComponent"));
    a->addComponent(c1);
    // Adding a component that is already in the list changes nothing, and null is ignored.
    a->addComponent(c1);
    a->addComponent(nullptr);
    EXPECT_EQ(a->components(), (std::vector<QXModel*>{c1}));
    EXPECT_EQ(c1->owner(), a);
    a->insertComponent(c2, 0);
    // A negative index counts from the end. The list is c2, c1 at this point, and -2 puts c3 one
    // place before the end, between the two.
    a->insertComponent(c3, -2);
    EXPECT_EQ(a->components(), (std::vector<QXModel*>{c2, c3, c1}));

    // Setting the owner moves the component: it leaves the list of a and joins that of b, with no
    // separate call for either.
    c3->setOwner(b);
    EXPECT_EQ(a->components(), (std::vector<QXModel*>{c2, c1}));
    EXPECT_EQ(b->components(), (std::vector<QXModel*>{c3}));
    b->removeComponent(c1); // not in b: nothing
    EXPECT_EQ(c1->owner(), a);
    a->removeComponent(c1);
    EXPECT_EQ(c1->owner(), nullptr);
    EXPECT_EQ(a->componentOfClass("QXTestComponent"), c2);
    EXPECT_EQ(b->componentOfClass("QXTestModel"), nullptr);

    CCArray* ids = qxArrayForKey(a->getConnectionsDictionary(), "components");
    ASSERT_NE(ids, nullptr);
    // The links are written as ids in list order, so c2 comes first.
    EXPECT_EQ(qxStringAt(ids, 0)->uintValue(), c2->id());
    EXPECT_EQ(qxArrayForKey(b->getConnectionsDictionary(), "components")->count(), 1u);
    b->removeComponent(c3);
    // An empty list is left out of the dictionary altogether, which is why the lookup gives null
    // and not an empty array.
    EXPECT_EQ(qxArrayForKey(b->getConnectionsDictionary(), "components"), nullptr);

    a->insertComponent(c1, -1);
    // b receives new components of the same class, owned by b; the components of a stay where they
    // are.
    b->copyComponentsFrom(a);
    ASSERT_EQ(b->components().size(), 2u);
    EXPECT_NE(b->components()[0], c2);
    EXPECT_EQ(b->components()[0]->className(), "QXTestComponent");
    EXPECT_EQ(static_cast<QXTestComponent*>(b->components()[1])->owner(), b);
}

TEST_F(ModelBase, ComponentsFromConnectionsMustBeRegisteredComponents)
{
    QXTestModel* a = static_cast<QXTestModel*>(controller()->createModel("QXTestModel"));
    QXModel* notComponent = controller()->createModel("QXTestModel");
    QXModel* component = controller()->createModel("QXTestComponent");
    // An entry without "id" registers its model under 0; an element that is not text must not name it.
    QXModel* idZero = controller()->createModel("QXTestComponent");
    idZero->initWithDictionary(parse(dict({})));
    ASSERT_EQ(controller()->modelById(0), idZero);
    LogCapture log;
    // Four elements, of which one is usable: the first names a model that is not a component, the
    // second an id that is not registered, and the third is not text. Read as a number the third
    // would give 0, and that is the id of a real component, so a mistake here would show up as an
    // extra entry.
    a->initConnectionsWithDictionary(parse(dict({kv("components", array({
        str(std::to_string(notComponent->id())), str("9999"), dict({}), str(std::to_string(component->id()))}))})));
    EXPECT_EQ(a->components(), (std::vector<QXModel*>{component}));
    EXPECT_TRUE(log.contains("[QXModelCompound] - object type id mismatch"));
}

} // namespace

namespace {

// Every class in the registry builds with a consistent attribute table and survives a round
// trip through its own dictionaries.
TEST_F(ModelBase, EveryRegisteredClassDeclaresItsTableCleanly)
{
    controller()->resetClassRegistry();
    for (const std::string& name : controller()->classNames()) {
        LogCapture log;
        QXModel* model = controller()->createModel(name);
        // A class can be named in the registry without having a creator; no model is made for it
        // and there is nothing to check.
        if (!model) {
            continue;
        }
        // Mistakes in a declaration are only logged while the model is built, so the log has to be
        // searched for them.
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find("attribute table"), std::string::npos) << line;
        }
        // constructModel hands the model to the caller, unlike createModel, so this one is
        // released below. It starts from its own table, and equal counts show that reading the
        // dictionary adds and drops no attributes.
        QXModel* copy = controller()->constructModel(name);
        ASSERT_NE(copy, nullptr) << name;
        copy->initWithDictionary(model->getDictionary());
        EXPECT_EQ(copy->attributeCount(), model->attributeCount()) << name;
        copy->release();
    }
}

TEST_F(ModelBase, TableMistakesAreLogged)
{
    class Broken : public QXModel {
    public:
        Broken() : QXModel("QXBroken", "")
        {
            // Each row carries a mistake: the first gives slot 1 where its position asks for 0,
            // the second names a group that does not exist, and the third has a type code that
            // stands for no kind of attribute.
            static const QXAttributeDecl rows[] = {
                {1, "Swapped", kQXAttrFloat, 0, nullptr, 0},
                {0, "In No Group", kQXAttrFloat, 0, "Missing", 0},
                {2, "No Kind", 3, 0, nullptr, 0},
            };
            slots.declare(this, rows);
        }
        QXAttributeSlots<3> slots;
    };
    LogCapture log;
    Broken* b = new Broken();
    EXPECT_TRUE(log.contains("row 0 (\"Swapped\") has slot 1"));
    EXPECT_TRUE(log.contains("names no group \"Missing\""));
    EXPECT_TRUE(log.contains("type code 3"));
    // A row of unknown kind creates nothing, so its slot stays null and code using the slot has to
    // expect that.
    EXPECT_EQ(b->slots[2], nullptr);
    // The name attribute plus the first two rows: a wrong slot number or a missing group is
    // reported, but the attribute is still built.
    EXPECT_EQ(b->attributeCount(), 3);
    b->release();
}

} // namespace
