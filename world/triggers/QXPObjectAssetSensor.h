#pragma once
#include "world/QXPObjectAsset.h"

// The trigger kinds that only detect contacts (logic, gatekeeper, screen jump, teleport): their
// body is dynamic so that it meets static and kinematic objects too, its fixture a sensor, and
// it has no gravity, so it stays where it was placed.
class QXPObjectAssetSensor : public QXPObjectAsset {
public:
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;

protected:
    using QXPObjectAsset::QXPObjectAsset;
};
