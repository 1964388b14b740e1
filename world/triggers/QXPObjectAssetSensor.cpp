/*
 * Lets the asset build its body first, since the changes made here need one, then turns that body
 * into a weightless dynamic sensor.
 */
#include "world/triggers/QXPObjectAssetSensor.h"

#include "physics/QXPhysicsWorld.h"

void QXPObjectAssetSensor::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    QXPObjectAsset::initPhysics(world, bodyOptional);
    b2Body* body = this->body();
    if (!body || !world) {
        return;
    }
    world->setType(body, b2_dynamicBody);
    if (b2Fixture* fixture = body->GetFixtureList()) {
        fixture->SetSensor(true);
    }
    body->SetGravityScale(0.0f);
}
