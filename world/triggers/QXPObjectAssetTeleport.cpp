/*
 * Moves characters between teleports in two steps. A contact only records the character and puts a
 * removal listener on it; the next update sets the active state, which runs the transfer and
 * queues the character for each partner in range. As long as no partner is found, the teleport
 * stays active, takes no other character and tries again on each update.
 */
#include "world/triggers/QXPObjectAssetTeleport.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPScreenScene.h"

QXPObjectAssetTeleport* QXPObjectAssetTeleport::create(QXModelObjectAssetTeleport* model)
{
    auto* teleport = new QXPObjectAssetTeleport(model);
    teleport->autorelease();
    return teleport;
}

QXPObjectAssetTeleport::QXPObjectAssetTeleport(QXModelObjectAssetTeleport* model)
    : QXPObjectAssetSensor(model), m_teleport(model)
{
    setTypeFlags(kObjectKindTeleport);
    setCollisionType(1);
}

QXPObjectAssetTeleport::~QXPObjectAssetTeleport()
{
    // The object may outlive us: its removal listener must not call back into freed memory.
    letGo();
}

float QXPObjectAssetTeleport::groupId() const
{
    return m_teleport ? m_teleport->groupId() : 0.0f;
}

void QXPObjectAssetTeleport::letGo()
{
    if (m_listened) {
        m_listened->removeListener(this);
    }
    m_listened = nullptr;
    m_attached = nullptr;
}

void QXPObjectAssetTeleport::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    QXPObjectAssetSensor::beginContact(other, contact, physical);
    if (!m_teleport || !isControllable() || m_teleport->exitOnly() || state() == kObjectStateActive ||
        state() == kObjectStateDefeated) {
        return;
    }
    auto* object = dynamic_cast<QXPObjectAsset*>(other);
    if (!object || !(object->typeFlags() & kObjectKindCharacter) || (object->typeFlags() & kObjectKindSpawned) ||
        object->state() == kObjectStateDefeated) {
        return;
    }
    // The former object's listener has to go before the pointers are overwritten, or it could no
    // longer be taken back.
    letGo();
    m_attached = object;
    m_listened = object;
    object->addListener(kListenerRemoval, this, &QXPObjectAssetTeleport::onAttachedRemoved);
}

void QXPObjectAssetTeleport::update(float dt)
{
    (void)dt;
    // No asset update: a teleport has no components and is never hidden.
    if (m_attached) {
        setState(kObjectStateActive);
    }
}

void QXPObjectAssetTeleport::setState(int state)
{
    QXPObjectAssetSensor::setState(state);
    if (state == kObjectStateRemoved) {
        letGo();
        return;
    }
    if (state == kObjectStateActive && m_attached) {
        transfer();
    }
}

void QXPObjectAssetTeleport::transfer()
{
    auto* scene = dynamic_cast<QXPScreenScene*>(QXPScreenFlow::sharedScreenFlow()->currentScreenScene());
    if (!scene) {
        return;
    }
    QXPObjectAsset* object = m_attached;
    const float radius = m_teleport->searchRadius();
    bool queued = false;
    for (QXPObjectAssetTeleport* partner : scene->teleportsInGroup(groupId())) {
        // The limit itself is outside: with a radius of 200, a partner at 199 is served and one at
        // 200 is not.
        if (partner == this || partner->getPosition().getDistance(getPosition()) >= radius) {
            continue;
        }
        scene->queueTeleport(object, partner);
        // beginContact ignores contacts while not controllable, so the partner does not send the
        // arriving character straight back.
        partner->setControllable(false);
        queued = true;
    }
    if (!queued) {
        return;
    }
    if (m_teleport->deleteInputObject()) {
        // The listener is dropped before the object is removed, so that removal does not come back
        // through onAttachedRemoved in the middle of the transfer.
        letGo();
        object->setState(kObjectStateRemoved);
        setControllable(true);
        setState(kObjectStateIdle);
    } else {
        // Sent once per attachment (else every update would build another copy at each
        // partner). The listener stays, so the object's removal still gives this teleport back
        // its control; back in state 0 it can take the next attachment.
        m_attached = nullptr;
        setState(kObjectStateIdle);
    }
    if (m_teleport->singleUse()) {
        setState(kObjectStateRemoved);
    }
}

void QXPObjectAssetTeleport::onAttachedRemoved(QXPObjectAsset* object, QXPObject* other)
{
    (void)object;
    (void)other;
    // The object is already going, so the pointers are just cleared; its listener is not taken
    // back here.
    m_attached = nullptr;
    m_listened = nullptr;
    setControllable(true);
    setState(kObjectStateIdle);
}
