// Level-section streaming and the creation queue of the gameplay scene.
#include "world/QXPScreenScene.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "base/DebugLog.h"
#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObject.h"
#include "runtime/QXPObjectFactory.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPObjectAsset.h"
#include "world/QXPSectionChildren.h"

// Streams level sections into the scene in small steps. A section is picked by distance and
// cooldown, queued with an offset along the game direction, and its children are then built a
// batch per call until the list is used up. Only then are its linkers resolved, since they look up
// finished nodes by tag. The remaining functions place single objects: one from a model at a
// reference node, a spawned one, or the characters of the init sections. Queue entries share a
// retained array of created nodes, which must be released exactly once, on finishing or on
// clearing.
USING_NS_CC;

namespace {

constexpr int kBatchSize = 20;
constexpr float kMetresPerPixel = 0.05f;

// The map is a function-local static, so it is constructed on first use and a registration made
// during static initialisation already finds it ready.
std::map<std::string, QXPSectionChildBuilder>& childBuilders()
{
    static std::map<std::string, QXPSectionChildBuilder> builders;
    return builders;
}

// Follows instances to the model they place, as the factory does.
QXModelObject* placedModel(QXModelObject* model)
{
    if (auto* instance = dynamic_cast<QXModelObjectInstance*>(model)) {
        return instance->resolvedReference();
    }
    return model;
}

bool isPlacedCharacter(QXModelObject* model)
{
    QXModelObject* placed = placedModel(model);
    return placed && placed->isClass("QXModelObjectAssetCharacter");
}

// The last node of the array whose tag is the model's id.
CCNode* nodeForModel(CCArray* nodes, QXModelObject* model)
{
    CCNode* found = nullptr;
    for (unsigned int i = 0; nodes && i < nodes->count(); ++i) {
        auto* node = static_cast<CCNode*>(nodes->objectAtIndex(i));
        if (node->getTag() == static_cast<int>(model->id())) {
            found = node;
        }
    }
    return found;
}

// A node counts as its own ancestor here, because the walk begins at the node itself.
bool isAncestorOf(CCNode* ancestor, CCNode* node)
{
    for (CCNode* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// Position, rotation and scales of `node` from a transform; false when it is not a number.
bool placeFromTransform(CCNode* node, const CCAffineTransform& t)
{
    if (std::isnan(t.tx)) {
        return false;
    }
    node->setPosition(ccp(t.tx, t.ty));
    node->setRotation(CC_RADIANS_TO_DEGREES(std::atan2(-t.b, t.a)));
    node->setScaleX(std::sqrt(t.a * t.a + t.b * t.b));
    node->setScaleY(std::sqrt(t.c * t.c + t.d * t.d));
    return true;
}

} // namespace

void qxRegisterSectionChildBuilder(const std::string& className, QXPSectionChildBuilder builder)
{
    if (builder) {
        childBuilders()[className] = std::move(builder);
    } else {
        childBuilders().erase(className);
    }
}

// The pointer refers into the map and stays valid while other classes are registered, but not
// after this class's own builder has been removed.
const QXPSectionChildBuilder* qxSectionChildBuilder(const std::string& className)
{
    auto it = childBuilders().find(className);
    return it == childBuilders().end() ? nullptr : &it->second;
}

std::vector<int> QXPScreenScene::sectionCandidates(float distance, bool useCooldown)
{
    // A stretch without length would be queued on every step; logged once per section.
    std::vector<int> out;
    for (unsigned int i = 0; m_levelSections && i < m_levelSections->count(); ++i) {
        auto* section = static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(i));
        if (section->isInitSection() || section->isMuted()) {
            continue;
        }
        // Written as a negated comparison so that a NaN width is refused along with zero and
        // negative ones.
        if (!(section->width() > 0.0f)) {
            if (m_widthWarned.insert(section).second) {
                debugLog("level section %u has no width: not streamed", section->id());
            }
            continue;
        }
        // The start is inclusive and the end exclusive, and a negative end means no end. With
        // start 100 and end 300, distance 100 is in range and 300 is not; with end -1 every
        // distance from 100 on is. A solo section skips this test, but not the ones above or the
        // cooldown.
        const bool inRange = section->startDistance() <= distance &&
                             (distance < section->endDistance() || section->endDistance() < 0.0f);
        if (!inRange && !section->isSolo()) {
            continue;
        }
        if (useCooldown && section->cooldownLeft() > 0) {
            continue;
        }
        out.push_back(static_cast<int>(i));
    }
    return out;
}

// Cooldown is a preference, not a ban: when every section in range is still cooling down, the
// second pass ignores it so that the level can go on. Null comes back only when nothing fits the
// distance at all.
QXModelLevelSection* QXPScreenScene::nextLevelSection(float distance)
{
    if (!m_levelSections || m_levelSections->count() == 0) {
        return nullptr;
    }
    std::vector<int> candidates = sectionCandidates(distance, true);
    if (candidates.empty()) {
        candidates = sectionCandidates(distance, false);
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const int index = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
    auto* section = static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(static_cast<unsigned int>(index)));
    // The chosen section starts its cooldown at once, so the next pick already prefers others. A
    // cooldown of 0 leaves it available straight away.
    section->setCooldownLeft(static_cast<int>(section->playCooldown()));
    return section;
}

void QXPScreenScene::tickSectionCooldowns()
{
    for (unsigned int i = 0; m_levelSections && i < m_levelSections->count(); ++i) {
        auto* section = static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(i));
        if (section->cooldownLeft() > 0) {
            section->setCooldownLeft(section->cooldownLeft() - 1);
        }
    }
}

// Only queues the section; its children are built by updateCreationQueue. The returned width lets
// the caller advance its distance: a section at 0 with width 800 puts the next one at 800. A null
// section returns 0 and so moves nothing.
float QXPScreenScene::addLevelSection(QXModelLevelSection* section, float distance)
{
    if (!section) {
        return 0.0f;
    }
    debugLog("add level section: %u", section->id());
    section->setPlacementDistance(distance);
    const CCPoint direction = m_values ? m_values->gameDirection() : ccp(1.0f, 0.0f);
    QXPSectionQueueEntry entry;
    entry.offset = ccp(direction.x * distance, direction.y * distance);
    entry.nextChild = 0;
    entry.section = section;
    entry.created = CCArray::create();
    // The entry is copied by value in and out of the queue and holds a raw pointer, so this one
    // retain stands for all copies. It is given back in finishSectionEntry or clearCreationQueue.
    entry.created->retain();
    m_creationQueue.push_back(entry);
    return section->width();
}

void QXPScreenScene::startCreationQueue()
{
    if (!m_levelSections || m_levelSections->count() == 0) {
        return;
    }
    auto* first = static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(0));
    // Must be set before anything is built: createObject drops characters from any section other
    // than the checkpoint's, so the first section's own would be lost.
    QXPScreenFlow::sharedScreenFlow()->setCheckpointSectionId(static_cast<int>(first->id()));
    m_nextSectionDistance += addLevelSection(first, m_nextSectionDistance);
    debugLog("[start] updaing object creation queue");
    // Runs until one entry is finished, which builds the first section completely within this call
    // instead of over several steps.
    while (!updateCreationQueue()) {
    }
}

// Handles at most one batch of the front entry and returns true when that entry is finished or the
// queue is empty. A section with 45 children takes three calls, starting at 0, 20 and 40; the
// third reaches index 45 and finishes. Hidden children use up places in the batch too.
bool QXPScreenScene::updateCreationQueue()
{
    if (m_creationQueue.empty()) {
        return true;
    }
    QXPSectionQueueEntry entry = m_creationQueue.front();
    CCArray* models = entry.section->children();
    const unsigned int sectionId = entry.section->id();
    for (int i = entry.nextChild; i < entry.nextChild + kBatchSize; ++i) {
        if (i >= static_cast<int>(models->count())) {
            // The queued copy goes first, because finishing releases the array and clears the
            // pointer only in the local copy.
            m_creationQueue.erase(m_creationQueue.begin());
            finishSectionEntry(entry);
            return true;
        }
        auto* child = static_cast<QXModelObject*>(models->objectAtIndex(static_cast<unsigned int>(i)));
        if (child->isHidden()) {
            continue;
        }
        // A registered builder takes precedence over the label and asset paths, and its class does
        // not fall through to them even when it returns null.
        if (const QXPSectionChildBuilder* build = qxSectionChildBuilder(child->className())) {
            if (CCNode* node = (*build)(this, child, entry.offset)) {
                entry.created->addObject(node);
            }
            continue;
        }
        if (child->isClass("QXModelObjectLabel")) {
            // A text object of the factory: no body, placed with the section's offset.
            if (QXPObject* text = QXPObjectFactory::createFromModel(child)) {
                text->setPosition(child->position(0.0f, 0) + entry.offset);
                text->setTag(static_cast<int>(child->id()));
                m_gameField->addChild(text, child->zDepth());
                text->setGameFieldNode(m_gameField);
                text->update(0.0f);
                entry.created->addObject(text);
            }
            continue;
        }
        if (QXPObject* object = createObject(child, sectionId, entry.offset.x, entry.offset.y, true)) {
            entry.created->addObject(object);
        }
    }
    // An unfinished entry moves to the back, so several queued sections are built in turns, a
    // batch each.
    m_creationQueue.erase(m_creationQueue.begin());
    entry.nextChild += kBatchSize;
    m_creationQueue.push_back(entry);
    return false;
}

void QXPScreenScene::finishSectionEntry(QXPSectionQueueEntry& entry)
{
    CCArray* linkers = entry.section->childLinkers();
    for (unsigned int i = 0; i < linkers->count(); ++i) {
        auto* linker = static_cast<QXModelLinker*>(linkers->objectAtIndex(i));
        if (linker->objectA() && linker->objectB()) {
            resolveLinker(linker, entry.created);
        }
    }
    CC_SAFE_RELEASE_NULL(entry.created);
}

// Turns one linker into a parent-child bond or a revolute joint, depending on what b is: texts,
// movers and spawners are hung under a, other pairs are joined by their bodies. Both models must
// be non-null, which finishSectionEntry checks.
void QXPScreenScene::resolveLinker(QXModelLinker* linker, CCArray* created)
{
    CCNode* a = nodeForModel(created, linker->objectA());
    CCNode* b = nodeForModel(created, linker->objectB());
    if (a && b) {
        if (a == b) {
            debugLog("linker %u joins an object to itself: skipped", linker->id());
            return;
        }
        auto* objectA = dynamic_cast<QXPObject*>(a);
        auto* objectB = dynamic_cast<QXPObject*>(b);
        auto* assetB = dynamic_cast<QXPObjectAsset*>(b);
        const bool text = objectB && objectB->typeFlags() == kObjectKindText;
        if (text || (assetB && assetB->isMover()) || (objectB && objectB->isSpawner())) {
            if (isAncestorOf(b, a)) {
                debugLog("linker %u would close a cycle: skipped", linker->id());
                return;
            }
            // This is b's transform as seen from a, taken while both are still in their old
            // places, so b does not jump when its parent changes.
            const CCAffineTransform relative =
                CCAffineTransformConcat(b->nodeToWorldTransform(), CCAffineTransformInvert(a->nodeToWorldTransform()));
            // Holds b while it has no parent, since removal drops the old parent's reference.
            // Removing without cleanup keeps its actions and scheduled callbacks.
            b->retain();
            b->removeFromParentAndCleanup(false);
            // The relative transform already contains b's position, rotation and scale; left in
            // place they would be applied twice.
            b->setPosition(CCPointZero);
            b->setRotation(0.0f);
            b->setScale(1.0f);
            a->addChild(b, b->getZOrder());
            b->setAdditionalTransform(relative);
            if (!text && assetB) {
                assetB->setFollowsNode(true);
            }
            b->release();
            return;
        }
        if (!objectA || !objectB || !m_world) {
            return;
        }
        // A revolute joint needs two bodies, so an asset that has none yet is asked to make one
        // here. If either is still without, no joint is made.
        for (QXPObject* object : {objectA, objectB}) {
            if (!object->body() && dynamic_cast<QXPObjectAsset*>(object)) {
                object->initPhysics(m_world, false);
            }
        }
        if (!objectA->body() || !objectB->body()) {
            return;
        }
        const CCPoint anchor = b->getPosition();
        b2RevoluteJointDef def;
        // The hinge sits at b's position, converted from pixels to metres: (200, 100) becomes (10,
        // 5).
        def.Initialize(objectA->body(), objectB->body(), b2Vec2(anchor.x * kMetresPerPixel, anchor.y * kMetresPerPixel));
        auto* joint = static_cast<b2RevoluteJoint*>(m_world->createJoint(def));
        if (!joint) {
            return;
        }
        joint->SetMaxMotorTorque(linker->torque());
        // A button-activated motor gets no speed here; the input controller receives the joint
        // together with its linker. With no button and speed 0 the motor stays off and the hinge
        // turns freely.
        if (linker->isButtonActivated()) {
            joint->EnableMotor(true);
            m_inputController->addMotor(joint, linker);
        } else if (linker->speed() != 0.0f) {
            joint->EnableMotor(true);
            // Box2D takes positive motor speed as counter-clockwise, so the sign is flipped: a
            // linker speed of 2 turns b clockwise against a.
            joint->SetMotorSpeed(-linker->speed());
        }
        debugLog("Created motor at: %f %f", anchor.x, anchor.y);
        return;
    }
    // Applies only when a is the missing side; if b is missing, a stays as it is.
    if (!a && b && linker->objectA()->isClass("QXModelObjectAssetPowerup")) {
        // Objects linked to a powerup left out by its chance go with it. The body goes now, not
        // when the pool lets the node go: Box2D takes its joints with it and the controller
        // drops their motor entries (its destruction listener).
        b->retain();
        if (auto* objectB = dynamic_cast<QXPObject*>(b)) {
            objectB->setState(kObjectStateRemoved);
            forgetObject(objectB);
            objectB->destroyBody();
        }
        b->removeFromParentAndCleanup(true);
        b->release();
    }
}

// Builds a model's object, shifts it by the section offset and puts it on the game field with the
// model id as tag, which resolveLinker searches for. Null means nothing was added to the field.
QXPObject* QXPScreenScene::createObject(QXModelObject* model, unsigned int sectionId, float offsetX, float offsetY,
                                        bool characterCheck)
{
    if (!model || !m_gameField) {
        return nullptr;
    }
    const int checkpointSection = QXPScreenFlow::sharedScreenFlow()->checkpointSectionId();
    const bool foreignSection = static_cast<int>(sectionId) != checkpointSection;
    // Tested before building: a character built and dropped would already count as one.
    if (characterCheck && foreignSection && isPlacedCharacter(model)) {
        return nullptr;
    }
    QXPObject* object = QXPObjectAsset::createFromModel(model);
    if (!object) {
        return nullptr;
    }
    // Catches an object that turns out to be a character although the model's class did not show
    // it.
    if (characterCheck && foreignSection && object->typeFlags() == kObjectKindCharacter) {
        object->setState(kObjectStateRemoved);
        return nullptr;
    }
    object->setSpawner(model->isSpawner());
    if (auto* asset = dynamic_cast<QXPObjectAsset*>(object)) {
        asset->setSourceSection(sectionId);
    }
    object->setPosition(object->getPosition() + ccp(offsetX, offsetY));
    object->setTag(static_cast<int>(model->id()));
    m_gameField->addChild(object, model->zDepth());
    object->setGameFieldNode(m_gameField);
    object->initPhysics(m_world, true);
    object->update(0.0f);
    if (object->typeFlags() == kObjectKindMirror) {
        if (auto* mirror = dynamic_cast<QXPSceneMirror*>(object)) {
            addMirror(mirror);
        }
    }
    return object;
}

// Combines the object's own rotation and scale with the reference's transform within its parent,
// so the result fits when that parent shares the game field's coordinates. Unlike createObject it
// sets neither tag nor source section.
QXPObject* QXPScreenScene::createObjectAt(QXModelObject* model, CCNode* reference)
{
    QXPObject* object = model ? QXPObjectAsset::createFromModel(model) : nullptr;
    if (!object || !m_gameField) {
        return nullptr;
    }
    object->setPosition(CCPointZero);
    m_gameField->addChild(object, model->zDepth());
    if (reference) {
        // atan2 keeps turns beyond 90 degrees (the scales are positive).
        placeFromTransform(object, CCAffineTransformConcat(object->nodeToParentTransform(), reference->nodeToParentTransform()));
    }
    object->setGameFieldNode(m_gameField);
    object->initPhysics(m_world, true);
    object->update(0.0f);
    return object;
}

void QXPScreenScene::addSpawnedObject(QXPObject* object, CCNode* reference)
{
    if (!object || !m_gameField) {
        return;
    }
    if (reference) {
        // Goes through world space, so the reference may be nested at any depth. If the transform
        // is not a number, the object is not added.
        const CCAffineTransform t =
            CCAffineTransformConcat(reference->nodeToWorldTransform(), m_gameField->worldToNodeTransform());
        if (!placeFromTransform(object, t)) {
            return;
        }
        CCNode* parent = reference->getParent();
        // Under a nested reference the parent's order is added, so an object with z 2 beside a
        // parent with z 5 lands at 7.
        const int z = (!parent || parent == m_gameField) ? object->getZOrder() : object->getZOrder() + parent->getZOrder();
        m_gameField->addChild(object, z);
    } else {
        m_gameField->addChild(object, 1000);
    }
    object->setGameFieldNode(m_gameField);
    object->initPhysics(m_world, true);
}

// Does nothing once the input controller knows a character, so repeated calls do not double them.
// Characters come from the init sections that share the given section's screen.
void QXPScreenScene::createCharacters(unsigned int sectionId)
{
    if (!m_inputController || !m_inputController->getCharacters().empty()) {
        return;
    }
    QXModelController* controller = QXModelController::sharedInstance();
    auto* section = dynamic_cast<QXModelLevelSection*>(controller->modelById(sectionId));
    if (!section) {
        return;
    }
    for (QXModel* model : controller->modelsOfClass("QXModelLevelSection")) {
        auto* start = static_cast<QXModelLevelSection*>(model);
        if (!start->isInitSection() || start->parentScreenId() != section->parentScreenId()) {
            continue;
        }
        CCArray* children = start->children();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<QXModelObject*>(children->objectAtIndex(i));
            if (child->isClass("QXModelObjectAssetCharacter") && !child->isHidden()) {
                // The character check is off because an init section's id need not be the
                // checkpoint's, and createObject would then refuse the character.
                createObject(child, start->id(), 0.0f, 0.0f, false);
            }
        }
    }
}

// Drops unfinished sections without resolving their linkers; nodes already on the game field stay
// there. The swap empties the member queue before any release can run other code.
void QXPScreenScene::clearCreationQueue()
{
    std::vector<QXPSectionQueueEntry> entries;
    entries.swap(m_creationQueue);
    for (QXPSectionQueueEntry& entry : entries) {
        CC_SAFE_RELEASE_NULL(entry.created);
    }
}
