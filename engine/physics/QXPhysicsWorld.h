#pragma once
// The owner of one Box2D world. Everything that creates, destroys or moves things in the world
// goes through it, so that nothing reaches one of Box2D 2.4.1's assertions: refused calls
// return null or do nothing and log one line; changes asked for while the world is stepping
// (from a contact callback) or while it is telling listeners about a destruction are queued
// and run right after.
#include <memory>
#include <unordered_map>
#include <vector>
#include <box2d/box2d.h>
#include "physics/QXPostStepQueue.h"

// Bodies, fixtures and joints handed to a world must be its own: another world's are internal
// misuse (CC_ASSERT_OR_RETURN), refused with a log line where assertions are off.
class QXPhysicsWorld {
public:
    explicit QXPhysicsWorld(const b2Vec2& gravity);
    // Destroys the world with every body, fixture and joint in it. Destruction listeners are
    // not called for them: whoever holds pointers into the world goes first.
    ~QXPhysicsWorld();
    QXPhysicsWorld(const QXPhysicsWorld&) = delete;
    QXPhysicsWorld& operator=(const QXPhysicsWorld&) = delete;

    // For queries (bodies, joints, contacts, counts, ray casts through `rayCast`). Changes go
    // through this class.
    const b2World& box2d() const { return *m_world; }
    // True while stepping and while destruction listeners are being told.
    bool isBusy() const;

    // Null, logged, while busy or for a definition that is not finite.
    b2Body* createBody(const b2BodyDef& def);
    // Destroys now, or after the step while busy. Its fixtures and joints go with it (the
    // destruction listeners hear of each), and so does its queued work.
    void destroyBody(b2Body* body);
    // Null, logged, while busy or for an invalid shape; a negative density counts as 0. The
    // caller still owns and deletes the definition's shape.
    b2Fixture* createFixture(b2Body* body, const b2FixtureDef& def);
    // Does nothing when the fixture is no longer on the body.
    void destroyFixture(b2Body* body, b2Fixture* fixture);
    // Null, logged, while busy, for a missing body or a joint between a body and itself.
    b2Joint* createJoint(const b2JointDef& def);
    void destroyJoint(b2Joint* joint);

    // Refused, logged, when not finite or beyond kQXMaxCoordinate; queued while busy.
    void setTransform(b2Body* body, const b2Vec2& position, float angle);
    void setType(b2Body* body, b2BodyType type);
    void setEnabled(b2Body* body, bool enabled);

    // Box2D 2.3's mouse spring (frequency, damping ratio): set from the bodies' current masses
    // and recomputed before each step, as masses change with fixture swaps and `setType`. The
    // spring is forgotten with its joint.
    void setMouseSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio);

    // Skips rays of zero, tiny or non-finite length.
    void rayCast(b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to) const;

    void setGravity(const b2Vec2& gravity);
    // Not owned; must outlive the world or be reset to null first. The listener must not change
    // the world except through this class (its changes are queued).
    void setContactListener(b2ContactListener* listener);
    // Not owned, as above.
    void setDebugDraw(b2Draw* draw);
    void drawDebugData();

    // Box2D keeps one destruction listener per world; this class holds that one and tells each
    // listener added here of every joint and fixture that Box2D destroys implicitly with its
    // body, so that holders of those pointers can forget them. Not owned; a listener may be
    // removed while it is being told. Joints and fixtures destroyed by `destroyJoint` and
    // `destroyFixture` are not reported: their caller knows.
    void addDestructionListener(b2DestructionListener* listener);
    void removeDestructionListener(b2DestructionListener* listener);

    // Recomputes the mouse springs, steps (when dt is finite and above 0), then runs the work
    // queued during the step. Does nothing while busy.
    void step(float dt, int velocityIterations, int positionIterations);

    size_t queuedCount() const { return m_queue.size(); }

private:
    class Goodbyes;
    struct Spring {
        float frequencyHz;
        float dampingRatio;
    };

    // Queues `work` when busy and says so.
    bool deferred(std::function<void()> work, const void* a, const void* b = nullptr,
                  const void* c = nullptr);
    void forgetJoint(b2Joint* joint);
    void forgetFixture(b2Fixture* fixture);
    void runQueue();

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Goodbyes> m_goodbyes;
    QXPostStepQueue m_queue;
    std::unordered_map<const b2Joint*, Spring> m_springs;
    std::vector<b2DestructionListener*> m_listeners;
    int m_destroying = 0;
    bool m_telling = false;
};
