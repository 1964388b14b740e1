/*
 * Hands motion samples to at most one registered delegate. A reading passed to update is packed
 * into a CCAcceleration and given to the delegate before update returns; with no delegate it is
 * dropped.
 */
#pragma once
#include "base/CCObject.h"

NS_CC_BEGIN

struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};

// One delegate slot. No desktop device feeds it; tests inject samples.
class CCAccelerometer {
public:
    // Stores a bare pointer; pass null before the delegate dies.
    void setDelegate(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_delegate; }
    void setAccelerometerInterval(float interval) { m_interval = interval; }
    float getAccelerometerInterval() const { return m_interval; }
    void update(double x, double y, double z, double timestamp);

private:
    CCAccelerometerDelegate* m_delegate = nullptr;
    float m_interval = 1.0f / 60.0f;
};

NS_CC_END
