/*
 * Runs a powerup from pickup to removal. A character's contact queues the active state; entering
 * it through setState calls applyEffect, which pays the rewards, shows the active animation and
 * starts what the kind does. After that, update follows the character or the screen, counts the
 * duration down and moves on to the defeated state, where removeEffect undoes what lasts.
 * m_effectScene remembers the scene the effect began in, so its characters are found through it
 * when undoing. Calls that move to the next checkpoint or end the game are put off to the end of
 * update.
 */
#include "world/powerup/QXPObjectAssetPowerup.h"

#include <algorithm>
#include <cmath>

#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "label/CCLabelBMFont.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelFont.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPGameFieldNode.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "world/QXPScreenScene.h"
#include "world/character/QXPObjectAssetCharacter.h"

using namespace cocos2d;

namespace {

constexpr float kMetres = 1.0f / QXPObject::kPixelsPerMetre;

// The extra reference lets an animation leave one parent and join another, or have none, without
// being destroyed; the destructor gives it back.
QXPAnimationObject* buildAnimation(QXModelAnimation* animation, CCNode* owner)
{
    if (!animation) {
        return nullptr;
    }
    QXPAnimationObject* object = QXPAnimationObject::create(animation, owner, true);
    if (object) {
        object->retain();
    }
    return object;
}

// Pushes the gravity now in the gameplay values into the physics world, so it has to come after
// settings are applied or restored; called earlier, it would pass on the old gravity. A null scene
// or world is skipped.
void setWorldGravity(QXPPowerupScene* scene)
{
    if (QXPhysicsWorld* world = scene ? scene->powerupWorld() : nullptr) {
        const CCPoint& g = QXPGameplayValues::instance()->gravity();
        world->setGravity(b2Vec2(g.x, g.y));
    }
}

} // namespace

QXPObjectAssetPowerup* QXPObjectAssetPowerup::create(QXModelObjectAssetPowerup* model)
{
    if (!model) {
        return nullptr;
    }
    auto* powerup = new QXPObjectAssetPowerup(model);
    powerup->autorelease();
    return powerup;
}

// The pickup animation becomes a child at once, while the active one stays outside the tree until
// applyEffect. The model must not be null, since the initialiser list already reads it; create
// checks that.
QXPObjectAssetPowerup::QXPObjectAssetPowerup(QXModelObjectAssetPowerup* model)
    : QXPObjectAsset(model), m_powerupModel(model), m_kind(model->powerupType())
{
    setTypeFlags(kObjectKindPowerup);
    setMover(true);
    setCollisionType(1);

    const float opacity = model->opacity(0.0f, 0);
    m_pickupAnimation = buildAnimation(model->idleAnimation(), this);
    if (m_pickupAnimation) {
        addChild(m_pickupAnimation);
        m_pickupAnimation->setOpacityFactor(opacity);
    }
    m_activeAnimation = buildAnimation(model->startAnimation(), this);
    if (m_activeAnimation) {
        m_activeAnimation->setOpacityFactor(opacity);
        if (model->startAnimation() && !model->startAnimation()->isLooped()) {
            m_activeAnimation->setFinishCallback(callfunc_selector(QXPObjectAssetPowerup::onActiveAnimationFinished), this);
        }
        m_activeAnimation->setVisible(false);
        m_activeAnimation->setZOrder(model->zDepth());
    }
    m_coinLabel = makeLabel(model->rewardCoins(), model->showCoinReward());
    m_pointsLabel = makeLabel(model->rewardPoints(), model->showPointsReward());

    const std::string placement = model->animationPlacement();
    m_characterBound = placement == "kPowerupCharacterConstraint";
    m_screenBound = placement == "kPowerupScreenConstraint";
    // These two kinds are left out of the one-per-kind rule in setState, so several coins can be
    // active together.
    m_hasEffect = m_kind != "kPowerupCoin" && m_kind != "kPowerupNone";
    m_remaining = model->duration();
}

// Labels start hidden at the powerup's own origin and are shown by applyEffect. Null means no
// label: a reward of zero or less, a switched-off display or no font.
CCLabelBMFont* QXPObjectAssetPowerup::makeLabel(int reward, bool show)
{
    if (reward <= 0 || !show) {
        return nullptr;
    }
    auto* font = dynamic_cast<QXModelFont*>(QXModelController::sharedInstance()->firstModelOfClass("QXModelFont"));
    CCLabelBMFont* label = font ? font->createLabel() : nullptr;
    if (!label) {
        return nullptr;
    }
    label->setVisible(false);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPointZero);
    addChild(label);
    label->release(); // the font hands over its reference: the powerup's children hold it
    return label;
}

QXPObjectAssetPowerup::~QXPObjectAssetPowerup()
{
    // Gone with its effect in force (a scene left, an end-game powerup): undo what belongs to
    // this powerup's own scene, quietly. Values and characters shared with a newer scene stay.
    if (m_effectActive) {
        m_effectActive = false;
        QXPPowerupScene* scene = m_effectScene;
        if (scene && m_kind == "kPowerupMagnet") {
            scene->setMagnetActive(false);
        }
        if (scene && scene->isRunningScene()) {
            if (m_kind == "kPowerupStrike" || m_kind == "kPowerupInvincibility") {
                setInvincibleAll(false);
            } else if (m_kind == "kPowerupGameplay" && m_powerupModel && m_powerupModel->powerup()) {
                m_powerupModel->powerup()->restoreGameplaySettings();
                setWorldGravity(scene);
            }
        }
    }
    // The listener goes first so the character keeps no callback to a destroyed powerup.
    // m_character itself stays set until the active animation is off it, because
    // detachActiveAnimation needs it, and the owned model is released last because that method
    // reads the behaviour from it.
    if (m_character) {
        m_character->removeListener(this);
    }
    if (m_pickupAnimation) {
        m_pickupAnimation->release();
    }
    if (m_activeAnimation) {
        m_activeAnimation->setFinishCallback(nullptr, nullptr);
        if (m_character) {
            detachActiveAnimation();
        }
        m_activeAnimation->release();
    }
    m_character = nullptr;
    if (m_ownedModel) {
        forgetModel();
        m_powerupModel = nullptr;
        m_ownedModel->release();
    }
}

void QXPObjectAssetPowerup::adoptModel(QXModelObjectAssetPowerup* model)
{
    m_ownedModel = model;
}

// Walks up from the game field, or from the powerup itself when no field is set. A QXPScreenScene
// is wrapped in m_sceneHost, so the pointer returned then lives inside this powerup; another
// ancestor that implements the interface is returned directly. Null when no ancestor fits.
QXPPowerupScene* QXPObjectAssetPowerup::ownScene()
{
    for (CCNode* n = gameFieldNode() ? gameFieldNode() : static_cast<CCNode*>(this); n; n = n->getParent()) {
        if (auto* screen = dynamic_cast<QXPScreenScene*>(n)) {
            m_sceneHost.setScene(screen);
            return &m_sceneHost;
        }
        if (auto* host = dynamic_cast<QXPPowerupScene*>(n)) {
            return host;
        }
    }
    return nullptr;
}

QXPPowerupScene* QXPObjectAssetPowerup::runningScene()
{
    QXPPowerupScene* scene = ownScene();
    return scene && scene->isRunningScene() ? scene : nullptr;
}

QXPInputController* QXPObjectAssetPowerup::inputController()
{
    if (QXPPowerupScene* scene = ownScene()) {
        return scene->powerupInput();
    }
    return QXPInputController::currentInputController();
}

bool QXPObjectAssetPowerup::charactersAlive()
{
    QXPInputController* controller = inputController();
    return controller && controller->hasAliveCharacters();
}

// Prefers the scene the effect began in, so undoing asks the same scene for its controller as
// applying did. The loop runs over a local copy, so a call may change the controller's list
// without upsetting the iteration.
void QXPObjectAssetPowerup::forEachCharacter(const std::function<void(QXPObjectAsset*)>& call)
{
    QXPInputController* controller = m_effectScene ? m_effectScene->powerupInput() : inputController();
    if (!controller) {
        return;
    }
    const std::vector<QXPControllableCharacter*> characters = controller->getCharacters();
    for (QXPControllableCharacter* c : characters) {
        if (auto* object = dynamic_cast<QXPObjectAsset*>(c->characterNode())) {
            call(object);
        }
    }
}

void QXPObjectAssetPowerup::setInvincibleAll(bool invincible)
{
    forEachCharacter([invincible](QXPObjectAsset* object) {
        if (auto* c = dynamic_cast<QXPControllableCharacter*>(object)) {
            c->setInvincible(invincible);
        }
    });
}

void QXPObjectAssetPowerup::takeOut(QXPAnimationObject* animation, bool reset)
{
    if (!animation) {
        return;
    }
    if (reset) {
        animation->reset();
    }
    animation->removeFromParentAndCleanup(false);
}

// Undoes the attachment made in applyEffect, choosing by the same behaviour names. It does nothing
// without an attached character, so it has to run before m_character is cleared.
void QXPObjectAssetPowerup::detachActiveAnimation()
{
    if (!m_activeAnimation || !m_character) {
        return;
    }
    const std::string behaviour = m_powerupModel ? m_powerupModel->animationBehaviour() : std::string();
    if (behaviour == "kReplaceBehaviour" && m_characterBound) {
        if (dynamic_cast<QXPObjectAssetCharacter*>(m_character)) {
            m_character->removeStateChild(kStateChildPowerup, m_activeAnimation);
        }
        m_activeAnimation->setVisible(false);
    } else if (behaviour == "kOverlayBehaviour") {
        m_character->removeAttachment(m_activeAnimation);
    }
}

void QXPObjectAssetPowerup::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    if (state() == kObjectStateActive || state() == kObjectStateDefeated || !other) {
        return;
    }
    // Bullets and other spawned copies collect nothing.
    if (!(other->typeFlags() & kObjectKindCharacter) || (other->typeFlags() & kObjectKindSpawned)) {
        return;
    }
    if (other->state() == kObjectStateDefeated || other->state() == kObjectStateRemoved) {
        return;
    }
    auto* character = dynamic_cast<QXPObjectAsset*>(other);
    if (!character) {
        return;
    }
    (void)contact;
    (void)physical;
    // A second touch before the queued state takes hold replaces the character, so the earlier one
    // must lose its listener first.
    if (m_character) {
        m_character->removeListener(this);
    }
    m_character = character;
    character->addListener(kListenerRemoval, this, &QXPObjectAssetPowerup::clearAttachedCharacter);
    // Only queued here: the animation moves, score changes and scene calls of the effect then run
    // outside the contact callback.
    setPendingState(kObjectStateActive);
}

void QXPObjectAssetPowerup::clearAttachedCharacter(QXPObjectAsset*, QXPObject*)
{
    m_character = nullptr;
}

// The base call comes before the reactions, so a nested setState from removeEffect starts from the
// new state. Setting the same state again does nothing, which lets removeEffect ask for removal
// twice.
void QXPObjectAssetPowerup::setState(int s)
{
    const int previous = state();
    if (s == previous) {
        return;
    }
    QXPObjectAsset::setState(s);
    if (s == kObjectStateIdle && m_powerupModel) {
        const CCPoint scale = m_powerupModel->scale(0.0f, 0);
        setScaleX(scale.x);
        setScaleY(scale.y);
    } else if (s == kObjectStateActive) {
        if (m_hasEffect) {
            if (QXPPowerupScene* scene = runningScene()) {
                // The older powerup of this kind must end before applyEffect runs. For a gameplay
                // powerup this restores the original settings before they are saved again; for
                // invincibility the old one switches it off for the characters before the new one
                // switches it on.
                if (QXPObjectAssetPowerup* older = qxActivePowerupOfKind(scene->powerupField(), m_kind, this)) {
                    older->setState(kObjectStateDefeated);
                }
            }
        }
        applyEffect();
    } else if (s == kObjectStateDefeated && previous == kObjectStateActive) {
        removeEffect();
    } else if (s == kObjectStateRemoved) {
        if (previous != kObjectStateDefeated && m_effectActive) {
            removeEffect();
        }
        if (m_character) {
            m_character->removeListener(this);
            m_character = nullptr;
        }
    }
}

// Adds the rewards to current and total, and raises best when current passes it: with current 40,
// best 45 and a reward of 10, current and best both become 50. The scene's record is paid only
// when it is a different one, so no record is paid twice.
void QXPObjectAssetPowerup::payRewards()
{
    const int coins = m_powerupModel->rewardCoins();
    const int points = m_powerupModel->rewardPoints();
    auto pay = [coins, points](QXPScoreRecord* record) {
        record->coins.current += coins;
        record->coins.total += coins;
        record->coins.best = std::max(record->coins.best, record->coins.current);
        record->points.current += points;
        record->points.total += points;
        record->points.best = std::max(record->points.best, record->points.current);
    };
    QXPScoreRecord* whole = scoreRecordForKey("");
    pay(whole);
    if (runningScene()) {
        QXPScoreRecord* scene = currentSceneScoreRecord();
        if (scene && scene != whole) {
            pay(scene);
        }
    }
    if (QXPSettingsController* store = QXPSettingsController::sharedInstance()) {
        store->save();
    }
}

// The local scene is null when the powerup's scene isn't running, which skips the camera and scene
// effects, while m_effectScene is kept either way for the later undo. The model must be present.
void QXPObjectAssetPowerup::applyEffect()
{
    m_effectActive = true;
    QXPPowerupScene* scene = runningScene();
    m_effectScene = ownScene();
    if (m_activeAnimation && (!m_characterBound || charactersAlive())) {
        m_activeAnimation->restart();
        if (!m_activeAnimation->getParent()) {
            addChild(m_activeAnimation, m_activeAnimation->getZOrder());
        }
        m_activeAnimation->setVisible(true);
    }
    if (QXModelSound* sound = m_powerupModel->startSound()) {
        m_startSoundId = sound->play(false);
    }
    if (m_characterBound) {
        takeOut(m_pickupAnimation, true);
    }
    const std::string behaviour = m_powerupModel->animationBehaviour();
    if (behaviour == "kReplaceBehaviour") {
        takeOut(m_pickupAnimation, true);
        if (m_characterBound && m_activeAnimation && dynamic_cast<QXPObjectAssetCharacter*>(m_character)) {
            // A node has only one parent at a time, so the animation leaves the powerup before it
            // joins the character; the reference taken in buildAnimation keeps it alive in
            // between.
            m_activeAnimation->removeFromParentAndCleanup(false);
            m_character->addStateChild(kStateChildPowerup, m_activeAnimation);
        }
    } else if (m_characterBound && m_character && m_activeAnimation && behaviour == "kOverlayBehaviour") {
        m_activeAnimation->removeFromParentAndCleanup(false);
        m_character->addAttachment(m_activeAnimation);
    }
    if (m_coinLabel) {
        m_coinLabel->setString(CCString::createWithFormat("%d", m_powerupModel->rewardCoins())->getCString());
        m_coinLabel->setVisible(true);
        m_coinLabelRunning = true;
    }
    if (m_pointsLabel) {
        m_pointsLabel->setString(CCString::createWithFormat("%d", m_powerupModel->rewardPoints())->getCString());
        m_pointsLabel->setVisible(true);
        m_pointsLabelRunning = true;
    }
    if (scene && m_powerupModel->cameraFlash() > 0.0f) {
        scene->flash(m_powerupModel->cameraFlash());
    }
    if (scene && m_powerupModel->cameraShake() > 0.0f) {
        scene->shake(m_powerupModel->cameraShake());
    }
    payRewards();

    if (m_kind == "kPowerupMagnet") {
        if (scene) {
            scene->setMagnetActive(true);
        }
    } else if (m_kind == "kPowerupStrike") {
        QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
        const bool portrait = settings && settings->orientation() == 1;
        forEachCharacter([portrait](QXPObjectAsset* object) {
            if (auto* c = dynamic_cast<QXPObjectAssetCharacter*>(object)) {
                c->setInvincible(true);
                c->setVelocity(portrait ? 0.0f : 30.0f, portrait ? 30.0f : 0.0f);
            } else if (auto* other = dynamic_cast<QXPControllableCharacter*>(object)) {
                other->setInvincible(true);
            }
        });
    } else if (m_kind == "kPowerupInvincibility") {
        setInvincibleAll(true);
    } else if (m_kind == "kPowerupKillAllEnemies") {
        if (scene) {
            qxKillAllEnemies(scene->powerupField());
        }
    } else if (m_kind == "kPowerupCheckpoint") {
        if (scene) {
            scene->setCheckpoint(getPosition(), sourceSection());
        }
    } else if (m_kind == "kPowerupRestartCheckpoint") {
        if (scene) {
            scene->requestCheckpointRestart();
        }
    } else if (m_kind == "kPowerupNextCheckpoint") {
        if (scene) {
            m_nextCheckpointPending = true;
        }
    } else if (m_kind == "kPowerupGameplay") {
        if (QXModelAssetPowerup* asset = m_powerupModel->powerup()) {
            // Saved before being overwritten, since removeEffect and the destructor restore these
            // settings. Gravity is pushed once the new values are in place.
            asset->saveGameplaySettings();
            asset->applyGameplaySettings();
            setWorldGravity(scene);
            if (m_character) {
                m_character->update(0.0f);
                // The first update may remove the character, and clearAttachedCharacter then nulls
                // the pointer, so it is checked again.
                if (m_character) {
                    m_character->update(0.0f);
                }
            }
        }
    } else if (m_kind == "kPowerupEndGame") {
        if (scene) {
            m_endGamePending = true;
        }
    }
}

void QXPObjectAssetPowerup::removeEffect()
{
    // Cleared first: the state change below must not undo the effect a second time.
    const bool wasActive = m_effectActive;
    m_effectActive = false;
    QXPPowerupScene* scene = runningScene();
    if (QXModelSound* sound = m_powerupModel ? m_powerupModel->endSound() : nullptr) {
        m_endSoundId = sound->play(false);
    }
    // Only lasting kinds are undone here. Rewards, killed enemies, checkpoints and restarts happen
    // once and have nothing to take back.
    if (m_kind == "kPowerupMagnet") {
        if (scene) {
            scene->setMagnetActive(false);
        }
    } else if (m_kind == "kPowerupStrike" || m_kind == "kPowerupInvincibility") {
        setInvincibleAll(false);
    } else if (m_kind == "kPowerupGameplay") {
        QXModelAssetPowerup* asset = m_powerupModel ? m_powerupModel->powerup() : nullptr;
        if (asset && wasActive) {
            asset->restoreGameplaySettings();
            setWorldGravity(scene);
        }
    }
    takeOut(m_pickupAnimation, true);
    if (m_activeAnimation) {
        detachActiveAnimation();
        takeOut(m_activeAnimation, true);
    }
    if (!m_coinLabelRunning && !m_coinLabel) {
        setState(kObjectStateRemoved);
    }
    if (!m_pointsLabelRunning && !m_pointsLabel) {
        setState(kObjectStateRemoved);
    }
}

// Moves the label along an arc for one second while fading it. At 0.5 s it is at (30, 50) with
// opacity 127; at 1 s it is at about (60, -20) with opacity 0, and the lower bound keeps later
// values from going negative. Past one second it returns true on every call, so a label that
// finished during a long effect still leads to removal once the state is defeated.
bool QXPObjectAssetPowerup::updateLabel(CCLabelBMFont* label, bool running, float& time, float dt)
{
    if (!running || !label) {
        return false;
    }
    time += dt;
    const float t = time;
    label->setPosition(CCPoint(60.0f * t, 60.0f * std::sin(static_cast<float>(M_PI) * t) - 20.0f * t));
    label->setOpacity(static_cast<GLubyte>(std::max(0, static_cast<int>((1.0f - t) * 255.0f))));
    if (t > 1.0f) {
        label->setVisible(false);
        return true;
    }
    return false;
}

void QXPObjectAssetPowerup::update(float dt)
{
    retain(); // a state change below may take this powerup out of its parent
    QXPObjectAsset::update(dt);

    // With no character alive the start sound fades by dt each step, so a volume of 1 takes about
    // a second to reach 0 and stop. An id of -1 means there is nothing to fade.
    if (m_startSoundId != -1 && !charactersAlive()) {
        if (QXModelSound* sound = m_powerupModel->startSound()) {
            const float v = std::max(0.0f, sound->volume(m_startSoundId) - dt);
            sound->setVolume(m_startSoundId, v);
            if (v <= 0.0f) {
                sound->stop(m_startSoundId);
                m_startSoundId = -1;
            }
        } else {
            m_startSoundId = -1;
        }
    }
    if (updateLabel(m_coinLabel, m_coinLabelRunning, m_coinLabelTime, dt) && state() == kObjectStateDefeated) {
        setState(kObjectStateRemoved);
    }
    if (updateLabel(m_pointsLabel, m_pointsLabelRunning, m_pointsLabelTime, dt) && state() == kObjectStateDefeated) {
        setState(kObjectStateRemoved);
    }

    CCNode* field = gameFieldNode();
    CCNode* parent = getParent();
    // The character's position is in its own parent's space. When the powerup hangs under
    // something other than the field, that position goes through world space into the powerup's
    // parent space; used as it is, it would put the powerup in the wrong place.
    const bool foreignParent = parent && parent != field;
    if (m_characterBound && state() != kObjectStateIdle && m_character) {
        CCPoint p = m_character->getPosition();
        if (foreignParent && m_character->getParent()) {
            p = parent->convertToNodeSpace(m_character->getParent()->convertToWorldSpace(p));
        }
        setPosition(p);
        if (b2Body* body = this->body(); body && physicsWorld()) {
            physicsWorld()->setTransform(body, b2Vec2(p.x * kMetres, p.y * kMetres), body->GetAngle());
        }
        if (foreignParent) {
            // Dividing cancels the parent's scale: under a parent scaled by 2, a character at
            // scale 1 gives the powerup 0.5. A zero scale is skipped to avoid dividing by it.
            if (parent->getScaleX() != 0.0f) {
                setScaleX(m_character->getScaleX() / parent->getScaleX());
            }
            if (parent->getScaleY() != 0.0f) {
                setScaleY(m_character->getScaleY() / parent->getScaleY());
            }
        } else {
            setScaleX(m_character->getScaleX());
            setScaleY(m_character->getScaleY());
        }
        if (m_character && m_character->state() == kObjectStateDefeated && m_activeAnimation &&
            (m_activeAnimation->getParent() == m_character)) {
            detachActiveAnimation();
            takeOut(m_activeAnimation, true);
        }
    } else if (m_screenBound && state() != kObjectStateIdle) {
        const CCSize win = CCDirector::sharedDirector()->getWinSize();
        const CCPoint offset = field ? field->getPosition() : CCPointZero;
        // Subtracting the field's offset cancels its scrolling: in a 960 by 640 window with the
        // field at (-200, 0), the powerup goes to (680, 320), which shows at the screen centre.
        setPosition(CCPoint(win.width / 2.0f, win.height / 2.0f) - offset);
        if (m_activeAnimation) {
            const CCRect bounds = m_activeAnimation->boundingRect();
            // Children without a size give empty bounds: the scale stays.
            if (bounds.size.width > 0.0f && bounds.size.height > 0.0f) {
                // The smaller ratio makes the whole animation fit: bounds of 480 by 640 in a 960
                // by 640 window give min(2, 1), a scale of 1.
                setScale(std::min(win.width / bounds.size.width, win.height / bounds.size.height));
            }
        }
    }
    if (state() == kObjectStateActive) {
        // A duration of zero or less ends the effect on the first update that finds it active
        // here. With 0.05 s left and steps of 0.02 s, the third step ends it.
        if (m_remaining > 0.0f) {
            m_remaining -= dt;
        }
        if (m_remaining <= 0.0f) {
            setState(kObjectStateDefeated);
        }
    }
    if (m_nextCheckpointPending) {
        m_nextCheckpointPending = false;
        if (QXPPowerupScene* scene = runningScene()) {
            scene->activateCheckpoint();
            scene->requestCheckpointRestart();
        }
    }
    if (m_endGamePending) {
        m_endGamePending = false;
        if (QXPPowerupScene* scene = runningScene()) {
            scene->endGame();
        }
    }
    // Balances the retain above, but takes effect only when the autorelease pool drains, so the
    // powerup outlives this call even if it was removed.
    autorelease();
}

// Hides the animation and takes it off the character. The effect itself goes on, since this
// changes neither the state nor the remaining time.
void QXPObjectAssetPowerup::onActiveAnimationFinished()
{
    if (!m_activeAnimation) {
        return;
    }
    m_activeAnimation->setVisible(false);
    detachActiveAnimation();
}

// Built around the field position from the pickup animation's size, even while the active
// animation shows. Absolute scales keep mirrored nodes positive: 40 by 20 at scale -1.5 gives 60
// by 30, starting 30 left of and 15 below the centre. Without a pickup animation the result is an
// empty rectangle at the centre.
CCRect QXPObjectAssetPowerup::boundingRect()
{
    const CCPoint centre = gameFieldPosition();
    if (!m_pickupAnimation) {
        return CCRect(centre.x, centre.y, 0.0f, 0.0f);
    }
    const CCSize size = m_pickupAnimation->boundingRect().size;
    const float w = size.width * std::fabs(getScaleX());
    const float h = size.height * std::fabs(getScaleY());
    return CCRect(centre.x - w / 2.0f, centre.y - h / 2.0f, w, h);
}

// A powerup with no pickup animation gets no body here. Sensor fixtures report contacts without
// pushing back, so characters pass through while still collecting.
void QXPObjectAssetPowerup::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    if (!m_pickupAnimation) {
        return;
    }
    QXPObjectAsset::initPhysics(world, bodyOptional);
    if (b2Body* body = this->body()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            f->SetSensor(true);
        }
    }
}

void QXPObjectAssetPowerup::activate()
{
    if (!isActivated() && body()) {
        setActivated(true);
    }
}

// The parent check ends the shadow once the pickup animation has been taken out, although the
// pointer is still held.
bool QXPObjectAssetPowerup::castsShadow()
{
    return m_pickupAnimation && m_pickupAnimation->isVisible() && m_pickupAnimation->animation() &&
           m_pickupAnimation->animation()->frameCount() > 0 && m_pickupAnimation->getParent() == this;
}

// While active, a request to switch off is dropped before it reaches the base class; switching on
// passes through in any state.
void QXPObjectAssetPowerup::setControllable(bool controllable)
{
    if (!controllable && state() == kObjectStateActive) {
        return;
    }
    QXPObjectAsset::setControllable(controllable);
}
