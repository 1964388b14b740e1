/*
 * Image objects show a sprite container driven by the object's own time, and navigation buttons
 * build on them with a second image, sounds and an action. For the back-to action,
 * rebuildBackToChoices walks the node graph backwards from the button's node and fills both the
 * "Back To" choices and m_destinations, which maps a screen key to the worlds it can be reached
 * from. updateBackToWorldChoices then offers a world when one key has several entries.
 * backToDestination combines the two choices into the key of the screen to go to, so its answer
 * depends on the last rebuild.
 */
#include "model/catalog/QXModelObjectButton.h"

#include <map>
#include <vector>
#include "model/QXModelController.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXChoices.h"

USING_NS_CC;

const QXAttributeDecl QXModelObjectImage::kAttributes[kSlotCount] = {
    {kImage, "Image", kQXAttrSprite, 0, nullptr, 0},
    {kAutohide, "Autohide", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0)},
    {kStickToEdge, "Stick To Edge", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
};

QXModelObjectImage::QXModelObjectImage() : QXModelObjectImage("QXModelObjectImage", "Untitled") {}

// Lets a derived class such as the button pass its own class name and default name down to the
// base.
QXModelObjectImage::QXModelObjectImage(const std::string& className, const std::string& name)
    : QXModelObject(className, name)
{
    m_attrs.declare(this, kAttributes);
}

QXPAttributeSprite* QXModelObjectImage::imageAttribute() const
{
    return m_attrs.as<QXPAttributeSprite>(kImage);
}

QXModelSpriteContainer* QXModelObjectImage::displaySprite()
{
    return imageAttribute()->value();
}

void QXModelObjectImage::setStickToEdge(bool stick)
{
    m_attrs.boolAttr(kStickToEdge)->setValue(stick);
}

void QXModelObjectImage::update(float dt)
{
    // The base update runs first, and the container then gets the object's current time as an
    // absolute value, so the image cannot drift from the object.
    QXModelObject::update(dt);
    if (QXModelSpriteContainer* container = imageAttribute()->value())
        container->setTime(currentTime());
}

void QXModelObjectImage::attributeChanged(QXPAttribute* attribute)
{
    QXModelObject::attributeChanged(attribute);
    // Only a rename matters here. The container is told that its own name attribute changed, so it
    // handles the object's rename as it would its own.
    if (attribute != nameAttribute())
        return;
    if (QXModelSpriteContainer* container = imageAttribute()->value())
        container->attributeChanged(container->nameAttribute());
}

// ---------------------------------------------------------------------------------------------

const QXAttributeDecl QXModelObjectButton::kAttributes[kSlotCount] = {
    {kImageSelected, "Image Selected", kQXAttrSprite, 0, nullptr, 0},
    {kActionGroup, "Action", kQXAttrGroup, 0, nullptr, 0},
    {kAction, "Action", kQXAttrEnum, 0, nullptr, 0},
    {kBackTo, "Back To", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kBackToWorld, "Back To World", kQXAttrEnum, 0, nullptr, 0, qxdef::none(), kQXAttrHidden},
    {kSoundGroup, "Sound", kQXAttrGroup, 0, nullptr, 0},
    {kClickSound, "Click Sound", kQXAttrSound, 0, nullptr, 0},
    {kReleaseSound, "Release Sound", kQXAttrSound, 0, nullptr, 0},
    {kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {kBlockTouch, "Block Touch", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
    {kKeyboardKey, "Keyboard Key", kQXAttrKey, 0, nullptr, 0, qxdef::key(-1)},
    {kTouchEmulation, "Touch Emulation", kQXAttrFloat, 0, nullptr, 0, qxdef::number(0), kQXAttrHidden},
};
// "kStartButton" is known to isFlowButton although no list offers it.
const QXEnumItems QXModelObjectButton::kEnumItems[1] = {
    {kAction, {"kNoAction", "kPauseButton", "kBackButton", "kBackToButton", "kRestartButton",
               "kRestartCheckpointButton", "kReviewButton", "kShareButton", "kRestorePurchasesButton",
               "kStartCheckpointButton", "kGameServices", "kResetButton", "kExitButton"}},
};

QXModelObjectButton::QXModelObjectButton() : QXModelObjectButton("QXModelObjectButton", "Navigation Button") {}

QXModelObjectButton::QXModelObjectButton(const std::string& className, const std::string& name)
    : QXModelObjectImage(className, name)
{
    m_attrs.declare(this, kAttributes);
    qxDeclareEnumItems(m_attrs, kEnumItems);
    // The base constructor has already declared the image attribute, so it can serve as the
    // anchor. First and last slot are the same, which moves "Image Selected" alone.
    placeAfter(imageAttribute(), m_attrs, kImageSelected, kImageSelected);
    // The range reaches below zero because isTouchEmulatedAt adds a value over time to the base
    // value: a base of 1 is cancelled by -1.
    m_attrs.floatAttr(kTouchEmulation)->setMin(-1.0f);
    m_attrs.floatAttr(kTouchEmulation)->setMax(1.0f);
}

QXPAttributeEnum* QXModelObjectButton::actionAttribute() const
{
    return m_attrs.enumAttr(kAction);
}

QXPAttributeEnum* QXModelObjectButton::backToAttribute() const
{
    return m_attrs.enumAttr(kBackTo);
}

QXPAttributeEnum* QXModelObjectButton::backToWorldAttribute() const
{
    return m_attrs.enumAttr(kBackToWorld);
}

const std::string& QXModelObjectButton::function() const
{
    return m_attrs.enumValue(kAction);
}

QXModelSound* QXModelObjectButton::clickSound() const
{
    return m_attrs.as<QXPAttributeSound>(kClickSound)->value();
}

QXModelSound* QXModelObjectButton::releaseSound() const
{
    return m_attrs.as<QXPAttributeSound>(kReleaseSound)->value();
}

QXModelSpriteContainer* QXModelObjectButton::imageSelected() const
{
    return m_attrs.as<QXPAttributeSprite>(kImageSelected)->value();
}

bool QXModelObjectButton::isTouchEmulatedAt(float time, int state) const
{
    const QXPAttributeFloat* touch = m_attrs.floatAttr(kTouchEmulation);
    // The sum counts as pressed from 0.5 upwards: 0.25 + 0.25 is a touch, 1 + -1 is none.
    return touch->value() + touch->valueAtTime(time, state) >= 0.5f;
}

bool QXModelObjectButton::isFlowButton() const
{
    const std::string& key = function();
    // A button without an action counts as a flow button too; back, restart and the remaining keys
    // do not.
    return key == "kStartButton" || key == "kStartCheckpointButton" || key == "kPauseButton" || key == "kNoAction";
}

std::string QXModelObjectButton::backToScreen() const
{
    const std::string& key = m_attrs.enumValue(kBackTo);
    // Answers only for keys in m_destinations, which the walk fills from UI nodes. The key of a
    // scene that no UI node shares gives an empty string here, while backToDestination returns it
    // unchanged.
    return m_destinations.count(key) ? key : std::string();
}

namespace {

// The key of the screen a node shows; empty without a linked screen.
std::string screenKeyOf(const QXNode* node)
{
    return node && node->linkedModel() ? node->linkedModel()->key() : std::string();
}

// The nodes whose input sides are linked to this node's output side, in link order.
std::vector<QXModel*> linkedModelsOf(const QXNode* node)
{
    std::vector<QXModel*> owners;
    // The node itself must not be null. One without an input attribute gives an empty list, which
    // ends the walk there.
    if (QXPAttributeAction* input = node->inputAttribute()) {
        for (QXPAttributeAction* link : input->links())
            owners.push_back(link->owner());
    }
    return owners;
}

}  // namespace

std::string QXModelObjectButton::backToDestination() const
{
    // No entry means the chosen key is itself the destination, as for a scene. One entry leads to
    // that world's screen, or to an empty string if the entry holds a null world. With two or
    // more, the "Back To World" choice decides.
    const std::string& key = m_attrs.enumValue(kBackTo);
    const size_t n = m_destinations.count(key);
    if (n == 0)
        return key;
    if (n == 1)
        return screenKeyOf(m_destinations.find(key)->second);
    return m_attrs.enumValue(kBackToWorld);
}

// One rebuild of the destination map: every node is walked once; a UI node met again answers
// the worlds gathered for it so far, which ends cycles.
struct QXModelObjectButton::Walk {
    QXModelObjectButton* button;
    // Scenes are entered with an empty list, just to mark them as seen; only UI nodes gather
    // worlds in theirs.
    std::map<QXNode*, std::vector<QXNodeScene*>> visited;

    void offer(QXNode* node)
    {
        const std::string key = screenKeyOf(node);
        if (!key.empty())
            button->backToAttribute()->addItem(node->name(), key);
    }

    // The walk goes by exact class name; the casts check that the model really is a node.
    static QXNodeScene* asScene(QXModel* model)
    {
        return model->classNameRef() == "QXNodeScene" ? dynamic_cast<QXNodeScene*>(model) : nullptr;
    }
    static QXNode* asUi(QXModel* model)
    {
        return model->classNameRef() == "QXNodeUI" ? dynamic_cast<QXNode*>(model) : nullptr;
    }

    void visit(QXModel* model)
    {
        // Models of other classes are passed over, and the walk does not continue behind them.
        if (QXNodeScene* s = asScene(model))
            scene(s);
        else if (QXNode* u = asUi(model))
            ui(u);
    }

    void scene(QXNodeScene* node)
    {
        // The insertion fails for a scene met before, so a cycle stops here and the scene is
        // offered once.
        if (!visited.emplace(node, std::vector<QXNodeScene*>()).second)
            return;
        // Linked nodes go first, so screens further back are added to the choices before this one.
        for (QXModel* linked : linkedModelsOf(node))
            visit(linked);
        offer(node);
    }

    // Gathers the scenes this UI node can be reached from, directly or through other UI nodes. If
    // W1 and UI node B link to it, and W2 links to B, the list holds W1 and W2. Its key then gets
    // two entries in m_destinations, and the button has to ask for a world.
    std::vector<QXNodeScene*> ui(QXNode* node)
    {
        auto found = visited.find(node);
        if (found != visited.end())
            return found->second;
        // std::map nodes stay put while deeper walks insert, so the list can grow in place and
        // a walk that meets this node again sees what is gathered so far.
        std::vector<QXNodeScene*>& worlds = visited[node];
        // Becomes true for a link from anything but a scene. A UI node reached only from scenes is
        // not offered as a choice, though its worlds are still recorded.
        bool fromNonScene = false;
        for (QXModel* linked : linkedModelsOf(node)) {
            if (QXNodeScene* s = asScene(linked)) {
                scene(s);
                worlds.push_back(s);
            } else {
                fromNonScene = true;
                if (QXNode* u = asUi(linked)) {
                    // A copy on purpose: in a cycle the result can be this node's own list, and a
                    // vector must not be given its own range to insert.
                    std::vector<QXNodeScene*> more = ui(u);
                    worlds.insert(worlds.end(), more.begin(), more.end());
                }
            }
        }
        const std::string key = screenKeyOf(node);
        // A node without a screen adds no choice and no entry, but still hands its worlds on to
        // the caller.
        if (!key.empty()) {
            if (fromNonScene) {
                offer(node);
                // The null entry keeps the key known to backToScreen even though no world leads to
                // it; screenKeyOf turns the null into an empty key.
                if (worlds.empty())
                    button->m_destinations.emplace(key, nullptr);
            }
            for (QXNodeScene* world : worlds)
                button->m_destinations.emplace(key, world);
        }
        return worlds;
    }
};

void QXModelObjectButton::rebuildBackToChoices(QXNodeUI* node)
{
    if (!qxRefreshEnabled())
        return;
    QXPAttributeEnum* backTo = backToAttribute();
    // Copied, because the next line empties the attribute.
    const std::string kept = backTo->value();
    backTo->setValue(std::string());
    m_destinations.clear();
    QXPAttributeAction* input = node ? node->inputAttribute() : nullptr;
    // Without links there is nothing to go back to, and the value stays empty.
    if (input && !input->links().empty()) {
        Walk walk{this, {}};
        // Marks the starting node as visited, so a path leading back to it ends there and the
        // button's own screen is not offered by that node.
        walk.visited[node];
        for (QXModel* linked : linkedModelsOf(node))
            walk.visit(linked);
        // Put back only after the walk has added the choices.
        backTo->setValue(kept);
    }
    // Runs without links as well, so that an outdated world choice gets hidden.
    updateBackToWorldChoices();
}

void QXModelObjectButton::updateBackToWorldChoices()
{
    QXPAttributeEnum* backTo = backToAttribute();
    QXPAttributeEnum* world = backToWorldAttribute();
    const auto range = m_destinations.equal_range(backTo->value());
    // A single entry needs no question, as backToDestination resolves it alone. The world choice
    // also stays hidden while "Back To" itself is.
    if (!backTo->isVisible() || std::distance(range.first, range.second) < 2) {
        world->hide();
        return;
    }
    world->show();
    qxRefreshChoices(world, [&]() {
        for (auto it = range.first; it != range.second; ++it) {
            const std::string key = screenKeyOf(it->second);
            // Also guards the next line: a null world has an empty key, so its name is never read.
            if (!key.empty())
                world->addItem(it->second->name(), key);
        }
    });
}

void QXModelObjectButton::copyFrom(QXModel* other)
{
    QXModelObjectImage::copyFrom(other);
    // The map is no attribute, so it is copied separately. The exact class name is what permits
    // the static_cast; the nodes are shared by pointer, not duplicated.
    if (other && other != this && other->classNameRef() == "QXModelObjectButton")
        m_destinations = static_cast<QXModelObjectButton*>(other)->m_destinations;
}

void QXModelObjectButton::attributeChanged(QXPAttribute* attribute)
{
    QXModelObjectImage::attributeChanged(attribute);
    if (attribute == m_attrs[kAction]) {
        // Has to come before the update below, which reads whether "Back To" is visible.
        backToAttribute()->setVisible(function() == "kBackToButton");
        updateBackToWorldChoices();
    } else if (attribute == m_attrs[kBackTo]) {
        // The worlds on offer depend on the chosen screen key, so they are listed anew for each
        // choice.
        updateBackToWorldChoices();
    }
}
