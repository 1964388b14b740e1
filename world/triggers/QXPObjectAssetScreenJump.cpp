/*
 * Turns the touch of a character that is neither defeated nor removed into a jump request to the
 * current gameplay scene. When the current screen is not such a scene, the touch does nothing.
 */
#include "world/triggers/QXPObjectAssetScreenJump.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "screens/QXPScreenFlow.h"
#include "world/QXPScreenScene.h"

QXPObjectAssetScreenJump* QXPObjectAssetScreenJump::create(QXModelObjectAssetScreenJump* model)
{
    auto* jump = new QXPObjectAssetScreenJump(model);
    jump->autorelease();
    return jump;
}

QXPObjectAssetScreenJump::QXPObjectAssetScreenJump(QXModelObjectAssetScreenJump* model)
    : QXPObjectAssetSensor(model), m_jump(model)
{
    setTypeFlags(kObjectKindLogic);
}

void QXPObjectAssetScreenJump::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    QXPObjectAssetSensor::beginContact(other, contact, physical);
    if (!other || !m_jump || !(other->typeFlags() & kObjectKindCharacter) ||
        other->state() == kObjectStateDefeated || other->state() == kObjectStateRemoved) {
        return;
    }
    auto* scene = dynamic_cast<QXPScreenScene*>(QXPScreenFlow::sharedScreenFlow()->currentScreenScene());
    if (!scene) {
        return;
    }
    // The third argument is false only for the function "kStartCheckpointJump"; any other text
    // gives true.
    scene->jumpToScreen(m_jump->name(), m_jump->pauseCurrentWorld(), m_jump->function() != "kStartCheckpointJump",
                        true);
}
