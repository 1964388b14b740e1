#pragma once
#include "world/triggers/QXPObjectAssetSensor.h"

class QXModelObjectAssetScreenJump;

// Switches to the screen named by its own "Name" when a living character touches it. The
// running gameplay scene serves the jump at the end of its frame.
class QXPObjectAssetScreenJump : public QXPObjectAssetSensor {
public:
    static QXPObjectAssetScreenJump* create(QXModelObjectAssetScreenJump* model);

    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;

private:
    explicit QXPObjectAssetScreenJump(QXModelObjectAssetScreenJump* model);
    QXModelObjectAssetScreenJump* m_jump = nullptr;
};
