// A logic trigger acting on a real unit: its position and rotation arrive as the unit's pending
// operations, and a linear mover takes the new move vector.
#include "UnitFixture.h"

#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "world/triggers/QXPObjectAssetLogic.h"

USING_NS_CC;

namespace {

using L = QXModelObjectAssetLogic;

class LogicUnitTest : public UnitTest {
protected:
    // A logic trigger on units of `obstacle` with the operation; every modifier empty.
    QXPObjectAssetLogic* logicFor(QXModel* obstacle, const char* operation)
    {
        auto* model = makeModel<L>("QXModelObjectAssetLogic");
        model->slots().enumAttr(L::kAffectedAsset)->setValue(std::to_string(obstacle->id()));
        model->slots().enumAttr(L::kAffectOperation)->setValue(operation);
        // Each modifier is emptied first, so a test switches on just the ones it is about. A
        // modifier left filled would be applied as well, and with kReplace its stored value would
        // overwrite the unit's own.
        for (QXPAttributePoint* p : {model->positionModifierAttribute(), model->scaleModifierAttribute(),
                                     model->linearVelocityModifierAttribute()}) {
            p->setXEmpty(true);
            p->setYEmpty(true);
        }
        model->rotationModifierAttribute()->setEmpty(true);
        model->angularVelocityModifierAttribute()->setEmpty(true);
        return hold(QXPObjectAssetLogic::create(model));
    }
};

} // namespace

TEST_F(LogicUnitTest, PositionAndRotationReachTheUnitAndMoveItOnItsNextUpdate)
{
    QXModelAssetObstacle* obstacle = makeObstacle();
    QXPObjectAssetUnit* unit = makeUnit(makeUnitModel(obstacle), ccp(100, 50), false);
    QXPObjectAssetLogic* logic = logicFor(obstacle, "kAdd");
    // The cast is valid because logicFor built the trigger from a model of exactly this class.
    L* model = static_cast<L*>(logic->model());
    // An operand counts only once its empty flag is cleared; setting the value alone would have no
    // effect. The y axis stays empty, so the 0 in the point below is ignored.
    model->positionModifierAttribute()->setXEmpty(false);
    model->positionModifierAttribute()->setValue(ccp(10, 0));
    model->rotationModifierAttribute()->setEmpty(false);
    model->rotationModifierAttribute()->setValue(90);

    logic->beginContact(unit, nullptr, true);
    // The contact only queues the changes. Without this update the body would still be at (5, 2.5)
    // with its old angle.
    unit->update(1.0f / 60.0f);
    EXPECT_NEAR(unit->body()->GetPosition().x, 5.5f, 1e-4f); // (100 + 10) / 20
    EXPECT_NEAR(unit->body()->GetPosition().y, 2.5f, 1e-4f);
    // Node rotation is in degrees and clockwise, the body's angle in radians and counterclockwise,
    // so 0 + 90 degrees becomes minus a quarter turn.
    EXPECT_NEAR(unit->body()->GetAngle(), -b2_pi / 2.0f, 1e-4f);
}

TEST_F(LogicUnitTest, LinearMoverTakesTheChangedMoveVector)
{
    QXModelAssetObstacle* obstacle = makeObstacle();
    QXModelObjectAssetUnit* unitModel = makeUnitModel(obstacle);
    unitModel->slots().enumAttr(QXModelObjectAssetUnit::kMovementType)->setValue("kMovementLinear");
    // Movement type and velocity are put on the model before the unit is made from it, so the unit
    // is a mover from the start.
    unitModel->setLinearVelocity(ccp(2, 1));
    QXPObjectAssetUnit* unit = makeUnit(unitModel, ccp(100, 50), false);
    // Stops the test here if the unit is no mover, since the trigger would then change the body's
    // velocity and the move vector would say nothing about it.
    ASSERT_TRUE(unit->isMover());
    QXPObjectAssetLogic* logic = logicFor(obstacle, "kReplace");
    L* model = static_cast<L*>(logic->model());
    model->linearVelocityModifierAttribute()->setXEmpty(false);
    // Replacing affects x alone: (2, 1) becomes (-3, 1). The 0 for y is stored but unused because
    // that axis is still empty.
    model->linearVelocityModifierAttribute()->setValue(ccp(-3, 0));

    logic->beginContact(unit, nullptr, true);
    EXPECT_FLOAT_EQ(unit->moveVector().x, -3.0f);
    EXPECT_FLOAT_EQ(unit->moveVector().y, 1.0f) << "the empty axis is kept";
}
