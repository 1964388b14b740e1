#pragma once
#include <box2d/box2d.h>

// The contact listener of a gameplay scene's world: hands every begin contact, end contact and
// pre-solve to both runtime objects of the contact (the fixtures' user data); asset objects
// answer them, other objects ignore them. Its calls run inside
// the world's step: handlers must not create or destroy anything in the world there.
class QXPContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};
