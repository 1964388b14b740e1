#pragma once
#include <map>
#include <vector>
#include <box2d/box2d.h>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {
class CCMenuItem;
class CCNode;
}
class QXModelComponentHealth;
class QXModelGeneralSettings;
class QXModelLinker;
class QXPActionSpawner;
class QXPActionSubscriber;
class QXPControllableCharacter;

// Game actions: every player input ends as one of these small numbers.
enum QXPGameAction {
    kActionMoveUp = 1,
    kActionMoveDown = 2,
    kActionMoveRight = 3,
    kActionMoveLeft = 4,
    kActionJump = 5,
    kActionRotateLeft = 6,
    kActionRotateRight = 7,
    kActionShoot = 8,
    kActionMotorCW = 9,
    kActionMotorCCW = 10,
    kActionButtonPressed = 11,  // action button pressed, switch on
    kActionButtonReleased = 12, // action button released, switch off
    kActionSwipeLeft = 13,
    kActionSwipeRight = 14,
    kActionSwipeUp = 15,
    kActionSwipeDown = 16,
};

// Turns game actions into effects on the characters and motor joints of the running gameplay
// scene, starts and stops spawners bound to an action and tells the subscribers of each action.
// Also keeps the scene's characters and the process-wide registry of key-bound buttons.
//
// The newest controller is the shared one. A gameplay scene makes its own (`new`) and, when it
// goes, purges it if it is still the shared one, else releases it. A controller made on first
// use belongs to the shared slot, which releases it when a newer controller takes the slot
// (so none is left behind per scene round trip); keep a reference to hold one longer.
// Controllers never take keypad events themselves: one process-wide forwarder does
// (QXPKeypadForwarder).
//
// Ownership: characters' nodes are retained while listed; subscribers, spawners, motor joints,
// linkers and key-bound buttons are plain pointers whose owners remove them before they go
// (motor entries are dropped when Box2D destroys their joint: `removeMotor`).
class QXPInputController : public cocos2d::CCObject {
public:
    QXPInputController();
    ~QXPInputController() override;

    // The shared controller, created on first use; the keypad forwarder joins the director
    // here too.
    static QXPInputController* sharedInputController();
    // The shared controller or null, never creating one.
    static QXPInputController* currentInputController();
    // Releases the shared controller; none is shared afterwards.
    static void purgeSharedInstance();

    // Actions (see QXPGameAction): built-in effect, then subscribers, then spawners.
    void actionPressed(int action, cocos2d::CCObject* sender);
    void actionReleased(int action, cocos2d::CCObject* sender);
    // Subscribers only (swipes, switches), as presses.
    void notifyAction(cocos2d::CCObject* sender, int action, int filterId);
    // Filter 0 takes every sender; otherwise only null senders and senders whose user object
    // is a model of that id.
    void subscribeAction(int action, QXPActionSubscriber* subscriber, int filterId);
    // The first entry of the subscriber in every action's list.
    void unsubscribeComponent(QXPActionSubscriber* subscriber);

    // The ten on-screen control buttons (menu callbacks, sender ignored).
    void characterMoveUpPressed(cocos2d::CCObject*) { actionPressed(kActionMoveUp, nullptr); }
    void characterMoveUpReleased(cocos2d::CCObject*) { actionReleased(kActionMoveUp, nullptr); }
    void characterMoveDownPressed(cocos2d::CCObject*) { actionPressed(kActionMoveDown, nullptr); }
    void characterMoveDownReleased(cocos2d::CCObject*) { actionReleased(kActionMoveDown, nullptr); }
    void characterMoveRightPressed(cocos2d::CCObject*) { actionPressed(kActionMoveRight, nullptr); }
    void characterMoveRightReleased(cocos2d::CCObject*) { actionReleased(kActionMoveRight, nullptr); }
    void characterMoveLeftPressed(cocos2d::CCObject*) { actionPressed(kActionMoveLeft, nullptr); }
    void characterMoveLeftReleased(cocos2d::CCObject*) { actionReleased(kActionMoveLeft, nullptr); }
    void characterJumpPressed(cocos2d::CCObject*) { actionPressed(kActionJump, nullptr); }
    void characterJumpReleased(cocos2d::CCObject*) { actionReleased(kActionJump, nullptr); }
    void characterRotateLeftPressed(cocos2d::CCObject*) { actionPressed(kActionRotateLeft, nullptr); }
    void characterRotateLeftReleased(cocos2d::CCObject*) { actionReleased(kActionRotateLeft, nullptr); }
    void characterRotateRightPressed(cocos2d::CCObject*) { actionPressed(kActionRotateRight, nullptr); }
    void characterRotateRightReleased(cocos2d::CCObject*) { actionReleased(kActionRotateRight, nullptr); }
    void characterShootPressed(cocos2d::CCObject*) { actionPressed(kActionShoot, nullptr); }
    void characterShootReleased(cocos2d::CCObject*) { actionReleased(kActionShoot, nullptr); }
    void motorSpinCWPressed(cocos2d::CCObject*) { actionPressed(kActionMotorCW, nullptr); }
    void motorSpinCWReleased(cocos2d::CCObject*) { actionReleased(kActionMotorCW, nullptr); }
    void motorSpinCCWPressed(cocos2d::CCObject*) { actionPressed(kActionMotorCCW, nullptr); }
    void motorSpinCCWReleased(cocos2d::CCObject*) { actionReleased(kActionMotorCCW, nullptr); }

    // Characters.
    void addCharacter(QXPControllableCharacter* character);
    void removeCharacter(QXPControllableCharacter* character);
    // Characters out, no character yet, last centre and held actions cleared; motors,
    // spawners and subscribers stay.
    void reset();
    const std::vector<QXPControllableCharacter*>& getCharacters() const { return m_characters; }
    int charactersZOrder() const;
    // The first character's health model; once the last character has gone (a defeated one
    // leaves at the end of its defeated animation, which may be before the game-over delay
    // runs out), the health model of the character that was first when it left, until `reset`.
    QXModelComponentHealth* getFirstCharacterHealth() const;
    bool hasAliveCharacters() const;
    cocos2d::CCPoint getCharactersCenter();
    // The average start position of the character models in init sections; (0, 0) without.
    static cocos2d::CCPoint startCharactersCenter();
    // Design pixels; the zero rectangle without characters.
    cocos2d::CCRect getCharactersBounds() const;
    void killCharacters();
    void placeCharacters(const cocos2d::CCPoint& point);
    void moveCharactersBy(float dx, float dy);
    void moveCharactersByInput(float dx, float dy);
    void applyMoveDirection(const cocos2d::CCPoint& direction);
    // Sum of the held move actions' vectors, one per press.
    cocos2d::CCPoint moveDirection() const;

    // Motors driven by actions 9 and 10 at the linker's "Speed".
    void addMotor(b2RevoluteJoint* joint, QXModelLinker* linker);
    void clearMotors();
    // Box2D destroyed (or is about to destroy) the joint.
    void removeMotor(b2Joint* joint);
    // Forgets motors whose joint Box2D destroys with its body: the scene adds it to its
    // physics world (QXPhysicsWorld::addDestructionListener) and removes it before the
    // controller goes. Owned by the controller.
    b2DestructionListener* motorJointListener() { return &m_jointListener; }
    // Every motor whose joint is attached to the body.
    void removeMotorsOfBody(b2Body* body);
    size_t motorCount() const { return m_motors.size(); }
    // (held presses of 10 - held presses of 9) x "Speed".
    float motorSpeedFor(QXModelLinker* linker) const;

    void addSpawner(QXPActionSpawner* spawner, int action);
    // The first occurrence in each action's list.
    void removeSpawner(QXPActionSpawner* spawner);
    void clearSpawners();

    // Key-bound buttons (key codes in the data's Qt numbering), process-wide.
    static void registerKeyButton(int key, cocos2d::CCMenuItem* button);
    // Every occurrence of the button under the key.
    static void unregisterKeyButton(int key, cocos2d::CCMenuItem* button);
    // Selects (press) or unselects and activates (release) the buttons of the key whose
    // enclosing screen is `screen`; true when one matched.
    static bool pressKeyButtons(int key, cocos2d::CCNode* screen);
    static bool releaseKeyButtons(int key, cocos2d::CCNode* screen);
    // The action of the first of the ten key bindings equal to `key`, 0 for none.
    static int actionForKey(const QXModelGeneralSettings* settings, int key);
    // A keyboard key: the top-most screen's buttons bound to it, else the key bindings.
    void keyPressed(int key, cocos2d::CCNode* topMostScreen, const QXModelGeneralSettings* settings);
    void keyReleased(int key, cocos2d::CCNode* topMostScreen, const QXModelGeneralSettings* settings);

    // Gamepad, already in the listener's numbering.
    void gamepadButtonPressed(int button);
    void gamepadButtonReleased(int button);
    void gamepadAxisMoved(int value, int axis);
    // The keypad's confirm (11) and direction (12-15) codes to the running screen.
    void keypadKeyPressed(int code);

private:
    struct Subscription {
        QXPActionSubscriber* subscriber;
        int filterId;
        unsigned serial;
    };
    struct Motor {
        b2RevoluteJoint* joint;
        QXModelLinker* linker;
    };
    class JointListener : public b2DestructionListener {
    public:
        explicit JointListener(QXPInputController* owner) : m_owner(owner) {}
        void SayGoodbye(b2Joint* joint) override { m_owner->removeMotor(joint); }
        void SayGoodbye(b2Fixture*) override {}

    private:
        QXPInputController* m_owner;
    };
    template <class Effect>
    void forEachActiveCharacter(Effect effect);
    void releaseAction(int action);
    void updateMotorSpeeds();
    void notifySubscribers(int action, cocos2d::CCObject* sender, bool pressed);
    bool subscribed(int action, unsigned serial) const;
    void setSpawning(int action, bool spawning);

    std::vector<QXPControllableCharacter*> m_characters;
    std::vector<int> m_pressedActions;
    std::vector<Motor> m_motors;
    std::map<int, std::vector<QXPActionSpawner*>> m_spawners;
    std::map<int, std::vector<Subscription>> m_subscribers;
    unsigned m_nextSerial = 1;
    bool m_noCharacterYet = true;
    // Not owned: a registered model of the character's asset.
    QXModelComponentHealth* m_departedFirstHealth = nullptr;
    cocos2d::CCPoint m_lastCenter;
    JointListener m_jointListener{this};
};
