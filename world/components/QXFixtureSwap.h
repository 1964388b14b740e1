#pragma once
#include <box2d/box2d.h>

class QXModelPolygon;
class QXPObject;

// The one swapped-fixture slot of each owner, shared by its move, iso-jump and slide
// components. A swap replaces whatever collision fixture the body carries (the owner's own, or
// another component's swap) and keeps its density, friction, restitution, filter and sensor
// flag. An end undoes the swap only while the slot still holds that component's swap; the
// owner's own fixture comes back, with the properties it had before the first swap, only when
// the body is left without a fixture. Holders are told apart by identity, never by fixture
// address (Box2D hands a freed fixture's address to the next one).
//
// Fixtures go through the owner's physics world; call outside a physics step.
namespace QXFixtureSwap {

// Builds the fixture from `shape` at the owner's scale X and Y with the owner as user data and
// puts it in place of the body's current collision fixture. False, changing nothing, without a
// shape, when the shape yields no Box2D shape, or without a body with a fixture.
bool swapIn(QXPObject* owner, const void* holder, const QXModelPolygon* shape);
// Ends `holder`'s swap (see above); nothing when the slot holds another's swap or none.
void restore(QXPObject* owner, const void* holder);
// Whether the slot holds `holder`'s swap.
bool holds(const QXPObject* owner, const void* holder);
// The fixture `holder` swapped in, or null.
b2Fixture* fixtureOf(const QXPObject* owner, const void* holder);
// Drops `holder`'s claim without touching the body (its component is going with the owner).
void forget(const void* holder);

}  // namespace QXFixtureSwap
