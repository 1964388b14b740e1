/*
 * Runs the shared life of a placed asset: the constructor takes transform, idle sound and
 * components from the model, initPhysics builds a body, and each update moves either the body by
 * the move vector or the body after its node. Contacts go to the listeners, while applyDamageFrom
 * decides harm and either feeds the victim's health component or marks the victim, whose next
 * update with a body then enters the defeated state. State changes stop the loop sound, pass a
 * defeat down to child objects and run the removal listeners. Keyed state children compete for one
 * visible place; attachments are shown side by side.
 */
#include "world/QXPObjectAsset.h"

#include <algorithm>
#include <cmath>

#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelAsset.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPDrawing.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"

USING_NS_CC;

namespace {

constexpr float kMetresPerPixel = 0.05f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

void restartAnimation(CCNode* node)
{
    if (auto* animation = dynamic_cast<QXPAnimationObject*>(node)) {
        animation->restart();
    }
}

// Moves `node` under `parent` without letting it go in between.
void reparent(CCNode* node, CCNode* parent)
{
    node->retain();
    if (node->getParent()) {
        node->removeFromParentAndCleanup(false);
    }
    parent->addChild(node);
    node->release();
}

// Without an input controller nobody counts as alive, which also keeps loop sounds from starting.
bool charactersAlive()
{
    QXPInputController* controller = QXPInputController::currentInputController();
    return controller && controller->hasAliveCharacters();
}

} // namespace

QXPObjectAsset::QXPObjectAsset(QXModelObjectAsset* model) : m_model(model)
{
    m_values = QXPGameplayValues::instance();
    // m_current means something only while m_hasCurrent is set; until then it rests on the end
    // iterator.
    m_current = m_stateChildren.end();
    if (!m_model) {
        return;
    }
    setPosition(m_model->position(0.0f, 0));
    setRotation(m_model->rotation(0.0f, 0));
    const CCPoint scale = m_model->scale(0.0f, 0);
    setScaleX(scale.x);
    setScaleY(scale.y);
    m_loopSound = m_model->idleSound();
    for (QXModel* componentModel : m_model->assetComponents()) {
        addComponent(QXComponent::createWithModel(componentModel));
    }
}

QXPObjectAsset::~QXPObjectAsset()
{
    // A loop left playing would go on for ever with nobody to stop it.
    if (m_loopSound && m_loopSoundId >= 0) {
        m_loopSound->stop(m_loopSoundId);
        m_loopSoundId = -1;
    }
    // The kind's own part is gone already: each kind undoes its own registrations in its
    // destructor; here only the removal listeners run.
    runRemovalListeners();
    m_stateChildren.clear();
    m_hasCurrent = false;
    m_attachments.clear();
}

QXModelObject* QXPObjectAsset::model()
{
    return m_model;
}

// Swapping the list out first makes the removal calls happen once, even though both the removed
// state and the destructor come here. It also drops the begin-contact records, and a listener that
// calls removeListener meanwhile touches only the emptied member list.
void QXPObjectAsset::runRemovalListeners()
{
    std::vector<ListenerRecord> listeners;
    listeners.swap(m_listeners);
    for (ListenerRecord& record : listeners) {
        if (record.kind == kListenerRemoval && record.call) {
            record.call(this, nullptr);
        }
    }
}

void QXPObjectAsset::addListener(int kind, CCObject* target, Listener listener)
{
    m_listeners.push_back(ListenerRecord{kind, target, std::move(listener)});
}

// A target registered for two kinds has two records and must call this twice.
void QXPObjectAsset::removeListener(CCObject* target)
{
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [target](const ListenerRecord& r) { return r.target == target; });
    if (it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

void QXPObjectAsset::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    (void)contact;
    (void)physical;
    // A copy: a listener may add or remove listeners while it runs.
    std::vector<ListenerRecord> listeners = m_listeners;
    // A record removed during this loop is still called from the copy, so its target has to
    // outlive the loop.
    for (ListenerRecord& record : listeners) {
        if (record.kind == kListenerBeginContact && record.call) {
            record.call(this, other);
        }
    }
}

void QXPObjectAsset::endContact(QXPObject* other, b2Contact* contact)
{
    (void)other;
    (void)contact;
}

void QXPObjectAsset::preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    (void)other;
    (void)contact;
    (void)oldManifold;
}

// The length carries the speed: (3, 4) with direction (0, 1) becomes (0, 5). A zero vector stays
// zero whatever the direction, and a direction that is not of unit length changes the speed.
void QXPObjectAsset::setMoveDirection(float x, float y)
{
    const float length = m_moveVector.getLength();
    m_moveVector = CCPoint(x * length, y * length);
}

void QXPObjectAsset::setSpawning(bool spawning)
{
    m_spawnTrigger = spawning;
    // Switching the trigger off restarts the timer too, not only switching it on.
    if (m_resetTimerOnTrigger) {
        m_spawnTimer = 0.0f;
    }
}

void QXPObjectAsset::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    QXPObject::initPhysics(world, bodyOptional);
    if (!world || !m_model) {
        return;
    }
    if (getScaleX() == 0.0f || getScaleY() == 0.0f) {
        return;
    }
    // Still decorations placed by a section need no body.
    const bool still = m_collisionType == 0 && m_collisionRole == kDestroyNo && m_moveVector.getLength() == 0.0f &&
                       m_angularSpeed == 0.0f && m_mover && !isSpawner();
    if (still && bodyOptional) {
        return;
    }
    QXModelPolygon* shape = m_model->shapeModel();
    if (!shape || shape->isEmpty()) {
        return;
    }
    b2FixtureDef fixture = shape->fixtureDef(getScaleX(), getScaleY());
    if (!fixture.shape) {
        return;
    }
    const CCAffineTransform t = nodeToParentTransform();
    b2BodyDef def;
    // Box2D ignores velocities set on a static body, so the movement in update takes effect only
    // once the body has another type.
    def.type = b2_staticBody;
    def.position.Set(t.tx * kMetresPerPixel, t.ty * kMetresPerPixel);
    // Cocos2d turns clockwise in degrees, Box2D counter-clockwise in radians, hence the minus: 90
    // degrees becomes about -1.57. Positions shrink by 0.05, so 200 units are 10 metres.
    def.angle = -getRotation() * kDegreesToRadians;
    fixture.density = 0.1f;
    fixture.friction = m_values->friction();
    fixture.restitution = m_values->restitution();
    // A sensor reports begin and end of contact but pushes nothing, and Box2D sends no pre-solve
    // for it.
    if (m_collisionType == 0) {
        fixture.isSensor = true;
    }
    // Stored as the QXPObject base, the type the contact listener works with.
    qxSetUserData(fixture, static_cast<QXPObject*>(this));
    b2Body* body = world->createBody(def);
    if (body) {
        world->createFixture(body, fixture);
        body->SetSleepingAllowed(false);
        body->SetAwake(true);
        setBody(body);
    }
    // Box2D clones the shape when it creates a fixture, so this one is freed here, whether or not
    // a body was made.
    delete fixture.shape;
}

// The order matters: activation and the travel limit are settled first, then the velocity is set,
// then scaled, and a pending defeat comes last. An object without a body gets only the base update
// and its loop sound.
void QXPObjectAsset::update(float dt)
{
    QXPObject::update(dt);
    updateLoopSound(dt);
    b2Body* body = this->body();
    if (!body) {
        return;
    }
    // Objects behind the characters have a negative distance, so with the default of 1000 they
    // activate at once, as does one 900 ahead.
    if (!isActivated() && activationDistance() > distanceAlongScroll()) {
        activate();
    }
    // The distance must exceed the limit, so even with the default limit of 0 the object moves for
    // one update before it stops.
    if (!m_stopped && m_sleepType == 1 && m_travelled > travelDistanceLimit()) {
        m_stopped = true;
    }
    const bool moving = body->GetType() != b2_staticBody;
    if (m_stopped && moving) {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    // Exactly one side leads: here the node places the body, below the body places the node.
    if (m_followsNode) {
        placeBodyFromNode();
    } else {
        if (m_mover && isActivated() && !m_stopped) {
            const float a = -getRotation() * kDegreesToRadians;
            // The move vector is in the object's own axes, so it is turned by the current
            // rotation; a turning object flies a curve.
            const CCPoint v(m_moveVector.x * std::cos(a) - m_moveVector.y * std::sin(a),
                            m_moveVector.x * std::sin(a) + m_moveVector.y * std::cos(a));
            // Matches the velocity set below in units of the node: length 10 gives 16 metres or
            // 320 units per second, about 5.3 per update at dt 1/60.
            m_travelled += v.getLength() * dt * 32.0f;
            body->SetLinearVelocity(b2Vec2(v.x * kMetresPerPixel * 32.0f, v.y * kMetresPerPixel * 32.0f));
            body->SetAngularVelocity(m_angularSpeed / 32.0f);
        }
        // This is where the last world step left the body; the velocity just set shows only after
        // the next step.
        const b2Vec2& p = body->GetPosition();
        setPosition(ccp(p.x / kMetresPerPixel, p.y / kMetresPerPixel));
        setRotation(-body->GetAngle() * kRadiansToDegrees);
    }
    // Comes after the mover's velocity is set, so the scale reaches it too. As that velocity is
    // set anew each update, the factor does not build up on it.
    const b2Vec2 velocity = m_values->velocityScale() * body->GetLinearVelocity();
    body->SetLinearVelocity(velocity);
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        body->SetAwake(true);
    }
    // Damage can be dealt from contact handlers inside the world step, where the world must not
    // change; the mark puts the state change off until here.
    if (m_pendingDefeat) {
        m_pendingDefeat = false;
        setState(kObjectStateDefeated);
    }
}

void QXPObjectAsset::setState(int state)
{
    QXPObject::setState(state);
    if (state != kObjectStateIdle && m_loopSound && m_loopSoundId >= 0) {
        m_loopSound->stop(m_loopSoundId);
        // Forgotten at once, so that the loop starts again when the object comes back in range.
        m_loopSoundId = -1;
    }
    if (state == kObjectStateDefeated) {
        CCArray* children = getChildren();
        // Collected first, because a child's setState may change the list of children. Asset
        // children pass the defeat on to their own children in the same way.
        std::vector<QXPObject*> objects;
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<QXPObject*>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
                objects.push_back(child);
            }
        }
        for (QXPObject* child : objects) {
            child->setState(kObjectStateDefeated);
        }
    } else if (state == kObjectStateRemoved) {
        runRemovalListeners();
    }
}

// Volume falls in a straight line from 1 at the screen centre to 0 at the range, which is the
// hearing distance plus half the window width. With a range of 1000, a distance of 250 gives 0.75.
// Only distance along the game direction counts, on either side.
void QXPObjectAsset::updateLoopSound(float dt)
{
    if (!m_loopSound || !gameFieldNode()) {
        return;
    }
    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const float range = (settings ? settings->soundHearingDistance() : 0.0f) + win.width / 2.0f;
    const float d = std::fabs(distanceFromScreenCenter());
    float volume = (range <= 0.0f || d > range) ? 0.0f : 1.0f - d / range;
    // With no character alive, the volume no longer depends on distance but drops by dt per
    // update, so a full loop falls silent in about a second and no new one starts.
    if (!charactersAlive()) {
        const float current = m_loopSoundId >= 0 ? m_loopSound->volume(m_loopSoundId) : 0.0f;
        volume = std::max(0.0f, current - dt);
    }
    if (m_loopSoundId >= 0 && volume <= 0.0f) {
        m_loopSound->stop(m_loopSoundId);
        m_loopSoundId = -1;
        return;
    }
    // Only the idle state starts a loop; setState stops it in the others, and without this test it
    // would come back on the next update.
    if (m_loopSoundId < 0 && volume > 0.0f && state() == kObjectStateIdle) {
        m_loopSoundId = m_loopSound->play(true);
    }
    if (m_loopSoundId >= 0) {
        m_loopSound->setVolume(m_loopSoundId, volume);
    }
}

CCPoint QXPObjectAsset::toGameField(const CCPoint& point)
{
    CCNode* field = gameFieldNode();
    CCNode* parent = getParent();
    if (!field || !parent || parent == field) {
        return point;
    }
    return field->convertToNodeSpace(parent->convertToWorldSpace(point));
}

namespace {

// Signed distance of p from c along u: |f - c| for the foot f of p on the line through c along u,
// negative unless f lies ahead.
float signedDistanceAlong(const CCPoint& c, const CCPoint& u, const CCPoint& p)
{
    // The line is drawn 10000 units each way from c. With c (100, 0) and u (1, 0), the point (400,
    // 50) has its foot at (400, 0) and gives 300; (40, 50) gives -60.
    const CCPoint a = c - u * 10000.0f;
    const CCPoint b = c + u * 10000.0f;
    const CCPoint f = closestPointOnLine(a.x, a.y, b.x, b.y, p.x, p.y);
    const CCPoint fc = f - c;
    const float length = fc.getLength();
    // A zero vector has no direction to compare with u, so it is answered before the normalizing.
    if (length == 0.0f) {
        return 0.0f;
    }
    return fc.normalize().fuzzyEquals(u.normalize(), 0.05f) ? length : -length;
}

} // namespace

// Without a controller the distance is measured from (0, 0) of the game field.
float QXPObjectAsset::distanceAlongScroll()
{
    QXPInputController* controller = QXPInputController::currentInputController();
    const CCPoint c = controller ? controller->getCharactersCenter() : CCPointZero;
    return signedDistanceAlong(c, m_values->gameDirection(), gameFieldPosition());
}

float QXPObjectAsset::distanceFromScreenCenter()
{
    CCNode* field = gameFieldNode();
    if (!field) {
        return 0.0f;
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // Subtracting the field's position turns the screen centre into field coordinates, which holds
    // while the field is neither scaled nor rotated: half a width of 480 with the field at -2000
    // gives 2480.
    const CCPoint c(win.width / 2.0f - field->getPositionX(), win.height / 2.0f - field->getPositionY());
    return signedDistanceAlong(c, m_values->gameDirection(), getPosition());
}

// Works one way only; for mutual harm it is called once for each side. The amount is settled
// first, then the collision roles decide whether it may land, and last the victim's first
// QXPDamageable component takes it.
void QXPObjectAsset::applyDamageFrom(QXPObjectAsset* attacker, QXPObjectAsset* victim)
{
    if (!attacker || !victim || attacker->isSpawner() || victim->isSpawner() ||
        attacker->state() == kObjectStateDefeated) {
        return;
    }
    QXModelObjectAsset* model = attacker->assetModel();
    QXModelAsset* asset = model ? model->asset() : nullptr;
    if (!asset) {
        return;
    }
    // Damage is 1 unless a damage component says otherwise. A character asset without one deals
    // nothing, or 99 while the attacker is invincible.
    float damage = 1.0f;
    float delay = 0.0f;
    QXModelComponentDamage* damageModel = nullptr;
    for (QXModel* component : model->assetComponents()) {
        if ((damageModel = dynamic_cast<QXModelComponentDamage*>(component))) {
            break;
        }
    }
    if (damageModel) {
        damage = static_cast<float>(damageModel->damage());
        delay = damageModel->damageDelay();
    } else if (dynamic_cast<QXModelAssetCharacter*>(asset)) {
        damage = attacker->isInvincible() ? 99.0f : 0.0f;
    }
    const bool victimCharacter = (victim->typeFlags() & kObjectKindCharacter) != 0;
    const bool victimUnit = (victim->typeFlags() & kObjectKindUnit) != 0;
    if (damage <= 0.0f || (victimCharacter && victim->isInvincible())) {
        return;
    }
    bool allowed = false;
    // Units of role 1 and role 2 harm each other but not their own role. Characters are harmed by
    // roles 1 and 3, never by role 2.
    switch (attacker->collisionRole()) {
    case kDestroyCollision:
        allowed = victimCharacter || (victimUnit && victim->collisionRole() == kDestroyEnemyCollision);
        break;
    case kDestroyEnemyCollision:
        allowed = victimUnit && victim->collisionRole() == kDestroyCollision;
        break;
    case kDestroyAllCollision:
        allowed = victimUnit || victimCharacter;
        break;
    default:
        break;
    }
    if (!allowed) {
        return;
    }
    QXPDamageable* health = nullptr;
    for (QXComponent* component : victim->components()) {
        if ((health = dynamic_cast<QXPDamageable*>(component))) {
            break;
        }
    }
    if (health) {
        health->applyDamage(damage, delay);
        if (health->health() <= 0.0f) {
            health->startDeathCountdown();
        }
    } else {
        // Without a health component a single permitted hit defeats the victim, whatever the
        // amount or delay.
        victim->markDefeated();
    }
}

CCNode* QXPObjectAsset::currentStateChild() const
{
    return m_hasCurrent ? m_current->second : nullptr;
}

int QXPObjectAsset::currentStateKey() const
{
    return m_hasCurrent ? m_current->first : -1;
}

// The lowest key wins, and among equal keys the newest. While key 3 is shown, a node with key 4 is
// added hidden, but one with key 1 or 3 takes the place. A node already listed under the same key
// is left alone.
void QXPObjectAsset::addStateChild(int key, CCNode* node)
{
    if (!node) {
        return;
    }
    auto range = m_stateChildren.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == node) {
            return;
        }
    }
    reparent(node, this);
    // Inserting at the end of the key's range keeps equal keys in order of adding, which
    // removeStateChild relies on to find the newest.
    auto added = m_stateChildren.insert(range.second, std::make_pair(key, node));
    if (!m_hasCurrent) {
        m_current = added;
        m_hasCurrent = true;
        restartAnimation(node);
    } else if (m_current->first < key) {
        node->setVisible(false);
    } else {
        m_current->second->setVisible(false);
        m_current = added;
        restartAnimation(node);
    }
    applyVisibility();
}

void QXPObjectAsset::removeStateChild(int key, CCNode* node)
{
    auto range = m_stateChildren.equal_range(key);
    auto found = m_stateChildren.end();
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == node) {
            found = it;
            break;
        }
    }
    if (found == m_stateChildren.end()) {
        return;
    }
    // Compared before the erase, which would invalidate both iterators if they are the same.
    // Erasing another entry leaves m_current valid.
    const bool wasCurrent = m_hasCurrent && found == m_current;
    if (node->getParent() == this) {
        removeChild(node, false);
    }
    m_stateChildren.erase(found);
    if (wasCurrent) {
        m_hasCurrent = false;
        m_current = m_stateChildren.end();
        if (!m_stateChildren.empty()) {
            // The last-added entry of the lowest key.
            const int lowest = m_stateChildren.begin()->first;
            auto last = m_stateChildren.upper_bound(lowest);
            --last;
            m_current = last;
            m_hasCurrent = true;
            restartAnimation(last->second);
        }
    }
    applyVisibility();
}

// Hands the node's own visibility to the shown state child, so a child that takes the place of
// another in a hidden object stays hidden.
void QXPObjectAsset::applyVisibility()
{
    setVisible(isVisible());
}

void QXPObjectAsset::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    // Only the current state child follows; the others stay hidden even when the object is shown.
    if (m_hasCurrent && m_current->second->isVisible() != visible) {
        m_current->second->setVisible(visible);
    }
}

// Attachments have no keys and do not hide one another. Adding a listed node again does nothing,
// so its animation is not restarted.
void QXPObjectAsset::addAttachment(CCNode* node)
{
    if (!node || m_attachments.count(node)) {
        return;
    }
    reparent(node, this);
    restartAnimation(node);
    node->setVisible(true);
    m_attachments.insert(node);
}

void QXPObjectAsset::removeAttachment(CCNode* node)
{
    if (!node || !m_attachments.count(node)) {
        return;
    }
    // The node may have been moved to another parent since; then only the index entry goes.
    if (node->getParent() == this) {
        removeChild(node, false);
    }
    m_attachments.erase(node);
}
