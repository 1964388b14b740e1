/*
 * Turns presses and releases from keys, touch controls and gamepads into effects on the
 * characters, joint motors, subscribers and spawners of the running scene. Held move and motor
 * actions sit in one list, from which the move direction and motor speeds are recomputed at every
 * change; other actions act on the characters directly. Callbacks may change the lists or even
 * replace the controller, so walks that call out work on copies and the entry points retain the
 * controller. The newest controller constructed becomes the shared one.
 */
#include "runtime/QXPInputController.h"

#include <algorithm>
#include <cmath>
#include "base/DebugLog.h"
#include "director/CCEngineReset.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelObject.h"
#include "runtime/QXPActionSpawner.h"
#include "runtime/QXPActionSubscriber.h"
#include "runtime/QXPControllableCharacter.h"
#include "runtime/QXPInputScreen.h"
#include "runtime/QXPKeypadForwarder.h"
#include "scene/CCNode.h"

USING_NS_CC;

namespace {

QXPInputController* g_shared = nullptr;
// The shared slot holds the one reference of a controller made on first use; a scene's own
// controller belongs to the scene.
bool g_sharedOwned = false;

// Keeps a controller alive while one of its operations runs: a callback may make a newer
// controller, which lets go of the one made on first use.
class KeepAlive {
public:
    // Needs a non-null object. The destructor pairs the release with this retain on every way out
    // of the scope.
    explicit KeepAlive(CCObject* object) : m_object(object) { m_object->retain(); }
    ~KeepAlive() { m_object->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    CCObject* m_object;
};

// The bool exists only so that the lambda runs during static initialisation and registers the
// hook.
const bool g_resetHook = [] {
    ccAddResetHook([] { QXPInputController::purgeSharedInstance(); });
    return true;
}();

// The vector each held move action adds to the direction.
CCPoint moveVector(int action)
{
    switch (action) {
    case kActionMoveUp: return CCPoint(0.0f, 1.0f);
    case kActionMoveDown: return CCPoint(0.0f, -1.0f);
    case kActionMoveRight: return CCPoint(1.0f, 0.0f);
    case kActionMoveLeft: return CCPoint(-1.0f, 0.0f);
    default: return CCPoint(0.0f, 0.0f);
    }
}

// The range test needs the four move actions to have consecutive values, with up as the lowest and
// left as the highest.
bool isMoveAction(int action)
{
    return action >= kActionMoveUp && action <= kActionMoveLeft;
}

bool isMotorAction(int action)
{
    return action == kActionMotorCW || action == kActionMotorCCW;
}

// Gamepad buttons in the listener's numbering and the actions they press.
struct GamepadButton {
    int button;
    int action;
};
const GamepadButton kGamepadButtons[] = {
    {0, kActionJump}, {1, kActionShoot}, {12, kActionMoveUp},
    {13, kActionMoveRight}, {14, kActionMoveDown}, {15, kActionMoveLeft},
};

// 0 stands for a button without an action; the callers test for it and then do nothing.
int actionForGamepadButton(int button)
{
    for (const GamepadButton& entry : kGamepadButtons) {
        if (entry.button == button) {
            return entry.action;
        }
    }
    return 0;
}

// A fraction of full deflection: raw values between -8192 and 8192, both excluded, count as a
// centred stick.
const float kGamepadDeadZone = 0.25f;

// A walk over a copy of the characters that keeps each one alive until the walk is done.
class CharacterSnapshot {
public:
    // The copy protects the walk from changes to the controller's list, and the retains protect it
    // from a character being freed by its own or another's reaction.
    explicit CharacterSnapshot(const std::vector<QXPControllableCharacter*>& characters)
        : m_characters(characters)
    {
        for (QXPControllableCharacter* character : m_characters) {
            character->characterNode()->retain();
        }
    }
    ~CharacterSnapshot()
    {
        for (QXPControllableCharacter* character : m_characters) {
            character->characterNode()->release();
        }
    }
    const std::vector<QXPControllableCharacter*>& list() const { return m_characters; }

private:
    std::vector<QXPControllableCharacter*> m_characters;
};

} // namespace

QXPInputController::QXPInputController()
{
    QXPInputController* previous = g_shared;
    const bool ownedPrevious = g_sharedOwned;
    // The slot is changed before the old controller is released, so that its destructor finds
    // another object there and leaves the new one in place.
    g_shared = this;
    g_sharedOwned = false;
    if (previous && ownedPrevious) {
        previous->release();
    }
}

QXPInputController::~QXPInputController()
{
    debugLog("QXPInputController - deallocated");
    // Gives back the retains taken in addCharacter for the characters still listed.
    for (QXPControllableCharacter* character : m_characters) {
        character->characterNode()->release();
    }
    // An older controller may be destroyed after a newer one took the slot; the newer one must
    // then stay.
    if (g_shared == this) {
        g_shared = nullptr;
        g_sharedOwned = false;
    }
}

QXPInputController* QXPInputController::sharedInputController()
{
    if (!g_shared) {
        // The result is not stored here because the constructor puts itself into g_shared. The
        // owned flag has to be set afterwards, since the constructor clears it.
        new QXPInputController();
        g_sharedOwned = true;
    }
    QXPKeypadForwarder::install();
    return g_shared;
}

// Unlike sharedInputController this creates nothing, so the result may be null.
QXPInputController* QXPInputController::currentInputController()
{
    return g_shared;
}

void QXPInputController::purgeSharedInstance()
{
    QXPInputController* shared = g_shared;
    g_shared = nullptr;
    g_sharedOwned = false;
    if (shared) {
        shared->release();
    }
}

// Skips only defeated characters, judged at the moment their turn comes. One that is taken off the
// list during the walk still receives the effect, because the walk runs on the snapshot.
template <class Effect>
void QXPInputController::forEachActiveCharacter(Effect effect)
{
    CharacterSnapshot snapshot(m_characters);
    for (QXPControllableCharacter* character : snapshot.list()) {
        if (character->characterState() != QXPControllableCharacter::kStateDefeated) {
            effect(character);
        }
    }
}

// Characters and motors react first, then subscribers, then spawners. A press of a move or motor
// action is remembered until its release; jump, rotate and shoot leave no entry in the list.
void QXPInputController::actionPressed(int action, CCObject* sender)
{
    KeepAlive keep(this);
    if (isMoveAction(action)) {
        // The entry goes in before the direction is computed, so the new press counts. Holding
        // right and then pressing up sends (1, 1).
        m_pressedActions.push_back(action);
        applyMoveDirection(moveDirection());
    } else if (isMotorAction(action)) {
        m_pressedActions.push_back(action);
        updateMotorSpeeds();
    } else {
        switch (action) {
        case kActionJump: forEachActiveCharacter([](QXPControllableCharacter* c) { c->jump(); }); break;
        case kActionRotateLeft:
            forEachActiveCharacter([](QXPControllableCharacter* c) { c->startRotateLeft(); });
            break;
        case kActionRotateRight:
            forEachActiveCharacter([](QXPControllableCharacter* c) { c->startRotateRight(); });
            break;
        case kActionShoot:
            forEachActiveCharacter([](QXPControllableCharacter* c) { c->setShooting(true); });
            break;
        // An action without a built-in effect still reaches its subscribers and spawners below.
        default: break;
        }
    }
    notifySubscribers(action, sender, true);
    setSpawning(action, true);
}

void QXPInputController::actionReleased(int action, CCObject* sender)
{
    KeepAlive keep(this);
    releaseAction(action);
    notifySubscribers(action, sender, false);
    setSpawning(action, false);
}

// Ends the effect on characters and motors only; subscribers and spawners are told by
// actionReleased.
void QXPInputController::releaseAction(int action)
{
    if (isMoveAction(action) || isMotorAction(action)) {
        // Removes every entry of the action, so one release ends it however many presses were
        // recorded. This must come before the recomputation below, or the released action would
        // still count.
        m_pressedActions.erase(std::remove(m_pressedActions.begin(), m_pressedActions.end(), action),
                               m_pressedActions.end());
        if (isMoveAction(action)) {
            applyMoveDirection(moveDirection());
        } else {
            updateMotorSpeeds();
        }
        return;
    }
    switch (action) {
    case kActionJump: forEachActiveCharacter([](QXPControllableCharacter* c) { c->releaseJump(); }); break;
    case kActionRotateLeft:
        forEachActiveCharacter([](QXPControllableCharacter* c) { c->stopRotateLeft(); });
        break;
    case kActionRotateRight:
        forEachActiveCharacter([](QXPControllableCharacter* c) { c->stopRotateRight(); });
        break;
    case kActionShoot:
        forEachActiveCharacter([](QXPControllableCharacter* c) { c->setShooting(false); });
        break;
    default: break;
    }
}

// Tells subscribers of a press and nothing more: no character or spawner reacts, no action is
// recorded as held, and no release follows from here.
void QXPInputController::notifyAction(CCObject* sender, int action, int filterId)
{
    // The filter of the call is not used: each entry's own filter decides.
    (void)filterId;
    KeepAlive keep(this);
    notifySubscribers(action, sender, true);
}

// Looks for the serial rather than the subscriber's address, so a subscriber that left and joined
// again during a notification is not mistaken for its old entry. find is used because operator[]
// would add an empty list.
bool QXPInputController::subscribed(int action, unsigned serial) const
{
    auto it = m_subscribers.find(action);
    if (it == m_subscribers.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [serial](const Subscription& s) { return s.serial == serial; });
}

void QXPInputController::notifySubscribers(int action, CCObject* sender, bool pressed)
{
    auto it = m_subscribers.find(action);
    if (it == m_subscribers.end()) {
        return;
    }
    // A copy, so callbacks may subscribe and unsubscribe; an entry removed meanwhile is skipped,
    // because its subscriber may be gone.
    const std::vector<Subscription> entries = it->second;
    // Stays -1 when the sender is no node or carries no model; a null sender is handled separately
    // by the match below.
    int senderModelId = -1;
    if (CCNode* node = dynamic_cast<CCNode*>(sender)) {
        if (QXModel* model = dynamic_cast<QXModel*>(node->getUserObject())) {
            senderModelId = static_cast<int>(model->id());
        }
    }
    for (const Subscription& entry : entries) {
        // The check is made against the live list just before each call. An entry added by a
        // callback is not in the copy and first hears the next action.
        if (!entry.subscriber || !subscribed(action, entry.serial)) {
            continue;
        }
        // With filter 7, a sender whose model id is 7 matches, id 8 does not, and neither does a
        // sender without a model. A null sender matches every filter, and filter 0 accepts every
        // sender.
        const bool matches = entry.filterId == 0 || !sender || (senderModelId >= 0 && senderModelId == entry.filterId);
        if (!matches) {
            continue;
        }
        if (pressed) {
            entry.subscriber->actionPressed(action, sender);
        } else {
            entry.subscriber->actionReleased(action, sender);
        }
    }
}

void QXPInputController::subscribeAction(int action, QXPActionSubscriber* subscriber, int filterId)
{
    // The same subscriber may be entered for several actions or with several filters; each entry
    // gets a serial of its own.
    m_subscribers[action].push_back(Subscription{subscriber, filterId, m_nextSerial++});
}

void QXPInputController::unsubscribeComponent(QXPActionSubscriber* subscriber)
{
    for (auto& list : m_subscribers) {
        auto& entries = list.second;
        // One call removes at most one entry, the earliest, from each action's list.
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [subscriber](const Subscription& s) { return s.subscriber == subscriber; });
        if (found != entries.end()) {
            entries.erase(found);
            debugLog("action unsubscribed");
        }
    }
}

void QXPInputController::setSpawning(int action, bool spawning)
{
    auto it = m_spawners.find(action);
    if (it == m_spawners.end()) {
        return;
    }
    // A copy, because a unit may add or remove spawners while it is being switched.
    const std::vector<QXPActionSpawner*> units = it->second;
    for (QXPActionSpawner* unit : units) {
        // Skip a unit that an earlier one removed: it may be gone.
        const auto& live = m_spawners[action];
        // The list is looked up again on each turn. If a unit cleared all spawners, operator[]
        // yields a new empty list and the remaining units are skipped.
        if (std::find(live.begin(), live.end(), unit) != live.end()) {
            unit->setSpawning(spawning);
        }
    }
}

// Characters

void QXPInputController::addCharacter(QXPControllableCharacter* character)
{
    if (!character) {
        return;
    }
    // The list holds a reference to the character's node, given back by removeCharacter, reset or
    // the destructor.
    character->characterNode()->retain();
    m_characters.push_back(character);
    m_noCharacterYet = false;
    // A character that arrives while a direction is held starts moving at once instead of waiting
    // for the next press.
    applyMoveDirection(moveDirection());
}

void QXPInputController::removeCharacter(QXPControllableCharacter* character)
{
    auto found = std::find(m_characters.begin(), m_characters.end(), character);
    if (found == m_characters.end()) {
        return;
    }
    // Keeps the health of the last character to leave from the front, for getFirstCharacterHealth
    // once the list is empty. With A and B listed, removing A makes B the first; removing B then
    // leaves B's health as the answer.
    if (found == m_characters.begin()) {
        m_departedFirstHealth = character->healthComponentModel();
    }
    m_characters.erase(found);
    // Comes last, because this may be the final reference and the character is still read above.
    character->characterNode()->release();
}

// Forgets characters, held actions and the last centre. Subscribers, motors and spawners stay
// registered and have their own removal calls.
void QXPInputController::reset()
{
    std::vector<QXPControllableCharacter*> characters;
    // Emptying the member first means that anything run by the releases below sees no
    // half-released list.
    characters.swap(m_characters);
    for (QXPControllableCharacter* character : characters) {
        character->characterNode()->release();
    }
    m_noCharacterYet = true;
    m_departedFirstHealth = nullptr;
    m_lastCenter = CCPoint(0.0f, 0.0f);
    m_pressedActions.clear();
}

int QXPInputController::charactersZOrder() const
{
    return m_characters.empty() ? 0 : m_characters.front()->characterNode()->getZOrder();
}

QXModelComponentHealth* QXPInputController::getFirstCharacterHealth() const
{
    return m_characters.empty() ? m_departedFirstHealth : m_characters.front()->healthComponentModel();
}

// Before the first character is added the answer is true, so a level still being set up does not
// count as lost. Once one has been added, an empty list means false until reset.
bool QXPInputController::hasAliveCharacters() const
{
    if (m_characters.empty()) {
        return m_noCharacterYet;
    }
    return std::any_of(m_characters.begin(), m_characters.end(), [](QXPControllableCharacter* c) {
        return c->characterState() != QXPControllableCharacter::kStateDefeated;
    });
}

// Averages the characters that are neither defeated nor removed: (100, 40) and (300, 80) give
// (200, 60). When none is left the last average is returned, so a caller following it does not
// jump to the origin.
CCPoint QXPInputController::getCharactersCenter()
{
    CCPoint sum(0.0f, 0.0f);
    int counted = 0;
    for (QXPControllableCharacter* character : m_characters) {
        const int state = character->characterState();
        if (state == QXPControllableCharacter::kStateDefeated || state == QXPControllableCharacter::kStateRemoved) {
            continue;
        }
        // A character with a fixed position is counted at the place it is heading for, not where
        // its node is now.
        const CCPoint p = character->hasFixedPosition() ? character->targetPosition()
                                                        : character->characterNode()->getPosition();
        sum = CCPoint(sum.x + p.x, sum.y + p.y);
        ++counted;
    }
    if (counted > 0) {
        m_lastCenter = CCPoint(sum.x / counted, sum.y / counted);
    }
    return m_lastCenter;
}

// Works from the level's models, so it gives a result before any runtime character is registered.
// Only direct children of initial sections are counted, and without any the result is (0, 0).
CCPoint QXPInputController::startCharactersCenter()
{
    CCPoint sum(0.0f, 0.0f);
    int counted = 0;
    for (QXModel* model : QXModelController::sharedInstance()->modelsOfClassRef("QXModelLevelSection")) {
        auto* section = dynamic_cast<QXModelLevelSection*>(model);
        if (!section || !section->isInitSection()) {
            continue;
        }
        CCArray* children = section->children();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* object = dynamic_cast<QXModelObject*>(children->objectAtIndex(i));
            if (object && object->classNameRef() == "QXModelObjectAssetCharacter") {
                const CCPoint p = object->position(0.0f, 0);
                sum = CCPoint(sum.x + p.x, sum.y + p.y);
                ++counted;
            }
        }
    }
    return counted > 0 ? CCPoint(sum.x / counted, sum.y / counted) : CCPoint(0.0f, 0.0f);
}

// Includes every listed character, defeated ones too, unlike getCharactersCenter.
CCRect QXPInputController::getCharactersBounds() const
{
    if (m_characters.empty()) {
        return CCRect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    b2AABB box = m_characters.front()->physicsAABB();
    for (size_t i = 1; i < m_characters.size(); ++i) {
        box.Combine(m_characters[i]->physicsAABB());
    }
    // Physics units to points: a box from (1, 2) to (3, 5) becomes origin (20, 40) and size 40 x
    // 60.
    const float ptm = 20.0f;
    return CCRect(box.lowerBound.x * ptm, box.lowerBound.y * ptm, (box.upperBound.x - box.lowerBound.x) * ptm,
                  (box.upperBound.y - box.lowerBound.y) * ptm);
}

void QXPInputController::killCharacters()
{
    CharacterSnapshot snapshot(m_characters);
    for (QXPControllableCharacter* character : snapshot.list()) {
        // Cleared first, so that invincibility is not in force when the defeated state is set.
        character->setInvincible(false);
        character->setCharacterState(QXPControllableCharacter::kStateDefeated);
    }
}

void QXPInputController::placeCharacters(const CCPoint& point)
{
    CharacterSnapshot snapshot(m_characters);
    for (QXPControllableCharacter* character : snapshot.list()) {
        // The target is set along with the position; a character with a fixed position would
        // otherwise keep its old destination. The update with zero time lets it process the new
        // place without advancing time.
        character->setTargetPosition(point);
        character->teleport(point);
        character->update(0.0f);
    }
}

void QXPInputController::moveCharactersBy(float dx, float dy)
{
    // Characters with a fixed position have their target shifted, the others are teleported. A
    // zero offset skips the teleport.
    forEachActiveCharacter([dx, dy](QXPControllableCharacter* c) {
        if (c->hasFixedPosition()) {
            const CCPoint t = c->targetPosition();
            c->setTargetPosition(CCPoint(t.x + dx, t.y + dy));
        } else if (dx != 0.0f || dy != 0.0f) {
            const CCPoint p = c->characterNode()->getPosition();
            c->teleport(CCPoint(p.x + dx, p.y + dy));
        }
    });
}

// Passes the offset to every listed character, whatever its state, and leaves the response to
// moveBy.
void QXPInputController::moveCharactersByInput(float dx, float dy)
{
    CharacterSnapshot snapshot(m_characters);
    for (QXPControllableCharacter* character : snapshot.list()) {
        character->moveBy(dx, dy);
    }
}

void QXPInputController::applyMoveDirection(const CCPoint& direction)
{
    forEachActiveCharacter([direction](QXPControllableCharacter* c) { c->setMoveDirection(direction.x, direction.y); });
}

// Opposite directions cancel, so left and right together give (0, 0). Motor actions share the list
// but add nothing, and the sum is not normalised.
CCPoint QXPInputController::moveDirection() const
{
    CCPoint direction(0.0f, 0.0f);
    for (int action : m_pressedActions) {
        const CCPoint v = moveVector(action);
        direction = CCPoint(direction.x + v.x, direction.y + v.y);
    }
    return direction;
}

// Motors

void QXPInputController::addMotor(b2RevoluteJoint* joint, QXModelLinker* linker)
{
    // The motor's speed is not touched here; it is set at the next press or release of a motor
    // action. The joint must be taken off the list before it is destroyed, because
    // updateMotorSpeeds uses the pointer.
    if (joint && linker) {
        m_motors.push_back(Motor{joint, linker});
    }
}

void QXPInputController::clearMotors()
{
    m_motors.clear();
}

void QXPInputController::removeMotor(b2Joint* joint)
{
    // The joint is only compared by address, not read.
    m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                  [joint](const Motor& m) { return m.joint == joint; }),
                   m_motors.end());
}

// Has to run before the body is destroyed: Box2D destroys attached joints along with it, and the
// test below reads each joint's bodies.
void QXPInputController::removeMotorsOfBody(b2Body* body)
{
    if (!body) {
        return;
    }
    m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                  [body](const Motor& m) {
                                      return m.joint->GetBodyA() == body || m.joint->GetBodyB() == body;
                                  }),
                   m_motors.end());
}

// The difference of the counts gives the sign: with a linker speed of 3, one clockwise press gives
// -3, one counter-clockwise press 3, and both together 0.
float QXPInputController::motorSpeedFor(QXModelLinker* linker) const
{
    const auto cw = std::count(m_pressedActions.begin(), m_pressedActions.end(), kActionMotorCW);
    const auto ccw = std::count(m_pressedActions.begin(), m_pressedActions.end(), kActionMotorCCW);
    return static_cast<float>(ccw - cw) * linker->speed();
}

void QXPInputController::updateMotorSpeeds()
{
    for (const Motor& motor : m_motors) {
        motor.joint->SetMotorSpeed(motorSpeedFor(motor.linker));
    }
}

// Spawners

void QXPInputController::addSpawner(QXPActionSpawner* spawner, int action)
{
    if (spawner) {
        m_spawners[action].push_back(spawner);
    }
}

void QXPInputController::removeSpawner(QXPActionSpawner* spawner)
{
    // Searches all actions, since a spawner may have been added under more than one.
    for (auto& list : m_spawners) {
        auto found = std::find(list.second.begin(), list.second.end(), spawner);
        if (found != list.second.end()) {
            list.second.erase(found);
        }
    }
}

void QXPInputController::clearSpawners()
{
    m_spawners.clear();
}

// Gamepad

void QXPInputController::gamepadButtonPressed(int button)
{
    debugLog("Gamepad press button: %i", button);
    if (const int action = actionForGamepadButton(button)) {
        // The null sender makes a gamepad press match every subscriber, whatever its filter.
        actionPressed(action, nullptr);
    }
}

void QXPInputController::gamepadButtonReleased(int button)
{
    debugLog("Gamepad release button: %i", button);
    if (const int action = actionForGamepadButton(button)) {
        actionReleased(action, nullptr);
    }
}

void QXPInputController::gamepadAxisMoved(int value, int axis)
{
    // Scales a signed 16-bit reading to -1 up to just under 1: 16384 becomes 0.5 and -32768
    // becomes -1.
    float v = static_cast<float>(value * (1.0 / 32768.0));
    if (std::fabs(v) < kGamepadDeadZone) {
        v = 0.0f;
    }
    debugLog("Gamepad axis: %i   value: %i   valueF: %f", axis, value, v);
    if (axis != 0 && axis != 1) {
        return;
    }
    CharacterSnapshot snapshot(m_characters);
    // A zero is passed on as well, so a stick returning to the dead zone resets that axis. The
    // held move actions play no part here.
    for (QXPControllableCharacter* character : snapshot.list()) {
        // Axis 1 drives horizontal movement and axis 0 vertical movement with its sign reversed.
        if (axis == 1) {
            character->setMoveX(v);
        } else {
            character->setMoveY(-v);
        }
    }
}
