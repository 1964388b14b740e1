#pragma once
#include "world/triggers/QXPObjectAssetSensor.h"

class QXModelObjectAssetLogic;

// A logic trigger: changes the velocity, position, rotation or scale of a unit of the chosen
// asset that touches it, by adding, multiplying or replacing; an empty modifier (or axis)
// leaves that value alone. "All" affects every unit.
class QXPObjectAssetLogic : public QXPObjectAssetSensor {
public:
    static QXPObjectAssetLogic* create(QXModelObjectAssetLogic* model);

    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    // The modifiers applied to `unit` (the contact's work, for a unit of the affected asset).
    void applyTo(QXPObjectAsset* unit);

private:
    explicit QXPObjectAssetLogic(QXModelObjectAssetLogic* model);
    QXModelObjectAssetLogic* m_logic = nullptr;
};
