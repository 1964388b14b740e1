#include "world/QXPContactListener.h"

#include "runtime/QXPObject.h"
#include "world/QXPObjectAsset.h"

namespace {

// Calls `call(self, other)` for each side of the contact that is an asset object, the other
// side being the other runtime object; nothing unless both fixtures belong to one.
template <class Call>
void tellBoth(b2Contact* contact, Call call)
{
    QXPObject* a = QXPObject::objectOf(contact->GetFixtureA());
    QXPObject* b = QXPObject::objectOf(contact->GetFixtureB());
    if (!a || !b) {
        return;
    }
    if (auto* asset = dynamic_cast<QXPObjectAsset*>(a)) {
        call(asset, b);
    }
    if (auto* asset = dynamic_cast<QXPObjectAsset*>(b)) {
        call(asset, a);
    }
}

} // namespace

void QXPContactListener::BeginContact(b2Contact* contact)
{
    tellBoth(contact, [contact](QXPObjectAsset* self, QXPObject* other) { self->beginContact(other, contact, true); });
}

void QXPContactListener::EndContact(b2Contact* contact)
{
    tellBoth(contact, [contact](QXPObjectAsset* self, QXPObject* other) { self->endContact(other, contact); });
}

void QXPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    tellBoth(contact, [contact, oldManifold](QXPObjectAsset* self, QXPObject* other) {
        self->preSolve(other, contact, oldManifold);
    });
}
