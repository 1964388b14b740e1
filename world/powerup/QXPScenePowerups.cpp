/*
 * Connects powerup code to the gameplay scene and works on the powerups and enemies below a
 * game-field node. The host methods forward to the scene and fall back to null, false or nothing
 * when none is set. The sweeps over the node tree walk held copies of the child lists, since a
 * state change may take nodes out of them. Starting a powerup goes from asset to placed model to
 * node, then into the field, onto the first character, and finally through state, physics and a
 * first update.
 */
#include "world/powerup/QXPPowerupScene.h"

#include <vector>

#include "host/platform/QXPlatformServices.h"
#include "host/store/QXPScoreRecord.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputController.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPScreenScene.h"
#include "world/powerup/QXPObjectAssetPowerup.h"

using namespace cocos2d;

namespace {

// The children of a node, held for a walk during which some may leave it.
std::vector<CCNode*> heldChildren(CCNode* node)
{
    // Each child gets one extra reference here, so the list must go to `releaseAll` exactly once
    // or the nodes leak. A null node, or one without children, gives an empty list.
    std::vector<CCNode*> out;
    if (CCArray* children = node ? node->getChildren() : nullptr) {
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            child->retain();
            out.push_back(child);
        }
    }
    return out;
}

void releaseAll(std::vector<CCNode*>& nodes)
{
    // A child that left its parent during the walk may be destroyed by this release, so the
    // pointers in the list must not be used afterwards.
    for (CCNode* n : nodes) {
        n->release();
    }
}

} // namespace

bool QXPScreenScenePowerupHost::isRunningScene()
{
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    return m_scene && flow && flow->currentScreenScene() == static_cast<QXPGameplayScene*>(m_scene);
}

CCNode* QXPScreenScenePowerupHost::powerupField()
{
    // Null without a scene, which `qxActivatePowerup` takes as a reason to do nothing.
    return m_scene ? m_scene->gameFieldNode() : nullptr;
}

QXPhysicsWorld* QXPScreenScenePowerupHost::powerupWorld()
{
    return m_scene ? m_scene->physicsWorld() : nullptr;
}

QXPInputController* QXPScreenScenePowerupHost::powerupInput()
{
    return m_scene ? m_scene->inputController() : nullptr;
}

void QXPScreenScenePowerupHost::flash(float duration)
{
    if (m_scene) {
        m_scene->flash(duration);
    }
}

void QXPScreenScenePowerupHost::shake(float duration)
{
    if (m_scene) {
        m_scene->shake(duration);
    }
}

void QXPScreenScenePowerupHost::setMagnetActive(bool active)
{
    if (m_scene) {
        m_scene->setMagnetActive(active);
    }
}

void QXPScreenScenePowerupHost::setCheckpoint(const CCPoint& point, unsigned int sectionId)
{
    if (m_scene) {
        m_scene->setCheckpoint(point, sectionId);
    }
}

void QXPScreenScenePowerupHost::requestCheckpointRestart()
{
    if (m_scene) {
        m_scene->requestCheckpointRestart();
    }
}

void QXPScreenScenePowerupHost::activateCheckpoint()
{
    if (m_scene) {
        m_scene->activateCheckpoint();
    }
}

void QXPScreenScenePowerupHost::endGame()
{
    if (!m_scene) {
        return;
    }
    // The score record is taken before the navigator switches, while this scene has not yet been
    // replaced.
    QXPlatformServices* services = QXPlatformServices::sharedInstance();
    if (services && services->isSignedIn()) {
        services->reportScore(currentSceneScoreRecord());
    }
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    // The node is read after a successful switch, so it is the new one that is presented. If the
    // switch fails, the scene stays as it is.
    if (flow && flow->switchTo("End", true, false)) {
        m_scene->presentScene(flow->currentNode());
    }
}

QXPObjectAssetPowerup* qxActivePowerupOfKind(CCNode* field, const std::string& kind, QXPObjectAssetPowerup* excluded)
{
    CCArray* children = field ? field->getChildren() : nullptr;
    if (!children) {
        return nullptr;
    }
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* p = dynamic_cast<QXPObjectAssetPowerup*>(static_cast<CCObject*>(children->objectAtIndex(i)));
        // The flags are compared whole, not masked: a powerup with a further bit set does not
        // match. Deeper descendants are not searched, unlike in the two sweeps below.
        if (p && p != excluded && p->typeFlags() == kObjectKindPowerup && p->state() == kObjectStateActive &&
            p->powerupType() == kind) {
            return p;
        }
    }
    return nullptr;
}

void qxKillAllEnemies(CCNode* node)
{
    std::vector<CCNode*> children = heldChildren(node);
    for (CCNode* child : children) {
        auto* asset = dynamic_cast<QXPObjectAsset*>(child);
        // The tests decide about this node alone. The descent below does not depend on them, so an
        // enemy under a hidden or unmatched parent is still reached.
        if (asset && (asset->typeFlags() & kObjectKindUnit) && asset->collisionRole() == kDestroyCollision &&
            asset->isActivated() && asset->isVisible() && asset->unitObjectType() == 2) {
            asset->setState(kObjectStateDefeated);
        }
        // The child may have left its parent through the state change just above; the held
        // reference keeps it valid here.
        if (child->getChildrenCount() > 0) {
            qxKillAllEnemies(child);
        }
    }
    releaseAll(children);
}

void qxEndAllPowerups(CCNode* node)
{
    std::vector<CCNode*> children = heldChildren(node);
    for (CCNode* child : children) {
        // Neither kind nor current state is tested, so powerups that are not yet active get the
        // state too.
        if (auto* p = dynamic_cast<QXPObjectAssetPowerup*>(child)) {
            p->setState(kObjectStateDefeated);
        }
        if (child->getChildrenCount() > 0) {
            qxEndAllPowerups(child);
        }
    }
    releaseAll(children);
}

void qxActivatePowerup(QXPPowerupScene* scene, QXModel* powerupAsset, bool inFront)
{
    // The cast gives null for a null model as well as for another model type, so one test covers
    // both.
    auto* asset = dynamic_cast<QXModelAssetPowerup*>(powerupAsset);
    CCNode* field = scene ? scene->powerupField() : nullptr;
    if (!asset || !field) {
        return;
    }
    // A powerup started this way has no placed model yet, so one is made around the asset. Nothing
    // here deletes it; it is passed on through `adoptModel`.
    auto* placed = new QXModelObjectAssetPowerup();
    placed->setAsset(asset);
    QXPObjectAssetPowerup* powerup = QXPObjectAssetPowerup::create(placed);
    powerup->adoptModel(placed);
    QXPInputController* input = scene->powerupInput();
    powerup->setPosition(input ? input->getCharactersCenter() : CCPointZero);
    const int z = input ? input->charactersZOrder() : 0;
    // With the characters at z order 5 the powerup gets 6 in front or 4 behind; without an input
    // controller, 1 or -1.
    field->addChild(powerup, inFront ? z + 1 : z - 1);
    powerup->setGameFieldNode(field);
    if (input && !input->getCharacters().empty()) {
        if (auto* first = dynamic_cast<QXPObject*>(input->getCharacters().front()->characterNode())) {
            // The contact is made by hand, so there is no physics contact to pass. It comes before
            // the active state, so the powerup has met its character when it starts.
            powerup->beginContact(first, nullptr, true);
        }
    }
    powerup->setState(kObjectStateActive);
    powerup->initPhysics(scene->powerupWorld(), true);
    // A zero time step runs the first update within this call without advancing time.
    powerup->update(0.0f);
}

void qxActivatePowerup(QXPScreenScene* scene, QXModel* powerupAsset, bool inFront)
{
    // The host lives on the stack. That is enough because the call uses it to look up the field,
    // input and world and does not hand it to the powerup.
    QXPScreenScenePowerupHost host(scene);
    qxActivatePowerup(&host, powerupAsset, inFront);
}
