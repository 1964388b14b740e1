// A unit with distance-based sleep stops once it has travelled its sleep distance.
#include "UnitFixture.h"

#include "model/catalog/QXModelComponents.h"

USING_NS_CC;

// Both cases share the speed and the distance of 300 and differ only in the sleep key, so the key
// alone decides whether the distance counts.
TEST_F(UnitTest, DistanceSleepStopsAMoverAfterItsSleepDistance)
{
    using U = QXModelObjectAssetUnit;
    const struct {
        const char* sleep;
        bool stops;
    } cases[] = {{"kDistanceBasedSleep", true}, {"kNoWakeup", false}};
    for (const auto& c : cases) {
        U* model = makeUnitModel(makeObstacle());
        auto* wake = makeModel<QXModelComponentWakeup>("QXModelComponentWakeup");
        wake->slots().enumAttr(QXModelComponentWakeup::kSleep)->setValue(c.sleep);
        wake->slots().floatAttr(QXModelComponentWakeup::kSleepDistance)->setValue(300.0f);
        model->addComponent(wake);
        model->slots().enumAttr(U::kMovementType)->setValue("kMovementLinear");
        model->setLinearVelocity(ccp(10, 0)); // 320 pixels a second
        QXPObjectAssetUnit* unit = makeUnit(model, ccp(100, 100), false);
        unit->activate();
        float stoppedAt = -1.0f;
        // Up to two seconds, or 640 pixels, which is more than twice the sleep distance. A unit
        // that never stops leaves stoppedAt at -1.
        for (int frame = 1; frame <= 120 && stoppedAt < 0.0f; ++frame) {
            unit->update(1.0f / 60.0f);
            world->step(1.0f / 60.0f, 6, 6);
            if (unit->isStopped()) {
                stoppedAt = frame / 60.0f;
            }
        }
        if (!c.stops) {
            EXPECT_LT(stoppedAt, 0.0f) << c.sleep;
            continue;
        }
        // 300 / 320 s, seen on the update after the limit is passed.
        EXPECT_NEAR(stoppedAt, 0.9375f, 2.5f / 60.0f) << c.sleep;
        const float x = unit->getPositionX();
        // Start 100 plus 300 travelled. The unit covers about 5.3 pixels a frame, so 12 allows
        // roughly two frames of overshoot.
        EXPECT_NEAR(x, 400.0f, 12.0f);
        // Half a second more would carry a unit that was still moving another 160 pixels.
        for (int frame = 0; frame < 30; ++frame) {
            unit->update(1.0f / 60.0f);
            world->step(1.0f / 60.0f, 6, 6);
        }
        EXPECT_NEAR(unit->getPositionX(), x, 0.5f) << "stays where it stopped";
        EXPECT_FLOAT_EQ(unit->body()->GetLinearVelocity().Length(), 0.0f);
    }
}
