/*
 * Counts character contacts on top of the sensor's own handling and marks a character for removal
 * once the model's allowance is used up.
 */
#include "world/triggers/QXPObjectAssetGatekeeper.h"

#include "base/DebugLog.h"
#include "model/catalog/QXModelPlacedAssets.h"

QXPObjectAssetGatekeeper* QXPObjectAssetGatekeeper::create(QXModelObjectAssetGatekeeper* model)
{
    auto* gatekeeper = new QXPObjectAssetGatekeeper(model);
    gatekeeper->autorelease();
    return gatekeeper;
}

QXPObjectAssetGatekeeper::QXPObjectAssetGatekeeper(QXModelObjectAssetGatekeeper* model)
    : QXPObjectAssetSensor(model), m_gatekeeper(model)
{
    setTypeFlags(kObjectKindLogic);
}

void QXPObjectAssetGatekeeper::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    QXPObjectAssetSensor::beginContact(other, contact, physical);
    debugLog("gatekeeper begin contact");
    if (!other || !(other->typeFlags() & kObjectKindCharacter) || !m_gatekeeper) {
        return;
    }
    // The count rises before the comparison: with an allowance of 2, contacts 1 and 2 pass and the
    // third is removed. A character that begins contact again is counted again.
    ++m_passed;
    // Inside the physics step: the removal waits for the character's next update.
    if (static_cast<float>(m_passed) > m_gatekeeper->passedAmount()) {
        other->setPendingState(kObjectStateRemoved);
    }
}
