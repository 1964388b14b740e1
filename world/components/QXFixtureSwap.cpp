/*
 * Exchanges a body's collision fixture for one built from another shape and later rebuilds the
 * owner's own. Everything rests on one table from owner to slot: a swap copies the outgoing
 * fixture's properties, destroys it, creates the new one and records who asked for it. A restore
 * compares that record with its caller, so a component whose swap was overtaken changes nothing.
 * The stored fixture and body pointers may outlive what they point to, so they are checked against
 * the owner's current body before use.
 */
#include "world/components/QXFixtureSwap.h"

#include <memory>
#include <unordered_map>

#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelPolygon.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPObject.h"

namespace {

// Held by value, because the fixture the numbers come from is destroyed before they are applied to
// its successor.
struct FixtureProperties {
    float density = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    b2Filter filter;
    bool sensor = false;

    static FixtureProperties of(const b2Fixture* fixture)
    {
        FixtureProperties p;
        p.density = fixture->GetDensity();
        p.friction = fixture->GetFriction();
        p.restitution = fixture->GetRestitution();
        p.filter = fixture->GetFilterData();
        p.sensor = fixture->IsSensor();
        return p;
    }
    void applyTo(b2FixtureDef& def) const
    {
        def.density = density;
        def.friction = friction;
        def.restitution = restitution;
        def.filter = filter;
        def.isSensor = sensor;
    }
};

// `holder` is only compared, not followed. `body` is kept to notice that the owner has been given
// a different body since the swap.
struct Slot {
    const void* holder = nullptr;
    b2Fixture* fixture = nullptr;
    b2Body* body = nullptr;
    // The owner's own fixture as it was before the first swap.
    FixtureProperties own;
};

// Built on first use and keyed by the owner's address. Entries leave through a restore, a refused
// swap or `forget`, so a component that goes away has to use one of these.
std::unordered_map<const QXPObject*, Slot>& slots()
{
    static std::unordered_map<const QXPObject*, Slot> table;
    return table;
}

// The slot's fixture while it is still on the owner's body.
b2Fixture* liveFixture(const QXPObject* owner, const Slot& slot)
{
    b2Body* body = owner->body();
    if (!body || body != slot.body || !slot.fixture || !qxHasFixture(body, slot.fixture)) {
        return nullptr;
    }
    return slot.fixture;
}

const QXModelPolygon* ownShape(QXPObject* owner)
{
    auto* model = dynamic_cast<QXModelObjectAsset*>(owner->model());
    return model ? model->shapeModel() : nullptr;
}

b2Fixture* createFixture(QXPObject* owner, const QXModelPolygon* shape, const FixtureProperties& props)
{
    b2FixtureDef def = shape->fixtureDef(owner->getScaleX(), owner->getScaleY());
    // Box2D clones the shape when it creates a fixture, so this one is ours to free on each return
    // path.
    std::unique_ptr<b2Shape> owned(const_cast<b2Shape*>(def.shape));
    if (!def.shape || !owner->physicsWorld()) {
        return nullptr;
    }
    props.applyTo(def);
    qxSetUserData(def, owner);
    return owner->physicsWorld()->createFixture(owner->body(), def);
}

}  // namespace

namespace QXFixtureSwap {

// Say move swaps in over an own fixture of friction 0.2, then slide swaps in over that. The first
// call stores 0.2 in `own`; the second finds move's fixture live, copies its values, leaves `own`
// alone and makes slide the holder. A later restore by move does nothing, while one by slide
// rebuilds the own shape with 0.2.
bool swapIn(QXPObject* owner, const void* holder, const QXModelPolygon* shape)
{
    if (!owner || !shape || !owner->body() || !owner->physicsWorld()) {
        return false;
    }
    b2Body* body = owner->body();
    b2FixtureDef def = shape->fixtureDef(owner->getScaleX(), owner->getScaleY());
    std::unique_ptr<b2Shape> owned(const_cast<b2Shape*>(def.shape));
    if (!def.shape) {
        return false;
    }
    auto found = slots().find(owner);
    b2Fixture* replaced = found != slots().end() ? liveFixture(owner, found->second) : nullptr;
    // Without a live swap the first fixture in the body's list counts as the owner's own. This
    // also covers a stale slot, whose `own` is then overwritten.
    const bool ownReplaced = replaced == nullptr;
    if (!replaced) {
        replaced = body->GetFixtureList();
    }
    if (!replaced) {
        return false;
    }
    const FixtureProperties props = FixtureProperties::of(replaced);
    props.applyTo(def);
    qxSetUserData(def, owner);
    QXPhysicsWorld* world = owner->physicsWorld();
    world->destroyFixture(body, replaced);
    b2Fixture* fixture = world->createFixture(body, def);
    Slot& slot = slots()[owner];
    if (ownReplaced) {
        slot.own = props;
    }
    slot.holder = fixture ? holder : nullptr;
    slot.fixture = fixture;
    slot.body = body;
    if (!fixture) {
        // Refused by the world: put the owner's own fixture back.
        if (const QXModelPolygon* own = ownShape(owner)) {
            createFixture(owner, own, slot.own);
        }
        slots().erase(owner);
        return false;
    }
    return true;
}

void restore(QXPObject* owner, const void* holder)
{
    if (!owner) {
        return;
    }
    auto found = slots().find(owner);
    if (found == slots().end() || found->second.holder != holder) {
        return;
    }
    // Copied because the erase destroys the entry and its values are still needed below. The claim
    // ends even when the owner has no body left.
    const Slot slot = found->second;
    slots().erase(found);
    b2Body* body = owner->body();
    if (!body || !owner->physicsWorld()) {
        return;
    }
    if (b2Fixture* fixture = liveFixture(owner, slot)) {
        owner->physicsWorld()->destroyFixture(body, fixture);
    }
    // A body that still carries some other fixture keeps it; the own shape would otherwise be
    // added beside it.
    if (!body->GetFixtureList()) {
        if (const QXModelPolygon* own = ownShape(owner)) {
            createFixture(owner, own, slot.own);
        }
    }
}

bool holds(const QXPObject* owner, const void* holder)
{
    auto found = slots().find(owner);
    // A null holder does not count as holding, even if a slot recorded null.
    return found != slots().end() && found->second.holder == holder && holder;
}

b2Fixture* fixtureOf(const QXPObject* owner, const void* holder)
{
    auto found = slots().find(owner);
    if (found == slots().end() || found->second.holder != holder) {
        return nullptr;
    }
    return liveFixture(owner, found->second);
}

void forget(const void* holder)
{
    for (auto it = slots().begin(); it != slots().end();) {
        if (it->second.holder == holder) {
            // `erase` returns the next valid iterator; the erased one must not be incremented.
            it = slots().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace QXFixtureSwap
