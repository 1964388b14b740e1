// Level restarts, checkpoints, lives, game over and the teleport queue of the gameplay scene.
#include "world/QXPScreenScene.h"

#include "base/DebugLog.h"
#include "cocos2d.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelScreen.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObject.h"
#include "world/QXPGameFieldCamera.h"

USING_NS_CC;

void QXPScreenScene::restartLevel()
{
    m_inputController->reset();
    m_gameField->refreshBounds();
    m_gameField->setPosition(CCPointZero);
    m_gameField->setFollowFactor(1.0f);
    m_slowdown = 0.0f;
    m_gameOverDelay = m_settings ? m_settings->selectedCharacterGameOverDelay() : 0.0f;
    flash(0.0f);
    shake(0.0f);
    clearCreationQueue();
    clearTeleportQueue();
    // Each object is held while it reaches state 5 and leaves.
    std::vector<CCNode*> leaving;
    CCArray* children = m_gameField->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        auto* object = dynamic_cast<QXPObject*>(child);
        if (object && object->typeFlags() == kObjectKindBackground) {
            object->reset();
            continue;
        }
        child->retain();
        leaving.push_back(child);
    }
    for (CCNode* child : leaving) {
        if (auto* object = dynamic_cast<QXPObject*>(child)) {
            object->setState(kObjectStateRemoved);
            forgetObject(object);
        }
        child->removeFromParentAndCleanup(true);
        child->release();
    }
    m_inputController->clearMotors();
    m_inputController->clearSpawners();
    tickSectionCooldowns();
    m_paused = false;
    m_gameOver = false;
    m_travelledDistance = 1400.0f;
    m_nextSectionDistance = 0.0f;
    startCreationQueue();
    m_values->setGameSpeed(m_values->gameSpeedMin());
    m_magnetActive = false;
    update(0.0f);
    while (!updateCreationQueue()) {
    }
    if (auto* screenModel = dynamic_cast<QXModelScreenScene*>(model())) {
        m_gameField->setFollowFactor(screenModel->cameraSmooth());
    }
}

void QXPScreenScene::restartGame(bool resetUiFlag)
{
    m_gameOver = false;
    restartLevel();
    updateAds();
    if (resetUiFlag) {
        resetUi();
    }
}

void QXPScreenScene::onRestartButton(CCObject* sender)
{
    (void)sender;
    restartLevel();
}

void QXPScreenScene::setGameOver(bool gameOver)
{
    if (gameOver && m_gameOver) {
        return;
    }
    if (!gameOver) {
        m_gameOver = false;
        restartLevel();
        updateAds();
        return;
    }
    m_gameOver = true;
    setAnimationsPaused(m_gameField, true);
}

void QXPScreenScene::updateLives(float dt)
{
    m_slowdown = 0.1f;
    m_gameOverDelay -= dt;
    if (m_gameOverDelay < 0.0f && !m_gameOver) {
        setGameOver(true);
    }
}

void QXPScreenScene::setCheckpoint(const CCPoint& point, unsigned int sectionId)
{
    (void)point;
    (void)sectionId;
}

void QXPScreenScene::activateCheckpoint() {}

void QXPScreenScene::queueTeleport(QXPObject* object, QXPObjectAssetTeleport* destination)
{
    if (!object) {
        return;
    }
    object->retain();
    QXPTeleportRequest request;
    request.object = object;
    request.destination = destination;
    if (b2Body* body = object->body()) {
        request.linearDamping = body->GetLinearDamping();
        request.velocityX = body->GetLinearVelocity().x;
        request.velocityY = body->GetLinearVelocity().y;
    }
    m_teleportQueue.push_back(request);
}

void QXPScreenScene::updateTeleportQueue()
{
    clearTeleportQueue();
}

void QXPScreenScene::clearTeleportQueue()
{
    std::vector<QXPTeleportRequest> requests;
    requests.swap(m_teleportQueue);
    for (QXPTeleportRequest& request : requests) {
        CC_SAFE_RELEASE_NULL(request.object);
    }
}
