/*
 * Turns the flow buttons, screen jumps and event observers of a node's screen into action
 * attributes matched to them by name, and follows the links these hold to the next node's screen.
 * Cloning and loading both set the linked screen first, because the sync reads its children and
 * does nothing without one. Loading also recreates saved attributes before the sync, so that their
 * links are read. The scene, UI and start nodes differ mainly in the names and link sides of their
 * fixed attributes.
 */
#include "model/flow/QXNode.h"

#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelScreen.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/catalog/QXChoices.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectUi.h"

USING_NS_CC;

const QXAttributeDecl QXNode::kAttributes[kSlotCount] = {
    {kPosition, "Position", kQXAttrPoint, 0, nullptr, 0},
    {kInput, "Input", kQXAttrAction, 0, nullptr, 0},
};

const QXAttributeDecl QXNodeScene::kAttributes[kSlotCount] = {
    {kUI, "UI", kQXAttrAction, 0, nullptr, 1},
};

const QXAttributeDecl QXNodeUIStart::kAttributes[kSlotCount] = {
    {kLoad, "Load", kQXAttrAction, 0, nullptr, 1},
};

QXNode::QXNode(const std::string& name, const std::string& className) : QXModel(className, name)
{
    m_attrs.declare(this, kAttributes);
}

QXPAttributeAction* QXNode::inputAttribute() const
{
    return m_attrs.as<QXPAttributeAction>(kInput);
}

void QXNode::addInputAction(const std::string& name)
{
    if (name.empty() || attributeNamed(name))
        return;
    if (QXPAttribute* attribute = addAttribute(name, kQXAttrAction, 0, nullptr, 0))
        attribute->setLinkSide(1);
}

// Only adds: an attribute whose button was renamed or deleted stays, and two triggers with the
// same name share one attribute.
void QXNode::syncInputActions()
{
    if (!m_linkedModel)
        return;
    std::vector<QXModel*> buttons = m_linkedModel->childrenOfClass("QXModelObjectButton");
    // The class name is matched exactly, so lock buttons need a query of their own.
    std::vector<QXModel*> lockButtons = m_linkedModel->childrenOfClass("QXModelObjectLockButton");
    buttons.insert(buttons.end(), lockButtons.begin(), lockButtons.end());
    for (QXModel* model : buttons) {
        QXModelObjectButton* button = dynamic_cast<QXModelObjectButton*>(model);
        if (button && button->isFlowButton())
            addInputAction(button->name());
    }
    for (const char* className : {"QXModelObjectAssetScreenJump", "QXModelObjectEventObserver"}) {
        for (QXModel* trigger : m_linkedModel->childrenOfClass(className))
            addInputAction(trigger->name());
    }
}

void QXNode::restoreActionAttribute(const std::string& name, CCDictionary* dictionary)
{
    if (!qxNonEmptyValue(dictionary, "isAction"))
        return;
    if (QXPAttribute* attribute = addAttribute(name, kQXAttrAction, 0, nullptr, 1))
        attribute->initConnectionsWithDictionary(dictionary);
}

// Only the first link counts. An unknown name, another attribute type, the output side or an
// unlinked attribute gives null, and the type test has to come before the cast.
QXNode* QXNode::linkTarget(const std::string& name) const
{
    QXPAttribute* attribute = attributeNamed(name);
    if (!attribute || attribute->typeCode() != kQXAttrAction || attribute->linkSide() != 1)
        return nullptr;
    const auto& links = static_cast<QXPAttributeAction*>(attribute)->links();
    if (links.empty())
        return nullptr;
    return dynamic_cast<QXNode*>(links.front()->owner());
}

QXModelScreen* QXNode::followLink(const std::string& name) const
{
    QXNode* target = linkTarget(name);
    return target ? target->linkedModel() : nullptr;
}

void QXNode::attributeChanged(QXPAttribute* attribute)
{
    if (attribute == nameAttribute())
        QXModelObjectLabel::refreshAllLabelWorldItems();
}

void QXNode::remove()
{
    // The screen goes with its node, and goes first, while the node still exists.
    if (m_linkedModel)
        m_linkedModel->remove();
    QXModel::remove();
}

// Gives the copy its own clone of the source's screen, then builds the attributes for that clone's
// triggers, so the base copy runs last on a node that already has them. Without a source screen
// only the base copy happens.
void QXNode::copyFrom(QXModel* other)
{
    QXNode* source = dynamic_cast<QXNode*>(other);
    if (source && source != this && source->m_linkedModel) {
        m_linkedModel = dynamic_cast<QXModelScreen*>(source->m_linkedModel->clone());
        QXModelObjectLabel::refreshAllLabelWorldItems();
        syncInputActions();
        // Say the source lists B and A at indexes 2 and 3 but the sync made A, then B: moving B to
        // 2 leaves A at 3. Source names the copy lacks are skipped.
        for (int i = 0; i < source->attributeCount(); ++i) {
            if (QXPAttribute* same = attributeNamed(source->attributeAt(i)->nameRef()))
                moveAttribute(same, i);
        }
    }
    QXModel::copyFrom(other);
}

CCDictionary* QXNode::getConnectionsDictionary()
{
    CCDictionary* entry = QXModel::getConnectionsDictionary();
    if (m_linkedModel)
        entry->setObject(CCString::createWithFormat("%d", static_cast<int>(m_linkedModel->id())), "modelId");
    // Lets loading notice that the saved node had a different number of attributes than a fresh
    // one.
    entry->setObject(CCString::createWithFormat("%d", attributeCount()), "attributesCount");
    return entry;
}

void QXNode::initConnectionsWithDictionary(CCDictionary* entry)
{
    QXModel::initConnectionsWithDictionary(entry);
    // A missing id reads as 0, so a node saved without a screen makes no lookup.
    const int modelId = entry->valueForKey("modelId")->intValue();
    if (modelId >= 1) {
        m_linkedModel = QXModelController::sharedInstance()->modelById<QXModelScreen>(
            static_cast<unsigned int>(modelId), "QXNode");
        QXModelObjectLabel::refreshAllLabelWorldItems();
    }
    if (entry->valueForKey("attributesCount")->intValue() != attributeCount()) {
        // The file's node had input sides that a new node lacks: recreate them with their links.
        for (unsigned int i = entry->count(); i-- > 0;) {
            CCDictElement* element = entry->elementAt(i);
            // The modelId and attributesCount entries are strings and fail this cast, which leaves
            // the nested attribute records.
            CCDictionary* dictionary = dynamic_cast<CCDictionary*>(element->getObject());
            if (dictionary && !attributeNamed(element->key()))
                restoreActionAttribute(element->key(), dictionary);
        }
    }
    // Has to follow the loop above, which skips names that already exist: syncing first would keep
    // it from restoring their saved links.
    syncInputActions();
}

QXNodeScene::QXNodeScene() : QXNode("QXNodeScene", "QXNodeScene")
{
    // Renaming is harmless to inputAttribute(), which finds the attribute by slot and not by name.
    QXNode::attribute(QXNode::kInput)->setName("Load");
    m_attrs.declare(this, kAttributes);
}

QXNodeUI::QXNodeUI() : QXNodeUI("QXNodeUI", "QXNodeUI") {}

QXNodeUI::QXNodeUI(const std::string& name, const std::string& className) : QXNode(name, className)
{
    QXNode::attribute(QXNode::kInput)->setName("Load");
}

void QXNodeUI::refreshUINodes()
{
    if (!qxRefreshEnabled())
        return;
    for (QXNodeUI* node : qxModelsOf<QXNodeUI>("QXNodeUI")) {
        if (node->linkedModel())
            node->linkedModel()->refreshButtonLinks(node);
    }
}

QXNodeUIStart::QXNodeUIStart() : QXNodeUI("QXNodeUIStart", "QXNodeUIStart")
{
    // The inherited attribute is already called "Load" here, so it is renamed before this class
    // declares its own "Load"; otherwise two attributes would share the name.
    QXPAttribute* inherited = QXNode::attribute(QXNode::kInput);
    inherited->setName("---");
    static_cast<QXPAttributeAction*>(inherited)->setLinkable(false);
    m_attrs.declare(this, kAttributes);
}
