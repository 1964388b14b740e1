#pragma once
// Checked calls on single bodies, fixtures and rays, and the value checks the physics bridge
// shares. Box2D 2.4.1 is built with its assertions on, so anything from the data is checked
// here before it reaches Box2D: a refused call leaves the target unchanged and logs one line.
// Changes that touch the world (create, destroy, transform, type, enabled) go through
// `QXPhysicsWorld`, which also knows when the world is stepping.
#include <box2d/box2d.h>

// Beyond this, products of coordinates leave the float range inside Box2D's hull and mass code.
constexpr float kQXMaxCoordinate = 1e15f;

bool qxIsFinite(float v);
bool qxIsFinite(const b2Vec2& v);
// Finite and within kQXMaxCoordinate on both axes.
bool qxIsUsableCoordinate(const b2Vec2& v);
// Every field of the definition finite, dampings not negative.
bool qxIsValidBodyDef(const b2BodyDef& def);

// --- User data: Box2D 2.4 keeps an integer where 2.3 kept a pointer. ------------------------
void qxSetUserData(b2BodyDef& def, void* object);
void qxSetUserData(b2FixtureDef& def, void* object);
void qxSetUserData(b2JointDef& def, void* object);
void qxSetUserData(b2Body* body, void* object);
void qxSetUserData(b2Fixture* fixture, void* object);
// The object stored with the fixture (or body, joint); null for none or a null argument.
void* qxObjectOf(const b2Fixture* fixture);
void* qxObjectOf(const b2Body* body);
void* qxObjectOf(const b2Joint* joint);

// --- Motion. Refused, logged, when not finite. --------------------------------------------------
void qxSetLinearVelocity(b2Body* body, const b2Vec2& velocity);
void qxSetAngularVelocity(b2Body* body, float omega);

// The fixture's box; an empty box at the body's position when the body is disabled (it has
// no proxies then) or the child index is out of range.
b2AABB qxFixtureAABB(const b2Fixture* fixture, int childIndex = 0);

// Whether the fixture is still on the body.
bool qxHasFixture(const b2Body* body, const b2Fixture* fixture);
