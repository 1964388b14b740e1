#pragma once
// Small runtime objects and models for the world tests.
#include <box2d/box2d.h>

#include "model/QXModelController.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPGameFieldNode.h"
#include "runtime/QXPObject.h"

// A body with one box fixture (half extents in metres, density 1) whose user data is `owner`;
// the caller hands it to the owner's setBody.
inline b2Body* testBoxBody(QXPhysicsWorld* world, QXPObject* owner, b2BodyType type, const b2Vec2& centre,
                           float hx = 0.5f, float hy = 0.5f)
{
    b2BodyDef def;
    def.type = type;
    def.position = centre;
    b2Body* body = world->createBody(def);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    qxSetUserData(fd, owner);
    world->createFixture(body, fd);
    return body;
}

// A runtime object with a static box body that casts shadows or not.
class TestCaster : public QXPObject {
public:
    static TestCaster* create(QXPhysicsWorld* world, const b2Vec2& centre, float hx, float hy, bool casts)
    {
        TestCaster* object = new TestCaster(casts);
        object->autorelease();
        object->initPhysics(world, false);
        object->setBody(testBoxBody(world, object, b2_staticBody, centre, hx, hy));
        return object;
    }
    bool castsShadow() override { return m_casts; }

private:
    explicit TestCaster(bool casts) : m_casts(casts) {}
    bool m_casts;
};

// The scene's game-field node stand-in.
class TestGameField : public cocos2d::CCNode, public QXPGameFieldNode {
public:
    static TestGameField* create()
    {
        TestGameField* node = new TestGameField();
        node->autorelease();
        return node;
    }
};

template <class T>
T* makeModel(const char* className)
{
    return static_cast<T*>(QXModelController::sharedInstance()->createModel(className));
}
