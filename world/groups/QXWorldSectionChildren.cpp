/*
 * Connects level models to the nodes that stand for them on the game field. The two builders are
 * registered by model class name and receive the scene, the model and a point that neither uses.
 * Each adds its node to the field itself and returns it, or returns null when the model has
 * another type or the scene has no field. The factory entries only create an object and leave
 * placing it to the caller.
 */
#include "world/groups/QXWorldSectionChildren.h"

#include "menu/CCMenu.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectUi.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPObjectButton.h"
#include "screens/QXPScreen.h"
#include "screens/objects/QXPObjectText.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPScreenScene.h"
#include "world/QXPSectionChildren.h"
#include "world/groups/QXPObjectGroup.h"

using namespace cocos2d;

namespace {

CCNode* buildGroup(QXPScreenScene* scene, QXModelObject* model, const CCPoint&)
{
    auto* groupModel = dynamic_cast<QXModelObjectGroup*>(model);
    CCNode* field = scene ? scene->gameField() : nullptr;
    if (!groupModel || !field) {
        return nullptr;
    }
    QXPObjectGroup* group = QXPObjectGroup::create(groupModel);
    field->addChild(group, model->zDepth());
    // The group's update finds its members among this field's children, so without this call it
    // would sort nothing.
    group->setGameFieldNode(field);
    return group;
}

// A button in the world sits where its model says (its screen-edge position when it sticks
// to the edge), without the section's offset, alone in a menu on the game field.
CCNode* buildButton(QXPScreenScene* scene, QXModelObject* model, const CCPoint&)
{
    auto* buttonModel = dynamic_cast<QXModelObjectButton*>(model);
    CCNode* field = scene ? scene->gameField() : nullptr;
    if (!buttonModel || !field) {
        return nullptr;
    }
    QXPObjectButton* button = QXPObjectButton::createFromModel(model, scene);
    if (!button) {
        return nullptr;
    }
    // Powerup and purchase buttons keep the targets their kinds were given.
    if (!model->isClass("QXModelObjectButtonPowerup") && !model->isClass("QXModelObjectButtonPurchase")) {
        button->setTarget(scene, menu_selector(QXPScreen::onButtonActivated));
    }
    button->update(0.0f);
    CCMenu* menu = CCMenu::create(buttonModel->blockTouch());
    // CCMenu centres itself in the window by default; at zero, the button's position reads
    // directly as a game field position.
    menu->setAnchorPoint(CCPointZero);
    menu->setPosition(CCPointZero);
    menu->setTag(QXPScreen::kButtonMenuTag);
    menu->addChild(button, 0);
    // The menu, not the button, is the field's child, so it carries the model's depth.
    field->addChild(menu, model->zDepth());
    return menu;
}

} // namespace

void qxRegisterWorldSectionChildren()
{
    QXPObjectFactory::registerClass("QXModelObjectGroup", [](QXModel* model) -> QXPObject* {
        auto* groupModel = dynamic_cast<QXModelObjectGroup*>(model);
        return groupModel ? QXPObjectGroup::create(groupModel) : nullptr;
    });
    QXPObjectFactory::registerClass("QXModelObjectLabel", [](QXModel* model) -> QXPObject* {
        return QXPObjectText::create(dynamic_cast<QXModelObjectLabel*>(model));
    });
    qxRegisterSectionChildBuilder("QXModelObjectGroup", &buildGroup);
    qxRegisterSectionChildBuilder("QXModelObjectButton", &buildButton);
}
