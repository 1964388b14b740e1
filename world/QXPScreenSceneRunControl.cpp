// Level restarts, checkpoints, lives, game over and the teleport queue of the gameplay scene.
#include "world/QXPScreenScene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/DebugLog.h"
#include "cocos2d.h"
#include "host/platform/QXPlatformServices.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObject.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"
#include "screens/QXPSwitchStates.h"
#include "world/QXPGameFieldCamera.h"
#include "world/QXPObjectAsset.h"
#include "world/QXPTeleportDestination.h"
#include "world/background/QXPObjectBackgroundLayer.h"

// Takes the gameplay scene from one run to the next: it spends a life or ends the game once the
// characters are gone, and rebuilds the level from its start or from a stored checkpoint.
// updateLives counts down to setGameOver, which either asks for a checkpoint restart or ends the
// game, while the restart entry points reset records and lives before restartLevel rebuilds the
// field. setCheckpoint writes the point, camera position and section that restartLevel reads back.
// Teleports pass through a queue that keeps each departing object and its motion until a
// replacement is created.
USING_NS_CC;

namespace {

// Turns a teleport asset into its scene node. Until qxSetTeleportNodeOf installs a function here,
// qxTeleportNode returns null, and updateTeleportQueue then drops its requests without creating an
// arrival.
QXPTeleportNodeOf g_teleportNodeOf = nullptr;

// Zeroes the current value and, when one exists, its saved copy; a missing saved copy is not
// created.
template <typename T>
void zeroWithSaved(QXPScoreValue<T>& value)
{
    value.current = 0;
    if (value.saved) {
        value.saved->current = 0;
    }
}

// Takes one scene's share out of a total without going below zero: 500 less 120 leaves 380, while
// 50 less 120 leaves 0.
template <typename T>
void subtractRun(QXPScoreValue<T>& all, const QXPScoreValue<T>& scene)
{
    all.current = std::max<T>(0, all.current - scene.current);
}

// A zero checkpoint point is the mark for "no checkpoint": restartLevel restores only when the
// point's length is above zero. A null record is ignored.
void clearCheckpoint(QXPCheckpointRecord* record)
{
    if (!record) {
        return;
    }
    record->checkpointPoint = CCPointZero;
    record->cameraPoint = CCPointZero;
    record->levelValue = 0.0f;
    record->sectionId = -1;
}

void saveStore()
{
    if (QXPSettingsController* store = QXPSettingsController::sharedInstance()) {
        store->save();
    }
}

void endAllPowerups(CCNode* node)
{
    CCArray* children = node->getChildren();
    // Children are copied and retained before any state changes, so the walk does not depend on
    // the live child array and a child that leaves its parent stays valid until its release below.
    std::vector<CCNode*> held;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        child->retain();
        held.push_back(child);
    }
    for (CCNode* child : held) {
        endAllPowerups(child);
        auto* object = dynamic_cast<QXPObject*>(child);
        if (object && object->typeFlags() == kObjectKindPowerup) {
            object->setState(kObjectStateDefeated);
        }
        child->release();
    }
}

// Both the cast and the class name must match before the powerup type is read. A null model gives
// false.
bool isCheckpointPowerup(QXModelObject* model)
{
    auto* powerup = dynamic_cast<QXModelObjectAssetPowerup*>(model);
    return powerup && powerup->isClass("QXModelObjectAssetPowerup") && powerup->powerupType() == "kPowerupCheckpoint";
}

} // namespace

void qxSetTeleportNodeOf(QXPTeleportNodeOf convert)
{
    g_teleportNodeOf = convert;
}

CCNode* qxTeleportNode(QXPObjectAssetTeleport* teleport)
{
    return (teleport && g_teleportNodeOf) ? g_teleportNodeOf(teleport) : nullptr;
}

// The result can be the same record a caller holds as `all`, so callers compare the two before
// restoring, saving or subtracting both.
QXPScoreRecord* QXPScreenScene::sceneScoreRecord()
{
    return scoreRecordForKey(model() ? model()->key() : std::string());
}

QXPCheckpointRecord* QXPScreenScene::sceneCheckpointRecord()
{
    return checkpointRecordForKey(model() ? model()->key() : std::string());
}

void QXPScreenScene::refillSpentLives()
{
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClass("QXModelComponentHealth")) {
        auto* health = dynamic_cast<QXModelComponentHealth*>(model);
        // Models that still have lives keep their count, unlike resetAllCurrentLives, which
        // restartGame and onRestartButton use.
        if (health && health->currentLives() <= 0) {
            health->resetCurrentLives();
        }
    }
}

// Rebuilds the level in a fixed order: empty the field, place sections, apply the checkpoint,
// restore the records, run one update, then create the characters. It leaves the checkpoint record
// and the lives alone, so a caller that wants a new game must clear them first; otherwise the run
// resumes at the stored checkpoint.
void QXPScreenScene::restartLevel()
{
    QXModelScreen* screen = model();
    if (screen && screen->music()) {
        screen->music()->playMusic(screen->loopMusic());
    }
    QXPScoreRecord* own = sceneScoreRecord();
    own->coins.current = 0;
    if (!own->coins.saved) {
        // The saved copy is created if missing and zeroed as well, so the restoreValues call
        // further down finds no earlier coin count in it.
        own->coins.saved = std::make_unique<QXPScoreValue<int>>();
    }
    own->coins.saved->current = 0;

    m_inputController->reset();
    m_gameField->refreshBounds();
    m_gameField->setPosition(CCPointZero);
    // The factor stays at 1 during the rebuild; the screen's own camera smoothing is put back only
    // at the end of this method.
    m_gameField->setFollowFactor(1.0f);
    m_slowdown = 0.0f;
    m_gameOverDelay = m_settings ? m_settings->selectedCharacterGameOverDelay() : 0.0f;
    flash(0.0f);
    shake(0.0f);
    // The old run's half-built sections and pending teleports go with its objects.
    clearCreationQueue();
    clearTeleportQueue();
    // Each object is held while it reaches state 5 and leaves.
    std::vector<CCNode*> leaving;
    CCArray* children = m_gameField->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        auto* object = dynamic_cast<QXPObject*>(child);
        // Background objects are reset and stay in the field. Everything else is collected first
        // and removed in a second pass, because removal changes the child array being walked here.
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

    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    const int resumeSection = flow->checkpointSectionId();
    std::set<unsigned int> queued;
    if (resumeSection != 0) {
        for (unsigned int i = 0; m_levelSections && i < m_levelSections->count(); ++i) {
            auto* section = static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(i));
            if (static_cast<int>(section->id()) != resumeSection) {
                continue;
            }
            // Each placed section moves the next free distance on by the amount addLevelSection
            // returns, and its id is noted so that the checkpoint step does not build it again.
            m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
            queued.insert(section->id());
            // The queue creates its objects in batches, so it is run until it reports that it is
            // done; later steps need the section's objects to exist.
            do {
                debugLog("[destinetion] updaing object creation queue");
            } while (!updateCreationQueue());
        }
    }
    if (queued.empty()) {
        startCreationQueue();
        if (m_levelSections && m_levelSections->count() > 0) {
            // The first section counts as placed from here on, which keeps the checkpoint step
            // from adding it a second time.
            queued.insert(static_cast<QXModelLevelSection*>(m_levelSections->objectAtIndex(0))->id());
        }
    }

    QXPCheckpointRecord* checkpoint = sceneCheckpointRecord();
    if (checkpoint && ccpLength(checkpoint->checkpointPoint) > 0.0f) {
        // Kept so the distance can go back to where the sections above ended if the checkpoint's
        // own section is not added below.
        const float saved = m_nextSectionDistance;
        const float level = checkpoint->levelValue;
        m_nextSectionDistance = level;
        QXModelLevelSection* before = nextLevelSection(level - 100.0f);
        if (before && !before->isInitSection()) {
            // The section before the checkpoint is laid so that it ends where the checkpoint
            // section begins. With level 3000 and a width of 800 it is placed at 2200, and the
            // checkpoint's section follows at 3000.
            addLevelSection(before, level - before->width());
            queued.insert(before->id());
        }
        do {
            debugLog("updaing object creation queue");
        } while (!updateCreationQueue());
        // This `own` is a level section and hides the score record of the same name, which is in
        // use again after this block. An id of -1, as clearCheckpoint writes it, gives null here.
        auto* own = checkpoint->sectionId > 0 ? dynamic_cast<QXModelLevelSection*>(QXModelController::sharedInstance()->modelById(
                                                   static_cast<unsigned int>(checkpoint->sectionId)))
                                              : nullptr;
        // A section the resume step placed already is not built a second time.
        if (own && !own->isInitSection() && !queued.count(own->id())) {
            m_nextSectionDistance += addLevelSection(own, m_nextSectionDistance);
        } else {
            m_nextSectionDistance = saved;
        }
        do {
            debugLog("updaing object creation queue");
        } while (!updateCreationQueue());
        m_inputController->placeCharacters(checkpoint->checkpointPoint);
        const CCPoint camera = checkpoint->cameraPoint;
        debugLog("Restore Camera Positon: %f %f", camera.x, camera.y);
        m_gameField->setPosition(camera);
        // Adds the length of the camera offset to the starting figure: a camera at (-3000, 0)
        // turns 1400 into 4400.
        m_travelledDistance += ccpLength(camera);
        for (unsigned int i = 0; m_backgroundLayers && i < m_backgroundLayers->count(); ++i) {
            auto* layer = static_cast<CCNode*>(m_backgroundLayers->objectAtIndex(i));
            // The layers sit inside the game field, so they are moved against its shift. With the
            // camera at (-3000, 0), a layer at (0, 0) goes to (3000, 0) and keeps its place
            // relative to the screen.
            layer->setPosition(layer->getPosition() - camera);
        }
        m_gameField->setFocusPoint(m_inputController->getCharactersCenter());
    }

    own->restoreValues();
    QXPScoreRecord* all = scoreRecordForKey("");
    if (all != own) {
        all->restoreValues();
    }
    for (const auto& item : objects()) {
        if (item.second.model) {
            item.second.model->setCurrentTime(0.0f);
        }
    }
    m_values->setGameSpeed(m_values->gameSpeedMin());
    m_magnetActive = false;
    refillPowerups();
    update(0.0f);
    do {
        debugLog("updaing object creation queue");
    } while (!updateCreationQueue());
    // The start step has named the first section by now, so a fresh start finds its characters.
    createCharacters(static_cast<unsigned int>(flow->checkpointSectionId()));
    if (auto* screenModel = dynamic_cast<QXModelScreenScene*>(model())) {
        m_gameField->setFollowFactor(screenModel->cameraSmooth());
    }
    saveStore();
}

void QXPScreenScene::refillPowerups()
{
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    if (!store) {
        return;
    }
    QXModelController* controller = QXModelController::sharedInstance();
    for (QXModel* model : controller->modelsOfClass("QXModelObjectButtonPowerup")) {
        auto* button = dynamic_cast<QXModelObjectButtonPowerup*>(model);
        if (!button || !button->refillAtStart()) {
            continue;
        }
        // The button's function text holds the powerup's id. Text that is not a number becomes 0
        // and is skipped.
        const int id = std::atoi(button->function().c_str());
        QXModel* powerup = id > 0 ? controller->modelById(static_cast<unsigned int>(id)) : nullptr;
        // Only tops up: with a maximum of 3, a stock of 1 becomes 3, while a stock of 5 is left as
        // it is.
        if (powerup && store->inventoryCount(powerup) < button->maxRefill()) {
            store->setInventoryCount(powerup, button->maxRefill());
        }
    }
}

// Starts a new game and takes this scene's run out of the totals. The records are reset even when
// the scene is not running; the level is rebuilt only when it is.
void QXPScreenScene::restartGame(bool resetUiFlag)
{
    clearCheckpoint(sceneCheckpointRecord());
    QXPSwitchStates::clear();
    QXPScoreRecord* all = scoreRecordForKey("");
    QXPScoreRecord* own = sceneScoreRecord();
    all->restoreValues();
    if (own != all) {
        own->restoreValues();
        // Must come before the scene's values are zeroed, or there would be nothing left to
        // subtract. A total of 900 with 250 from this scene becomes 650.
        subtractRun(all->distance, own->distance);
        subtractRun(all->points, own->points);
        subtractRun(all->coins, own->coins);
    }
    zeroWithSaved(own->distance);
    zeroWithSaved(own->points);
    zeroWithSaved(own->coins);
    all->saveValues();
    // A new game: lives back to their "Lives".
    QXModelComponentHealth::resetAllCurrentLives();
    if (isRunning()) {
        m_gameOver = false;
        restartLevel();
        updateAds();
        if (resetUiFlag) {
            resetUi();
        }
    }
    saveStore();
}

// Unlike restartGame, this goes back to the saved totals instead of subtracting the scene's run,
// and it rebuilds without checking that the scene is running. The store is saved at the end of
// restartLevel.
void QXPScreenScene::onRestartButton(CCObject* sender)
{
    (void)sender;
    QXPSwitchStates::clear();
    clearCheckpoint(sceneCheckpointRecord());
    QXPScoreRecord* all = scoreRecordForKey("");
    QXPScoreRecord* own = sceneScoreRecord();
    zeroWithSaved(own->distance);
    zeroWithSaved(own->points);
    zeroWithSaved(own->coins);
    if (own != all) {
        all->restoreValues();
    }
    QXModelComponentHealth::resetAllCurrentLives();
    restartLevel();
}

// Returns true when the game is over. Going from 3 lives to 2 requests a checkpoint restart and
// returns false; going from 1 to 0 returns true, as do a count already at 0 and a missing health
// component.
bool QXPScreenScene::spendLife()
{
    QXModelComponentHealth* health = m_inputController->getFirstCharacterHealth();
    if (!health) {
        return true;
    }
    int lives = health->currentLives();
    if (lives > 0) {
        lives -= 1;
        health->setCurrentLives(lives);
        if (lives > 0) {
            m_restartPending = true;
            return false;
        }
        return true;
    }
    health->setCurrentLives(0);
    return true;
}

void QXPScreenScene::endGame()
{
    // Set first, so a further setGameOver(true) returns early and does not spend a life or report
    // the score again.
    m_gameOver = true;
    setAnimationsPaused(m_gameField, true);
    QXPlatformServices* platform = QXPlatformServices::sharedInstance();
    if (platform && platform->isSignedIn()) {
        platform->reportScore(sceneScoreRecord());
    }
    endAllPowerups(m_gameField);
    saveStore();
    QXPSwitchStates::clear();
    if (m_overlay) {
        m_overlay->setButtonsEnabled(false);
    }
}

// Passing true does not necessarily end the game: it costs a life, and the end comes only when
// none is left. Passing false rebuilds the level but, unlike restartGame, keeps the checkpoint,
// the lives and the score records' run.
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
    if (spendLife()) {
        endGame();
    }
}

void QXPScreenScene::updateLives(float dt)
{
    m_slowdown = 0.1f;
    if (m_overlay) {
        m_overlay->setButtonsEnabled(false);
        const std::string observer = m_overlay->gameOverObserverName();
        if (!observer.empty()) {
            QXModelScreen* next = QXPScreenFlow::sharedScreenFlow()->screenModelOfNode(observer, false);
            // The music stops early only if the screen that follows the game over has music of its
            // own.
            if (next && next->music()) {
                m_overlay->stopBackgroundMusic();
            }
        }
    }
    m_gameOverDelay -= dt;
    // The delay loaded by restartLevel runs down by dt per call, so 0.5 s lasts about 30 calls at
    // 1/60 s. The two flags keep later calls from spending another life while the game over or the
    // restart is already under way.
    if (m_gameOverDelay < 0.0f && !m_gameOver && !m_restartPending) {
        setGameOver(true);
    }
}

void QXPScreenScene::setCheckpoint(const CCPoint& point, unsigned int sectionId)
{
    QXPCheckpointRecord* record = sceneCheckpointRecord();
    // If the id names no level section, the record keeps its previous levelValue.
    if (auto* section = dynamic_cast<QXModelLevelSection*>(QXModelController::sharedInstance()->modelById(sectionId))) {
        record->levelValue = section->placementDistance();
    }
    record->checkpointPoint = point;
    record->sectionId = static_cast<int>(sectionId);
    const CCPoint start = QXPInputController::startCharactersCenter();
    const CCPoint direction = m_values ? m_values->gameDirection() : ccp(1.0f, 0.0f);
    // Only the movement along the game direction counts; the sideways part is dropped. With start
    // (200, 300), point (1200, 500) and direction (1, 0), along is 1000 and the camera point
    // becomes (-1000, 0), negative because the field moves against the direction of travel.
    const float along = ccpDot(point - start, direction);
    record->cameraPoint = ccp(-direction.x * along, -direction.y * along);
    QXPScoreRecord* own = sceneScoreRecord();
    QXPScoreRecord* all = scoreRecordForKey("");
    // Saving both records here gives the restoreValues calls in restartLevel the scores as they
    // stood at this checkpoint.
    own->saveValues();
    if (all != own) {
        all->saveValues();
    }
    saveStore();
}

// Activates the nearest idle checkpoint powerup already in the field. If there is none, it
// searches the sections still to come and creates just that one powerup at its future place.
void QXPScreenScene::activateCheckpoint()
{
    QXPObjectAsset* nearest = nullptr;
    float nearestDistance = 0.0f;
    CCArray* children = m_gameField->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* object = dynamic_cast<QXPObjectAsset*>(static_cast<CCNode*>(children->objectAtIndex(i)));
        // A powerup whose effect runs is active (state 1) or finishing.
        if (!object || object->typeFlags() != kObjectKindPowerup || object->state() != kObjectStateIdle ||
            !isCheckpointPowerup(object->model())) {
            continue;
        }
        const float d = object->distanceAlongScroll();
        // Only distances strictly between 0 and 10000 qualify; on a tie the object found first is
        // kept.
        if (d > 0.0f && d < 10000.0f && (!nearest || d < nearestDistance)) {
            nearest = object;
            nearestDistance = d;
        }
    }
    if (nearest) {
        nearest->setState(kObjectStateActive);
        debugLog("Checkpoint powerup activated for object that already created with distance: %f", nearestDistance);
        return;
    }
    // Counts how often each section comes up. Sections can repeat, so the search gives up at the
    // eleventh meeting of the same one instead of running on to the distance limit.
    std::map<QXModelLevelSection*, int> met;
    float d = m_nextSectionDistance;
    while (d <= 1000000.0f) {
        QXModelLevelSection* section = nextLevelSection(d);
        if (!section) {
            d += 100.0f;
            continue;
        }
        CCArray* models = section->children();
        for (unsigned int i = 0; i < models->count(); ++i) {
            auto* child = static_cast<QXModelObject*>(models->objectAtIndex(i));
            if (!isCheckpointPowerup(child)) {
                continue;
            }
            const CCPoint direction = m_values ? m_values->gameDirection() : ccp(1.0f, 0.0f);
            QXPObject* object = createObject(child, section->id(), direction.x * d, direction.y * d, true);
            if (object) {
                // Stored before the activation, so a setCheckpoint for this section reads the
                // distance used here. With d at 2600 and direction (1, 0), the powerup is offset
                // by (2600, 0) and levelValue becomes 2600.
                section->setPlacementDistance(d);
                object->setState(kObjectStateActive);
                debugLog("Checkpoint powerup activated for object that was not creatied at distance %f", d);
                return;
            }
            break;
        }
        // A section without width would hold the search in place: step over it.
        d += section->width() > 0.0f ? section->width() : 100.0f;
        if (++met[section] > 10) {
            debugLog("Warning: checkpoint powerup NOT found");
            return;
        }
    }
}

// Holds the object until clearTeleportQueue releases it. Damping and velocity are read now,
// because the body may have changed or gone by the time the queue is served; without a body they
// stay 0. The destination is not retained.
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
    // The length is read anew: an arrival may queue another transfer.
    for (size_t i = 0; i < m_teleportQueue.size(); ++i) {
        // A copy, not a reference: if creating the arrival queues another transfer, the vector may
        // reallocate and a reference into it would dangle.
        const QXPTeleportRequest request = m_teleportQueue[i];
        CCNode* destination = qxTeleportNode(request.destination);
        QXPObject* arrival = destination ? createObjectAt(request.object->model(), destination) : nullptr;
        if (arrival) {
            if (b2Body* body = arrival->body()) {
                body->SetLinearDamping(request.linearDamping);
                const b2Vec2 velocity(request.velocityX, request.velocityY);
                // Static bodies take no velocity in Box2D, and a saved velocity of zero leaves the
                // arrival with the motion it was created with.
                if (body->GetType() != b2_staticBody && (velocity.x != 0.0f || velocity.y != 0.0f)) {
                    body->SetAwake(true);
                    body->SetLinearVelocity(velocity);
                }
            }
            arrival->copyComponentActivity(request.object);
        }
    }
    clearTeleportQueue();
}

void QXPScreenScene::clearTeleportQueue()
{
    std::vector<QXPTeleportRequest> requests;
    // The queue is emptied before any release, so a request added while an object is being
    // destroyed goes into the fresh queue and does not disturb this loop.
    requests.swap(m_teleportQueue);
    for (QXPTeleportRequest& request : requests) {
        CC_SAFE_RELEASE_NULL(request.object);
    }
}
