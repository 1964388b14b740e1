/*
 * Checks how a level section reads its flags, finds its place within a screen, connects to
 * children and joints, and is duplicated. The fixture registers its models with the shared
 * controller, since saved connections are id texts that must be resolved to existing models. The
 * duplication tests build a section, add objects, join them with linkers, and then look up the
 * copies by position, because copied children keep the order of their sources.
 */
#include "resource_test_support.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "model/attributes/QXPAttributeFloat.h"

USING_NS_CC;

namespace {

// Differs from a plain QXModelObject just in the two strings passed to the base, so those are what
// mark it as a character when a section is duplicated.
class TestCharacter : public QXModelObject {
public:
    TestCharacter() : QXModelObject("QXModelObjectAssetCharacter", "character") {}
};

// A group that records its members, as the catalog's object group does.
class TestGroup : public QXModelObject {
public:
    // The group owns its array from here until the destructor releases it. The array retains each
    // member added to it.
    TestGroup() : QXModelObject("TestGroup", "group"), m_members(new CCArray()) {}
    ~TestGroup() override { m_members->release(); }
    CCArray* groupMembers() override { return m_members; }
    void addGroupMember(QXModelObject* member) override { m_members->addObject(member); }
    // The member list is not copied here. The copy starts with an empty one, and members reach it
    // through the virtual methods above.
    QXModel* clone() override
    {
        auto* copy = new TestGroup();
        QXModelController::sharedInstance()->addModel(copy, -1);
        copy->copyFrom(this);
        return copy;
    }

private:
    CCArray* m_members;
};

class LevelSectionTest : public ResourceModelTest {
protected:
    QXModelLevelSection* section(int screen)
    {
        auto* s = make<QXModelLevelSection>("QXModelLevelSection");
        s->setParentScreenId(screen);
        return s;
    }
    // Registers a model built directly with new, which is how the two test classes above get into
    // the controller.
    template <class T>
    T* add(T* model)
    {
        QXModelController::sharedInstance()->addModel(model, -1);
        return model;
    }
    // Either end may be null. The linker is added to the section all the same, which lets a test
    // build a joint with one end missing.
    QXModelLinker* join(QXModelLevelSection* s, QXModelObject* a, QXModelObject* b)
    {
        auto* linker = make<QXModelLinker>("QXModelLinker");
        linker->setObjectA(a);
        linker->setObjectB(b);
        s->addChildLinker(linker);
        return linker;
    }
    static std::string idText(QXModel* model) { return std::to_string(model->id()); }
};

}  // namespace

TEST_F(LevelSectionTest, ReadsFlagsAndCountsIndexInScreen)
{
    QXModelLevelSection* s = section(0);
    EXPECT_EQ(s->name(), "Untitled");
    EXPECT_FLOAT_EQ(s->endDistance(), -1.0f);
    // Both 1 and true read as set. The parent screen is left out on purpose for the check below.
    s->initWithDictionary(dict({{"id", idText(s).c_str()}, {"muted", "1"}, {"solo", "0"}, {"initSection", "true"}}));
    EXPECT_TRUE(s->isMuted());
    EXPECT_FALSE(s->isSolo());
    EXPECT_TRUE(s->isInitSection());
    EXPECT_EQ(s->parentScreenId(), 0);  // absent reads 0, not -1
    CCDictionary* written = s->getDictionary();
    EXPECT_STREQ(written->valueForKey("muted")->getCString(), "1");
    EXPECT_STREQ(written->valueForKey("parentScreenId")->getCString(), "0");

    // The index counts sections of the same screen in creation order. The section b is made after
    // one of screen 8, yet its index is 1 because that one is not counted.
    QXModelLevelSection* a = section(7);
    QXModelLevelSection* other = section(8);
    QXModelLevelSection* b = section(7);
    QXModelLevelSection* c = section(7);
    for (QXModelLevelSection* x : {a, other, b, c})
        x->initConnectionsWithDictionary(dict({}));
    EXPECT_EQ(a->indexInScreen(), 0);
    EXPECT_EQ(b->indexInScreen(), 1);
    EXPECT_EQ(c->indexInScreen(), 2);
    EXPECT_EQ(other->indexInScreen(), 0);

    b->setDisabled(true);
    // A disabled section drops out of the list, and the others keep their order.
    EXPECT_EQ((std::vector<QXModelLevelSection*>{a, c}), QXModelLevelSection::sectionsOfScreen(7));
}

TEST_F(LevelSectionTest, ConnectionsKeepOnlyModelsOfTheRightClass)
{
    QXModelLevelSection* s = section(1);
    auto* object = make<QXModelObject>("QXModelObject");
    auto* linker = make<QXModelLinker>("QXModelLinker");
    CCDictionary* entry = CCDictionary::create();
    // Of these four texts just the first becomes a child: the second is the id of a linker, and
    // the last two lead to no object. The list of linkers below tests the same rule the other way
    // round.
    entry->setObject(texts({idText(object).c_str(), idText(linker).c_str(), "999", "x"}), "children");
    entry->setObject(texts({idText(object).c_str(), idText(linker).c_str()}), "childLinkers");
    s->initConnectionsWithDictionary(entry);
    ASSERT_EQ(s->children()->count(), 1u);
    EXPECT_EQ(s->children()->objectAtIndex(0), object);
    ASSERT_EQ(s->childLinkers()->count(), 1u);
    EXPECT_EQ(s->childLinkers()->objectAtIndex(0), linker);
    EXPECT_TRUE(logged("object type id mismatch"));

    // A list given as text reads as absent.
    QXModelLevelSection* t = section(1);
    t->initConnectionsWithDictionary(dict({{"children", "1"}}));
    EXPECT_EQ(t->children()->count(), 0u);

    // Disabling a section also disables its children.
    s->setDisabled(true);
    EXPECT_TRUE(object->isDisabled());

    // Linker ends: ids of other classes and 0 leave them as they were.
    linker->initConnectionsWithDictionary(dict({{"objectA", idText(object).c_str()}, {"objectB", idText(s).c_str()}}));
    EXPECT_EQ(linker->objectA(), object);
    EXPECT_EQ(linker->objectB(), nullptr);
    linker->initConnectionsWithDictionary(dict({{"objectA", "0"}}));
    EXPECT_EQ(linker->objectA(), object);
    CCDictionary* written = linker->getConnectionsDictionary();
    EXPECT_EQ(written->valueForKey("objectA")->m_sString, idText(object));
    // An end that is not set is left out of the written entry, not written as 0.
    EXPECT_EQ(written->objectForKey("objectB"), nullptr);
    EXPECT_FLOAT_EQ(linker->torque(), 200.0f);
}

TEST_F(LevelSectionTest, DuplicateCopiesChildrenAndJointsRightAfterTheSource)
{
    QXModelLevelSection* first = section(3);
    QXModelLevelSection* s = section(3);
    QXModelLevelSection* last = section(3);
    // The screen has to be repeated here because an absent key reads 0, which would move the
    // section off screen 3. The muted flag is set to show that a copy does not inherit it.
    s->initWithDictionary(dict({{"id", idText(s).c_str()}, {"muted", "1"}, {"parentScreenId", "3"}}));
    s->widthAttribute()->setValue(640);
    auto* a = make<QXModelObject>("QXModelObject");
    auto* b = make<QXModelObject>("QXModelObject");
    a->setZDepth(4);
    s->addChild(a);
    s->addChild(b);
    join(s, a, b);
    // This joint has one end, so the copy is expected to hold one joint out of two.
    join(s, a, nullptr);

    QXModelLevelSection* copy = s->duplicate(false);
    std::vector<QXModel*> order = QXModelController::sharedInstance()->modelsOfClass("QXModelLevelSection");
    // The copy goes between its source and the next section, not to the end of the list.
    EXPECT_EQ((std::vector<QXModel*>{first, s, copy, last}), order);
    EXPECT_EQ(copy->name(), "Untitled");
    EXPECT_FALSE(copy->isMuted());
    EXPECT_FLOAT_EQ(copy->width(), 640.0f);
    EXPECT_EQ(copy->parentScreenId(), 3);
    ASSERT_EQ(copy->children()->count(), 2u);
    auto* a2 = static_cast<QXModelObject*>(copy->children()->objectAtIndex(0));
    EXPECT_NE(a2, a);
    EXPECT_EQ(a2->zDepth(), 4);
    ASSERT_EQ(copy->childLinkers()->count(), 1u);
    auto* joint = static_cast<QXModelLinker*>(copy->childLinkers()->objectAtIndex(0));
    // The copied joint must hold the copied objects. Pointing at the originals would tie the two
    // sections together.
    EXPECT_EQ(joint->objectA(), a2);
    EXPECT_EQ(joint->objectB(), copy->children()->objectAtIndex(1));
}

TEST_F(LevelSectionTest, DuplicateWithoutCharactersLeavesOutWhatIsChainedToThem)
{
    QXModelLevelSection* s = section(1);
    auto* hero = add(new TestCharacter());
    auto* arm = make<QXModelObject>("QXModelObject");
    auto* hand = make<QXModelObject>("QXModelObject");
    auto* crate = make<QXModelObject>("QXModelObject");
    auto* lid = make<QXModelObject>("QXModelObject");
    auto* group = add(new TestGroup());
    for (QXModelObject* o : {static_cast<QXModelObject*>(hero), arm, hand, crate, lid, static_cast<QXModelObject*>(group)})
        s->addChild(o);
    // This joint comes before the one that ties the arm to the hero. A single pass in list order
    // would not yet know that the arm is chained to a character and would keep the hand.
    join(s, hand, arm);
    join(s, arm, hero);  // hand reaches the hero through the arm
    join(s, crate, lid);
    // The three members cover three cases: a character, an object that is copied, and an object
    // left out because of its joint.
    group->addGroupMember(hero);
    group->addGroupMember(crate);
    group->addGroupMember(arm);

    QXModelLevelSection* copy = s->duplicate(true);
    // Hero, arm and hand drop out of the six children, and their two joints go with them, leaving
    // the one between crate and lid. The group stays although the hero is a member, so membership
    // does not chain an object to a character as a joint does.
    ASSERT_EQ(copy->children()->count(), 3u);  // crate, lid, group
    EXPECT_EQ(copy->childLinkers()->count(), 1u);
    auto* groupCopy = dynamic_cast<TestGroup*>(copy->children()->objectAtIndex(2));
    ASSERT_NE(groupCopy, nullptr);
    // The character stays a member as itself; the copied crate replaces the crate; the arm
    // was not copied and is left out.
    ASSERT_EQ(groupCopy->groupMembers()->count(), 2u);
    EXPECT_EQ(groupCopy->groupMembers()->objectAtIndex(0), hero);
    // With the first three children left out, the crate moves from index 3 in the source to index
    // 0 in the copy.
    EXPECT_EQ(groupCopy->groupMembers()->objectAtIndex(1), copy->children()->objectAtIndex(0));

    // With false the characters are copied too, so all six children and three joints appear. This
    // also shows that the earlier duplicate took nothing away from the source.
    QXModelLevelSection* all = s->duplicate(false);
    EXPECT_EQ(all->children()->count(), 6u);
    EXPECT_EQ(all->childLinkers()->count(), 3u);
}
