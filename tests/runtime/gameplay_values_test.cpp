// Gameplay values: the three columns, the nested snapshot, the game direction, the reload of
// the general settings and the powerup overrides that reach the values.
#include "runtime_fixture.h"

#include "../model/model_test_util.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelScreen.h"

USING_NS_CC;
using namespace qxrt;
using qxtest::dict;
using qxtest::kv;
using qxtest::str;

namespace {

// Supplies models in two ways: general settings parsed from text, as loaded data would be, and
// single attributes set directly by their display name.
class GameplayValues : public RuntimeTest {
protected:
    // A general settings model read from `pairs` (attribute name, value text).
    QXModelGeneralSettings* readSettings(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        // A pair such as Friction and 0.6 becomes an entry named Friction whose value is a
        // dictionary holding value = 0.6, the nesting the model's reader expects.
        std::vector<std::string> entries;
        for (const auto& p : pairs) {
            entries.push_back(kv(p.first, dict({kv("value", str(p.second))})));
        }
        // Reading new general settings discards the current QXPGameplayValues instance, so call
        // this before values() and drop pointers taken earlier.
        auto* s = static_cast<QXModelGeneralSettings*>(controller()->createModel("QXModelGeneralSettings"));
        s->initWithDictionary(qxtest::parse(dict(entries)));
        return s;
    }
    static void setFloat(QXModel* m, const char* name, float v)
    {
        // The cast is unchecked: `name` must be an attribute the model has, and of this type. The
        // same holds for setPoint and setFlag.
        static_cast<QXPAttributeFloat*>(m->attributeNamed(name))->setValue(v);
    }
    static void setPoint(QXModel* m, const char* name, float x, float y)
    {
        static_cast<QXPAttributePoint*>(m->attributeNamed(name))->setValue(ccp(x, y));
    }
    static void setFlag(QXModel* m, const char* name, bool v)
    {
        static_cast<QXPAttributeBoolean*>(m->attributeNamed(name))->setValue(v);
    }
    static QXPGameplayValues* values() { return QXPGameplayValues::instance(); }
};

TEST_F(GameplayValues, CopyTheGeneralSettings)
{
    // The expected scalar numbers all differ, so two fields swapped in the copy would fail a
    // check. The order of the pairs follows no rule, because attributes are found by name.
    readSettings({
        {"Gravity", "{1,-40}"}, {"Simulation Time Scale", "0.5"}, {"Game Speed Min", "4"},
        {"Game Speed Max", "9"}, {"Game Speed Increase", "0.3"}, {"Friction", "0.6"},
        {"Velocity Scale", "0.25"}, {"Restitution", "0.2"}, {"Score Multiplier", "3"},
        {"Game Angle Direction", "45"}, {"Sides Deletion Threshold", "111"},
        {"Back Deletion Threshold", "222"}, {"Game Speed Current", "5"}, {"Move Speed", "{7,8}"},
        {"Jump", "{0,6}"}, {"Jump Timeout", "0.4"}, {"Jump Counter", "2"},
        {"Jump Ground Threshold", "0.05"}, {"Jump From Ground", "0"}, {"Right Lean Force", "12"},
        {"Left Lean Force", "13"}, {"Rotation Scale", "0.7"}, {"Bounce Force", "{2,3}"},
        {"Character Friction", "{0.5,0.9}"}, {"Platform Friction", "0.8"}, {"Fixed Position", "1"},
        {"Forced Movement", "0"}, {"Fixed Rotation", "1"}, {"Auto Image Direction", "1"},
    });
    // First use after the settings were read, so the new instance fills itself from them.
    QXPGameplayValues* v = values();
    EXPECT_EQ(v->gravity(), ccp(1, -40));
    EXPECT_FLOAT_EQ(v->simulationTimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(v->gameSpeedMin(), 4.0f);
    EXPECT_FLOAT_EQ(v->gameSpeedMax(), 9.0f);
    EXPECT_FLOAT_EQ(v->gameSpeedIncrease(), 0.3f);
    EXPECT_FLOAT_EQ(v->friction(), 0.6f);
    EXPECT_FLOAT_EQ(v->velocityScale(), 0.75f) << "1 - Velocity Scale";
    EXPECT_FLOAT_EQ(v->restitution(), 0.2f);
    EXPECT_FLOAT_EQ(v->scoreMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(v->gameplayAngleDirection(), 45.0f);
    EXPECT_FLOAT_EQ(v->sidesDeletionThreshold(), 111.0f);
    EXPECT_FLOAT_EQ(v->backDeletionThreshold(), 222.0f);
    EXPECT_FLOAT_EQ(v->gameSpeed(), 5.0f);
    EXPECT_EQ(v->moveSpeed(), ccp(7, 8));
    EXPECT_EQ(v->upForce(), ccp(0, 6));
    EXPECT_FLOAT_EQ(v->upForceDuration(), 0.4f);
    EXPECT_FLOAT_EQ(v->upForceCounter(), 2.0f);
    EXPECT_FLOAT_EQ(v->jumpGroundThreshold(), 0.05f);
    EXPECT_FALSE(v->upForceFromGround());
    EXPECT_FLOAT_EQ(v->rightLeanForce(), 12.0f);
    EXPECT_FLOAT_EQ(v->leftLeanForce(), 13.0f);
    EXPECT_FLOAT_EQ(v->rotationScale(), 0.7f);
    EXPECT_EQ(v->bounceForce(), ccp(2, 3));
    EXPECT_EQ(v->characterFriction(), ccp(0.5f, 0.9f));
    EXPECT_FLOAT_EQ(v->platformFriction(), 0.8f);
    EXPECT_TRUE(v->fixedPosition());
    EXPECT_FALSE(v->forcedMovement());
    EXPECT_TRUE(v->fixedRotation());
    EXPECT_TRUE(v->autoImageDirection());
}

TEST_F(GameplayValues, WithoutSettingsTheValuesAreNeutral)
{
    // A settings model left over from elsewhere would fill the values and make the checks below
    // meaningless, so the test stops here if there is one.
    ASSERT_EQ(QXModelGeneralSettings::sharedInstance(), nullptr);
    // Neutral means 1 for the two factors, which leaves speeds and time as they are, and zero for
    // gravity.
    EXPECT_FLOAT_EQ(values()->velocityScale(), 1.0f);
    EXPECT_FLOAT_EQ(values()->simulationTimeScale(), 1.0f);
    EXPECT_EQ(values()->gravity(), CCPointZero);
}

TEST_F(GameplayValues, SceneColumnOverwritesTheWorldValuesOnly)
{
    readSettings({{"Velocity Scale", "0"}, {"Move Speed", "{7,8}"}});
    // The general settings are inverted on the way in: 1 - 0 = 1.
    EXPECT_FLOAT_EQ(values()->velocityScale(), 1.0f) << "no drag: bodies keep their speed";

    auto* scene = static_cast<QXModelScreenScene*>(controller()->createModel("QXModelScreenScene"));
    setPoint(scene, "Gravity", 0, -12);
    setFloat(scene, "Time Warp", 0.25f);
    setFloat(scene, "Friction", 0.4f);
    // With 1.0 the two rules give different results: inverted like the general settings it would
    // become 1 - 1 = 0, while the scene's value must arrive as 1.
    setFloat(scene, "Velocity Drag", 1.0f);
    setFloat(scene, "Bounce", 0.3f);
    setFloat(scene, "Score Multiplier", 2.0f);
    setFloat(scene, "Game Direction", 90.0f);
    values()->applySceneSettings(scene);
    QXPGameplayValues* v = values();
    EXPECT_EQ(v->gravity(), ccp(0, -12));
    EXPECT_FLOAT_EQ(v->simulationTimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(v->friction(), 0.4f);
    EXPECT_FLOAT_EQ(v->velocityScale(), 1.0f) << "the scene's drag is taken as written";
    EXPECT_FLOAT_EQ(v->restitution(), 0.3f);
    EXPECT_FLOAT_EQ(v->scoreMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(v->gameplayAngleDirection(), 90.0f);
    // The test sets none of these five on the scene, so they are compared with what the scene
    // model itself reports. Changing a model default does not break the test.
    EXPECT_FLOAT_EQ(v->gameSpeedMin(), scene->gameSpeedMin());
    EXPECT_FLOAT_EQ(v->gameSpeedMax(), scene->gameSpeedMax());
    EXPECT_FLOAT_EQ(v->gameSpeedIncrease(), scene->speedIncrease());
    EXPECT_FLOAT_EQ(v->backDeletionThreshold(), scene->backDeletionThreshold());
    EXPECT_FLOAT_EQ(v->sidesDeletionThreshold(), scene->sidesDeletionThreshold());
    EXPECT_EQ(v->moveSpeed(), ccp(7, 8)) << "not a world value";

    // A null scene is accepted and leaves the values from the last one in place.
    values()->applySceneSettings(nullptr);
    EXPECT_EQ(v->gravity(), ccp(0, -12));
}

TEST_F(GameplayValues, CharacterColumnOverwritesTheCharacterValues)
{
    // Gives gravity a known value before the character column is applied, so the check near the
    // end can show that it was left alone.
    readSettings({{"Gravity", "{0,-30}"}});
    QXModelComponentCharacterGameplaySettings& c = *keep(new QXModelComponentCharacterGameplaySettings());
    setPoint(&c, "Max Speed", 4, 5);
    setPoint(&c, "Bounce Force", 1, 2);
    setPoint(&c, "Jump Force", 0, 9);
    setFloat(&c, "Jump Timeout", 0.6f);
    setFloat(&c, "Jump Counter", 3.0f);
    setFloat(&c, "Ground Threshold", 0.2f);
    setFlag(&c, "Jump From Ground", false);
    setFloat(&c, "Left Lean Force", 21.0f);
    setFloat(&c, "Right Lean Force", 22.0f);
    setFloat(&c, "Platform Friction", 0.45f);
    // Several names differ between model and values: Rotation Drag fills rotationScale without
    // inversion, Air Drag fills characterFriction, Direct Movement fills fixedPosition and Image
    // Direction fills autoImageDirection.
    setFloat(&c, "Rotation Drag", 0.35f);
    setPoint(&c, "Air Drag", 0.1f, 0.2f);
    setFlag(&c, "Direct Movement", true);
    setFlag(&c, "Forced Movement", true);
    setFlag(&c, "Fixed Rotation", true);
    setFlag(&c, "Image Direction", true);
    QXPGameplayValues* v = values();
    v->applyCharacterSettings(&c);
    EXPECT_EQ(v->moveSpeed(), ccp(4, 5));
    EXPECT_EQ(v->bounceForce(), ccp(1, 2));
    EXPECT_EQ(v->upForce(), ccp(0, 9));
    EXPECT_FLOAT_EQ(v->upForceDuration(), 0.6f);
    EXPECT_FLOAT_EQ(v->upForceCounter(), 3.0f);
    EXPECT_FLOAT_EQ(v->jumpGroundThreshold(), 0.2f);
    EXPECT_FALSE(v->upForceFromGround());
    EXPECT_FLOAT_EQ(v->leftLeanForce(), 21.0f);
    EXPECT_FLOAT_EQ(v->rightLeanForce(), 22.0f);
    EXPECT_FLOAT_EQ(v->platformFriction(), 0.45f);
    EXPECT_FLOAT_EQ(v->rotationScale(), 0.35f);
    EXPECT_EQ(v->characterFriction(), ccp(0.1f, 0.2f));
    EXPECT_TRUE(v->fixedPosition());
    EXPECT_TRUE(v->forcedMovement());
    EXPECT_TRUE(v->fixedRotation());
    EXPECT_TRUE(v->autoImageDirection());
    EXPECT_EQ(v->gravity(), ccp(0, -30)) << "not a character value";
    // A null model changes nothing, as with the scene column.
    v->applyCharacterSettings(nullptr);
    EXPECT_EQ(v->moveSpeed(), ccp(4, 5));
}

TEST_F(GameplayValues, NestedSnapshotsRestoreTheValuesFromBeforeTheFirst)
{
    QXPGameplayValues* v = values();
    v->setMoveSpeed(1, 1);
    v->setFixedRotation(false);
    // Depth goes from 0 to 1, and this is the save that writes the text: moveSpeed {1,1} and
    // fixedRotation off. The saves below only raise the depth, so {2,2} and {3,3} are never
    // stored.
    v->saveSnapshot();
    v->setMoveSpeed(2, 2);
    v->saveSnapshot();
    v->setMoveSpeed(3, 3);
    v->setFixedRotation(true);
    v->saveSnapshot(); // depth 3: writes nothing
    EXPECT_EQ(v->snapshotDepth(), 3);
    EXPECT_EQ(v->snapshotText("moveSpeed"), "{1.000,1.000}");

    // These two calls take the depth from 3 to 1 without touching a value. The third reaches 0 and
    // writes the stored text back.
    v->restoreSnapshot();
    v->restoreSnapshot();
    EXPECT_EQ(v->moveSpeed(), ccp(3, 3)) << "still inside the outer powerup";
    v->restoreSnapshot();
    EXPECT_EQ(v->moveSpeed(), ccp(1, 1));
    EXPECT_FALSE(v->fixedRotation());
    EXPECT_EQ(v->snapshotDepth(), 0);

    v->setMoveSpeed(5, 5);
    // At depth 0 there is nothing to go back to: the values stay, and the depth must not drop to
    // -1, which would upset the next save and restore pair.
    v->restoreSnapshot(); // without a save
    EXPECT_EQ(v->moveSpeed(), ccp(5, 5));
    EXPECT_EQ(v->snapshotDepth(), 0);
}

TEST_F(GameplayValues, SnapshotKeepsThreeDecimalsForPointsAndSixForFloatsAndSkipsTheRest)
{
    QXPGameplayValues* v = values();
    // Snapshots are kept as text, so restoring rounds: 1.23456 is stored as 1.235 and comes back
    // as that, while -2 survives unchanged.
    v->setMoveSpeed(1.23456f, -2.0f);
    v->setFriction(0.1234567f);
    v->setGameSpeed(4.0f);
    v->setBackDeletionThreshold(10.0f);
    v->setFixedPosition(false);
    v->saveSnapshot();
    EXPECT_EQ(v->snapshotText("friction"), "0.123457");
    EXPECT_EQ(v->snapshotText("fixedRotation"), "0");
    // Changed after the save to show which fields a snapshot leaves out: these three keep their
    // new values through the restore.
    v->setGameSpeed(8.0f);
    v->setBackDeletionThreshold(20.0f);
    v->setFixedPosition(true);
    v->restoreSnapshot();
    EXPECT_FLOAT_EQ(v->moveSpeed().x, 1.235f);
    EXPECT_FLOAT_EQ(v->moveSpeed().y, -2.0f);
    // 0.1234567 was written with six decimals, so 0.123457 comes back.
    EXPECT_FLOAT_EQ(v->friction(), 0.123457f);
    EXPECT_FLOAT_EQ(v->gameSpeed(), 8.0f) << "not one of the 22";
    EXPECT_FLOAT_EQ(v->backDeletionThreshold(), 20.0f);
    EXPECT_TRUE(v->fixedPosition());
}

TEST_F(GameplayValues, ResettingTheDepthPutsAnOpenSnapshotBack)
{
    QXPGameplayValues* v = values();
    v->setGravity(0, -10);
    v->saveSnapshot();
    v->setGravity(0, -99); // a gameplay powerup, and the scene is left while it runs
    // Leaving with a snapshot open acts like the outermost restore: gravity returns from -99 to
    // -10, and the depth drops to 0 in one call, however deep it was.
    v->resetSnapshotDepth();
    EXPECT_EQ(v->gravity(), ccp(0, -10));
    EXPECT_EQ(v->snapshotDepth(), 0);

    // With nothing open the reset changes no value, and the next save takes a fresh snapshot.
    v->setGravity(0, -20);
    // Must not bring back the -10 saved earlier, since that snapshot has already been used.
    v->resetSnapshotDepth();
    EXPECT_EQ(v->gravity(), ccp(0, -20));
    v->saveSnapshot();
    v->setGravity(0, -1);
    v->restoreSnapshot();
    EXPECT_EQ(v->gravity(), ccp(0, -20));
}

TEST_F(GameplayValues, GameDirectionTurnsAgainstTheAngle)
{
    // The direction is (cos a, -sin a). For 90 degrees that is (0,-1), and for -90 it is (0,1).
    struct Case {
        float degrees;
        CCPoint direction;
    } cases[] = {{0, ccp(1, 0)}, {90, ccp(0, -1)}, {180, ccp(-1, 0)}, {-90, ccp(0, 1)}};
    for (const Case& c : cases) {
        values()->setGameplayAngleDirection(c.degrees);
        const CCPoint d = values()->gameDirection();
        // A tolerance is needed because 90 degrees has no exact value in radians, so the cosine
        // comes out as a tiny number and not as 0.
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(d.y, c.direction.y, 1e-5f) << c.degrees;
    }
}

TEST_F(GameplayValues, NewGeneralSettingsDiscardTheInstanceAndItsSnapshot)
{
    readSettings({{"Friction", "0.1"}});
    QXPGameplayValues* first = values();
    // Leaves a snapshot open on purpose: if the old instance or its depth survived the reload, the
    // depth below would read 1.
    first->saveSnapshot();
    EXPECT_FLOAT_EQ(first->friction(), 0.1f);

    readSettings({{"Friction", "0.9"}});
    // Ask for the instance again: `first` belongs to the discarded one and must not be used from
    // here on.
    QXPGameplayValues* second = values();
    EXPECT_FLOAT_EQ(second->friction(), 0.9f);
    EXPECT_EQ(second->snapshotDepth(), 0);
    EXPECT_EQ(second->snapshotText("friction"), "");
}

TEST_F(GameplayValues, PowerupOverridesReachTheValuesAndGoBack)
{
    // Makes the gameplay values the shared override target. The powerup model is given no pointer
    // to them and reaches them through that target.
    QXPGameplayValues::install();
    ASSERT_EQ(QXGameplayOverrideTarget::shared(), values());
    values()->setMoveSpeed(1, 1);
    QXModelAssetPowerup& powerup = *keep(new QXModelAssetPowerup());
    setPoint(&powerup, "Max Speed", 9, 12);
    // Saving must come before applying. The other way round, the snapshot would hold the powerup's
    // speed and the restore would not bring {1,1} back.
    powerup.saveGameplaySettings();
    powerup.applyGameplaySettings();
    // The powerup's speed is divided by kMoveSpeedUnit on its way to the values, so the two
    // numbers are in different units.
    EXPECT_EQ(values()->moveSpeed(), ccp(9 / QXModelAssetPowerup::kMoveSpeedUnit, 12 / QXModelAssetPowerup::kMoveSpeedUnit));
    EXPECT_EQ(values()->snapshotDepth(), 1);
    powerup.restoreGameplaySettings();
    // An exact comparison works because 1.000 passes through the three-decimal text unchanged.
    EXPECT_EQ(values()->moveSpeed(), ccp(1, 1));
}

} // namespace
