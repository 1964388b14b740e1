#pragma once
#include <vector>
#include <box2d/box2d.h>
#include "cocos2d.h"
#include "runtime/QXPObjectKinds.h"

class QXComponent;
class QXModelObject;
class QXPhysicsWorld;

// Base of every runtime object node of a gameplay scene (and of the text objects of the
// screens). It carries the object's state (QXPObjectState) and a pending state, the object-kind
// mask (QXPObjectKind bits), its components, an optional physics body and the game-field node
// it lives in. Its parent calls `update` once per gameplay step (objects are never scheduled
// themselves); the update applies the pending state, ticks the components, updates the
// children, drops those that reached the removed state and hides the object outside the
// visible area.
//
// Ownership: the object holds one reference to each of its components and releases them when
// it goes. The game-field node is not retained (it is an ancestor). The body belongs to the
// physics world given to `initPhysics`; the object destroys it through that world when it
// goes (or on `destroyBody`), so that world must outlive the object. A model handed to
// `holdModel` is kept (one reference) until after the components and the body have gone.
class QXPObject : public cocos2d::CCNode {
public:
    QXPObject();
    ~QXPObject() override;

    // Per gameplay step, from the parent.
    void update(float dt) override;

    // Calls `reset` on every component, in order.
    virtual void resetComponents();
    virtual void reset() {}
    // Stores the state, then tells every component, in order.
    virtual void setState(int state);
    // 100 x 100 around the position (plus the parent's when the parent is not the game
    // field), in game-field coordinates.
    virtual cocos2d::CCRect boundingRect();
    virtual void activate() {}
    // The box, in metres, that Box2D keeps for the first child of the body's first fixture;
    // a zero box without one.
    virtual b2AABB physicsAABB();
    virtual void setSpawner(bool spawner) { m_spawner = spawner; }
    virtual void setGameFieldNode(cocos2d::CCNode* node) { m_gameFieldNode = node; }
    virtual void setTypeFlags(int flags) { m_typeFlags = flags; }
    // Visible when a positive-tagged child says so, without a game field, or when the bounding
    // rect meets the window in game-field coordinates grown by the deletion thresholds.
    virtual bool isInsideVisibleArea();
    // The visible area of `field` worked out once for a whole step: while it is in place, the
    // objects of that field read it instead of working it out each (the window and the
    // thresholds do not change inside a step; a field that moved gets it worked out afresh).
    // The scope puts back what was in place before it.
    class StepVisibleArea {
    public:
        explicit StepVisibleArea(const cocos2d::CCNode* field);
        ~StepVisibleArea();
        StepVisibleArea(const StepVisibleArea&) = delete;
        StepVisibleArea& operator=(const StepVisibleArea&) = delete;

    private:
        const StepVisibleArea* m_previous;
        const cocos2d::CCNode* m_field;
        cocos2d::CCPoint m_fieldPosition;
        cocos2d::CCRect m_rect;
        friend class QXPObject;
    };
    // The object model behind the object; none in the base.
    virtual QXModelObject* model() { return nullptr; }
    virtual bool castsShadow() { return false; }
    virtual void setControllable(bool controllable) { m_controllable = controllable; }
    // Called once the scene has put the object on the game field. The base only remembers the
    // world; kinds with a body create it through the world and hand it to `setBody`.
    // `bodyOptional`: still objects may do without a body.
    virtual void initPhysics(QXPhysicsWorld* world, bool bodyOptional);

    // Contacts, from the scene's contact listener for both objects of a contact (`physical`
    // false with a null contact when a character's ground probe reports the object). Nothing
    // here; asset objects answer them. Virtual in the base so that the listener, called for
    // every touching pair each step, needs no cast.
    virtual void beginContact(QXPObject* other, b2Contact* contact, bool physical)
    {
        (void)other;
        (void)contact;
        (void)physical;
    }
    virtual void endContact(QXPObject* other, b2Contact* contact)
    {
        (void)other;
        (void)contact;
    }
    virtual void preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold)
    {
        (void)other;
        (void)contact;
        (void)oldManifold;
    }

    // Appends a component: sets its owner to this object and takes over the caller's one
    // reference. Null is ignored.
    void addComponent(QXComponent* component);
    // Keeps the model behind this object alive for the object's life, for a model nothing else
    // keeps (a spawned copy of an unregistered unit, a character's replacement model): one
    // reference, dropped last, after the components and the body. A second call replaces it.
    void holdModel(cocos2d::CCObject* model);
    // A copy of the list, in the order added.
    std::vector<QXComponent*> components() const { return m_components; }
    // The first component of that kind, or null (the health component:
    // `componentOfType<QXComponentHealth>()`).
    template <class T>
    T* componentOfType() const
    {
        for (QXComponent* c : m_components) {
            if (T* match = dynamic_cast<T*>(c)) {
                return match;
            }
        }
        return nullptr;
    }
    // Gives each component the activity of the other's component at the same position
    // (`takeCopiedActivity`); stops at the end of the shorter list.
    void copyComponentActivity(QXPObject* other);
    // The z order of the node that holds this object directly inside the game field; 0 when
    // the object is not on the game field.
    int fieldZOrder();
    // Applied through setState at the start of the next update (for code running inside a
    // physics callback).
    void setPendingState(int state) { m_pendingState = state; }
    int pendingState() const { return m_pendingState; }

    // Design pixels per metre between nodes and bodies.
    static constexpr float kPixelsPerMetre = 20.0f;
    // The node follows the body: position = body position x 20, rotation = minus the body
    // angle in degrees. Nothing without a body.
    void placeNodeFromBody();
    // The body follows the node: the node's transform in game-field space (world space
    // without a game field) places the body at its translation / 20 with its angle. Queued by
    // the world while it steps. Nothing without a body.
    void placeBodyFromNode();

    b2Body* body() const { return m_body; }
    QXPhysicsWorld* physicsWorld() const { return m_physicsWorld; }
    // Destroys the body through its world now (queued by the world while it steps) and forgets
    // it. Nothing without one.
    void destroyBody();

    cocos2d::CCNode* gameFieldNode() const { return m_gameFieldNode; }
    int typeFlags() const { return m_typeFlags; }
    bool isSpawner() const { return m_spawner; }
    bool isActivated() const { return m_activated; }
    bool isControllable() const { return m_controllable; }
    int state() const { return m_state; }

    // What the scene's deletion test last kept this object on: the frame (a serial the scene
    // hands out; 0 for none) and the box it tested. The same box against the same frame is
    // kept again without testing the edges.
    struct KeptByDeletion {
        unsigned int frame = 0;
        cocos2d::CCRect box;
    };
    KeptByDeletion& keptByDeletion() { return m_keptByDeletion; }

    // The runtime object that a body or fixture belongs to, or null.
    static QXPObject* objectOf(const b2Body* body);
    static QXPObject* objectOf(const b2Fixture* fixture);

protected:
    void setActivated(bool activated) { m_activated = activated; }
    // The body made in `initPhysics` through the world given there; its user data becomes this
    // object. A body already held is destroyed first.
    void setBody(b2Body* body);

private:
    // Read every step: kept together, next to the node's own fields.
    int m_state = kObjectStateIdle;
    int m_typeFlags = 0;
    int m_pendingState = kObjectStateNone;
    bool m_spawner = false;
    bool m_activated = false;
    bool m_controllable = true;
    b2Body* m_body = nullptr;
    cocos2d::CCNode* m_gameFieldNode = nullptr;
    std::vector<QXComponent*> m_components;
    KeptByDeletion m_keptByDeletion;
    QXPhysicsWorld* m_physicsWorld = nullptr;
    cocos2d::CCObject* m_heldModel = nullptr;
};
