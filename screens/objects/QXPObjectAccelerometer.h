#pragma once
#include "input/CCAccelerometer.h"
#include "screens/objects/QXPObjectManipulator.h"

class QXModelObjectAccelerometer;

// The one process-wide tilt control, the engine's accelerometer delegate: each sample becomes a
// move direction or a lean of the characters, by the model the current screen gave it (none:
// off). Screens set their model, or null, as they initialise.
//
// Lifetime: created on first use, deleted by `destroyShared` (the application delegate's
// destructor). It leaves the accelerometer only while a director still exists, and never
// creates one, so deleting it at process exit is safe.
class QXPObjectAccelerometer : public QXPObjectManipulator, public cocos2d::CCAccelerometerDelegate {
public:
    static QXPObjectAccelerometer* sharedInstance();
    // The instance or null, never creating one.
    static QXPObjectAccelerometer* existingInstance();
    static void destroyShared();

    // Null, or a model of another class, turns the control off.
    void setModel(QXModelObjectManipulator* model) override;
    float sensitivity() override;
    void didAccelerate(cocos2d::CCAcceleration* acceleration) override;

    QXModelObjectAccelerometer* model() const { return m_accelerometer; }

private:
    QXPObjectAccelerometer();
    ~QXPObjectAccelerometer() override;

    QXModelObjectAccelerometer* m_accelerometer = nullptr;
};
