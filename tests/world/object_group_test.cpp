// Group depth sorting, and the groups, buttons and labels a streamed section puts on the game
// field.
#include "StreamFixture.h"
#include "menu/CCMenu.h"
#include "runtime/QXPGameplayValues.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectUi.h"
#include "screens/QXPObjectButton.h"
#include "screens/objects/QXPObjectText.h"
#include "world/QXPSectionChildren.h"
#include "world/groups/QXPObjectGroup.h"
#include "world/groups/QXWorldSectionChildren.h"

using namespace qxscene;
USING_NS_CC;

namespace {

// Attributes are found by their display names and cast unchecked, so a renamed attribute or a
// changed type breaks this helper at run time and not at compile time.
QXModelObjectGroup* makeGroup(const char* axis, const char* order, bool autoSort = true)
{
    auto* g = static_cast<QXModelObjectGroup*>(QXModelController::sharedInstance()->createModel("QXModelObjectGroup"));
    static_cast<QXPAttributeBoolean*>(g->attributeNamed("Auto Depth Sorting"))->setValue(autoSort);
    static_cast<QXPAttributeEnum*>(g->attributeNamed("Sort Direction"))->setValue(axis);
    static_cast<QXPAttributeEnum*>(g->attributeNamed("Sort Order"))->setValue(order);
    return g;
}

class GroupTest : public StreamTest {
protected:
    void TearDown() override
    {
        // Builders are registered outside the fixture and outlive a test, so they are cleared here
        // by registering null. Otherwise later stream tests would also build groups and buttons.
        qxRegisterSectionChildBuilder("QXModelObjectGroup", nullptr);
        qxRegisterSectionChildBuilder("QXModelObjectButton", nullptr);
        StreamTest::TearDown();
    }

    // A box on the field at (x, y) with z order z; a member of the group when given.
    QXPObject* place(CCNode* field, float x, float y, int z, QXModelObjectGroup* group)
    {
        auto* m = static_cast<QXModelObject*>(controller()->createModel(kBoxClass));
        m->setPosition(ccp(x, y));
        if (group) {
            group->addGroupMember(m);
        }
        QXPObject* o = TestBox::create(m);
        field->addChild(o, z);
        return o;
    }
};

} // namespace

TEST_F(GroupTest, SortsMembersByAxisAndOrderFromTheLowestZOrder)
{
    struct Case {
        const char* axis;
        const char* order;
        // The members start at z 9, 5 and 12. Sorting hands out consecutive values from their
        // lowest, 5, so ascending order gives 5 to the member at 300, 6 to the one at 200 and 7 to
        // the one at 100. The smallest coordinate ends up in front; descending order turns this
        // round.
        int z[3]; // of the members at 100, 300 and 200 along the axis
    };
    const Case cases[] = {
        {"gAxisY", "gSortAsc", {7, 5, 6}},
        {"gAxisY", "gSortDesc", {5, 7, 6}},
        {"gAxisX", "gSortAsc", {7, 5, 6}},
        {"gAxisX", "gSortDesc", {5, 7, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + c.order);
        CCNode* field = CCNode::create();
        QXModelObjectGroup* model = makeGroup(c.axis, c.order);
        const bool alongY = std::string(c.axis) == "gAxisY";
        // The other coordinate runs the opposite way (500 - v), so sorting along the wrong axis
        // would reverse the result and fail instead of passing by chance.
        auto at = [&](float v) { return alongY ? ccp(500.0f - v, v) : ccp(v, 500.0f - v); };
        QXPObject* a = place(field, at(100).x, at(100).y, 9, model);
        QXPObject* b = place(field, at(300).x, at(300).y, 5, model);
        QXPObject* d = place(field, at(200).x, at(200).y, 12, model);
        // Its z of 3 is below every member's. If the group counted it, numbering would start at 3
        // and not at 5.
        QXPObject* outsider = place(field, at(50).x, at(50).y, 3, nullptr);
        QXPObjectGroup* group = QXPObjectGroup::create(model);
        EXPECT_EQ(group->typeFlags(), kObjectKindGroup);
        field->addChild(group, 0);
        // The group looks for its members among the children of this node, so it has to be set
        // before the first update.
        group->setGameFieldNode(field);
        group->update(1.0f / 60.0f);
        EXPECT_EQ(a->getZOrder(), c.z[0]);
        EXPECT_EQ(b->getZOrder(), c.z[1]);
        EXPECT_EQ(d->getZOrder(), c.z[2]);
        EXPECT_EQ(outsider->getZOrder(), 3);
        // The group is a child of the field as well, and it may neither sort itself nor lend its
        // own 0 as the starting value.
        EXPECT_EQ(group->getZOrder(), 0);
    }
}

TEST_F(GroupTest, CharactersOnlyWithACharacterMemberAndNothingWithSortingOff)
{
    CCNode* field = CCNode::create();
    QXModelObjectGroup* model = makeGroup("gAxisY", "gSortAsc");
    QXPObject* low = place(field, 0, 100, 20, model);
    QXPObject* high = place(field, 0, 300, 30, model);
    auto* characterModel = static_cast<QXModelObject*>(controller()->createModel(kCharacterClass));
    characterModel->setPosition(ccp(0, 200));
    QXPObject* character = TestCharacter::create(characterModel);
    field->addChild(character, 40);
    QXPObjectGroup* group = QXPObjectGroup::create(model);
    field->addChild(group, 0);
    group->setGameFieldNode(field);

    // Two members with z 20 and 30 are numbered from 20: the one at 300 gets 20 and the one at 100
    // gets 21. The character between them is no member and keeps its 40.
    group->update(0.0f);
    EXPECT_EQ(high->getZOrder(), 20);
    EXPECT_EQ(low->getZOrder(), 21);
    EXPECT_EQ(character->getZOrder(), 40);

    // A character model among the members brings in every character on the field.
    model->addGroupMember(static_cast<QXModelObject*>(controller()->createModel(kCharacterClass)));
    // The model just added belongs to no node on the field, so what counts is its kind. The
    // character at 200 now falls between the two boxes and takes 21, which moves the lower box to
    // 22.
    group->update(0.0f);
    EXPECT_EQ(high->getZOrder(), 20);
    EXPECT_EQ(character->getZOrder(), 21);
    EXPECT_EQ(low->getZOrder(), 22);

    // Descending order on purpose: if this group did sort, the boxes would swap to 20 for the
    // lower and 21 for the higher one. Unchanged values prove that it left them alone.
    QXModelObjectGroup* off = makeGroup("gAxisY", "gSortDesc", false);
    off->addGroupMember(low->model());
    off->addGroupMember(high->model());
    QXPObjectGroup* idle = QXPObjectGroup::create(off);
    field->addChild(idle, 0);
    idle->setGameFieldNode(field);
    idle->update(0.0f);
    EXPECT_EQ(high->getZOrder(), 20);
    EXPECT_EQ(low->getZOrder(), 22);
}

TEST_F(GroupTest, StreamedSectionPutsButtonGroupAndLabelOnTheGameField)
{
    // Has to come before the section is streamed, since the builders registered here create the
    // nodes for its buttons and groups.
    qxRegisterWorldSectionChildren();
    QXModelLevelSection* section = addSection(1000.0f, 100000.0f, 100001.0f);
    auto* button = static_cast<QXModelObjectButton*>(controller()->createModel("QXModelObjectButton"));
    button->setStickToEdge(false);
    button->setPosition(ccp(30, 40));
    // Button, group and label get different depths (7, 3 and 5), so a mixed-up z order shows in
    // the checks below.
    button->setZDepth(7);
    section->addChild(button);
    QXModelObjectGroup* groupModel = makeGroup("gAxisY", "gSortAsc");
    groupModel->setZDepth(3);
    section->addChild(groupModel);
    auto* label = static_cast<QXModelObject*>(controller()->createModel("QXModelObjectLabel"));
    label->setPosition(ccp(10, 20));
    label->setZDepth(5);
    section->addChild(label);
    QXModelObject* low = addBox(section, 0, 100);
    QXModelObject* high = addBox(section, 0, 300);
    groupModel->addGroupMember(low);
    groupModel->addGroupMember(high);
    ASSERT_NE(build(), nullptr);

    scene->addLevelSection(section, 200.0f);
    // Adding the section only queues its children. The nodes exist once the queue has been worked
    // off, so the field is searched after this call.
    EXPECT_TRUE(scene->updateCreationQueue());
    // The section's distance along the game direction, turned into a vector. The label is expected
    // to be shifted by it and the button is not.
    const CCPoint offset = QXPGameplayValues::instance()->gameDirection() * 200.0f;
    CCArray* children = scene->gameField()->getChildren();
    CCMenu* menu = nullptr;
    QXPObjectGroup* group = nullptr;
    QXPObjectText* text = nullptr;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        // The nodes are told apart by class because button, group and label come in no promised
        // order. Each pointer stays null if its node was not created, which the assertions below
        // catch.
        if (auto* m = dynamic_cast<CCMenu*>(node)) {
            menu = m;
        } else if (auto* g = dynamic_cast<QXPObjectGroup*>(node)) {
            group = g;
        } else if (auto* t = dynamic_cast<QXPObjectText*>(node)) {
            text = t;
        }
    }

    // The button stays at its own place, alone in a menu at its z depth.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTag(), 100);
    EXPECT_EQ(menu->getZOrder(), 7);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* item = dynamic_cast<QXPObjectButton*>(static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->model(), button);
    // The model is reachable in two ways, through the button's own accessor and as the node's user
    // object, and both have to give the same one.
    EXPECT_EQ(item->getUserObject(), button);
    EXPECT_FLOAT_EQ(item->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(item->getPositionY(), 40.0f);

    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->groupModel(), groupModel);
    EXPECT_EQ(group->getZOrder(), 3);
    // Streaming sets the field on the group, which the tests above do by hand. Without it the
    // update below could not reach the members.
    EXPECT_EQ(group->gameFieldNode(), scene->gameField());

    // The label takes the section's offset and the model's id as tag.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTag(), static_cast<int>(label->id()));
    EXPECT_EQ(text->getZOrder(), 5);
    EXPECT_FLOAT_EQ(text->getPositionX(), 10.0f + offset.x);
    EXPECT_FLOAT_EQ(text->getPositionY(), 20.0f + offset.y);

    // The group sorts its streamed members on the field's step.
    group->update(1.0f / 60.0f);
    // Boxes carry their model's id as tag too, which links the models added to the section with
    // the nodes made for them.
    auto* lowObject = scene->gameField()->getChildByTag(static_cast<int>(low->id()));
    auto* highObject = scene->gameField()->getChildByTag(static_cast<int>(high->id()));
    ASSERT_NE(lowObject, nullptr);
    ASSERT_NE(highObject, nullptr);
    // Ascending order puts the higher box behind the lower one. Only the relation is checked, as
    // the starting z values come from the streamed models.
    EXPECT_LT(highObject->getZOrder(), lowObject->getZOrder());
}
