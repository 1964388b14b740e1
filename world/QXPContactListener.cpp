#include "world/QXPContactListener.h"

#include "runtime/QXPObject.h"

namespace {

// Calls `call(self, other)` for each side of the contact, the other side being the other runtime
// object; nothing unless both fixtures belong to one. Kinds without contact handling answer
// with the base's no-ops.
template <class Call>
void tellBoth(b2Contact* contact, Call call)
{
    QXPObject* a = QXPObject::objectOf(contact->GetFixtureA());
    QXPObject* b = QXPObject::objectOf(contact->GetFixtureB());
    if (!a || !b) {
        return;
    }
    call(a, b);
    call(b, a);
}

} // namespace

void QXPContactListener::BeginContact(b2Contact* contact)
{
    tellBoth(contact, [contact](QXPObject* self, QXPObject* other) { self->beginContact(other, contact, true); });
}

void QXPContactListener::EndContact(b2Contact* contact)
{
    tellBoth(contact, [contact](QXPObject* self, QXPObject* other) { self->endContact(other, contact); });
}

void QXPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    tellBoth(contact, [contact, oldManifold](QXPObject* self, QXPObject* other) {
        self->preSolve(other, contact, oldManifold);
    });
}
