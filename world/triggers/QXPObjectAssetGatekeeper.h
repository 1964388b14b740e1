#pragma once
#include "world/triggers/QXPObjectAssetSensor.h"

class QXModelObjectAssetGatekeeper;

// Lets "Passed Amount" characters pass and removes every later one on its next update.
class QXPObjectAssetGatekeeper : public QXPObjectAssetSensor {
public:
    static QXPObjectAssetGatekeeper* create(QXModelObjectAssetGatekeeper* model);

    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    int passedCount() const { return m_passed; }

private:
    explicit QXPObjectAssetGatekeeper(QXModelObjectAssetGatekeeper* model);
    QXModelObjectAssetGatekeeper* m_gatekeeper = nullptr;
    int m_passed = 0;
};
