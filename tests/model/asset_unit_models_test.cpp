// Asset models (characters, obstacles, powerups) and the unit object model.
#include "catalog_model_test.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/catalog/QXGameplayOverrideTarget.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectAssetUnit.h"

USING_NS_CC;
using namespace qxtest;

namespace {

// Adds a short way to turn dictionary text into a CCDictionary, the form in which the models read
// their entries. Models that come from made() are not released by the tests, while those created
// with new are released by the test itself.
class AssetModels : public CatalogModelTest {
protected:
    static CCDictionary* entry(const std::string& pairs) { return parse(pairs); }
};

// Records what a powerup hands over, in order.
class RecordingTarget : public QXGameplayOverrideTarget {
public:
    // Snapshot calls leave only their name, since they carry no values; their place among the
    // setters is what the tests check.
    void saveSnapshot() override { calls.push_back("save"); }
    void restoreSnapshot() override { calls.push_back("restore"); }
    void setMoveSpeed(float x, float y) override { point("moveSpeed", x, y); }
    void setGravity(float x, float y) override { point("gravity", x, y); }
    void setUpForce(float x, float y) override { point("upForce", x, y); }
    void setUpForceCounter(float v) override { value("upForceCounter", v); }
    void setUpForceDuration(float v) override { value("upForceDuration", v); }
    void setUpForceFromGround(bool v) override { value("upForceFromGround", v); }
    void setRightLeanForce(float v) override { value("rightLeanForce", v); }
    void setLeftLeanForce(float v) override { value("leftLeanForce", v); }
    void setGameSpeedMin(float v) override { value("gameSpeedMin", v); }
    void setGameSpeedMax(float v) override { value("gameSpeedMax", v); }
    void setGameSpeedIncrease(float v) override { value("gameSpeedIncrease", v); }
    void setFriction(float v) override { value("friction", v); }
    void setSimulationTimeScale(float v) override { value("simulationTimeScale", v); }
    void setVelocityScale(float v) override { value("velocityScale", v); }
    void setRotationScale(float v) override { value("rotationScale", v); }
    void setBounceForce(float x, float y) override { point("bounceForce", x, y); }
    void setRestitution(float v) override { value("restitution", v); }
    void setScoreMultiplier(float v) override { value("scoreMultiplier", v); }
    void setCharacterFriction(float x, float y) override { point("characterFriction", x, y); }
    void setPlatformFriction(float v) override { value("platformFriction", v); }
    void setGameplayAngleDirection(float v) override { value("gameplayAngleDirection", v); }
    void setFixedRotation(bool v) override { value("fixedRotation", v); }

    // Keeps the order of the calls, while values keeps the last arguments under each name.
    std::vector<std::string> calls;
    // Looking up a name that was never recorded adds a zero point. An expected (0, 0) is therefore
    // no proof that the setter ran; the check of calls has to cover that.
    std::map<std::string, CCPoint> values;

private:
    void point(const char* name, float x, float y)
    {
        calls.push_back(name);
        values[name] = CCPoint(x, y);
    }
    // Numbers are kept in x with y at 0. Flags pass through here too and become 1 or 0.
    void value(const char* name, float v) { point(name, v, 0); }
};

TEST_F(AssetModels, GameplayOverridesAtTheirDefaultsAreNotNeutral)
{
    // Kept as decided: a gameplay powerup left at its defaults stops the physics while it lasts.
    auto* powerup = made<QXModelAssetPowerup>("QXModelAssetPowerup");
    RecordingTarget target;
    powerup->applyGameplaySettings(target);
    // The exact order in which one application hands over its 22 values. A setter added to the
    // powerup, left out or moved has to be matched here.
    const std::vector<std::string> order = {
        "moveSpeed", "gravity", "upForce", "upForceCounter", "upForceDuration", "upForceFromGround",
        "rightLeanForce", "leftLeanForce", "gameSpeedMin", "gameSpeedMax", "gameSpeedIncrease", "friction",
        "simulationTimeScale", "velocityScale", "rotationScale", "bounceForce", "restitution", "scoreMultiplier",
        "characterFriction", "platformFriction", "gameplayAngleDirection", "fixedRotation"};
    EXPECT_EQ(target.calls, order);
    // The handed-over number is already divided: 27 is a third of the attribute's own value, as
    // the case table of the next test shows with 30 giving 10.
    EXPECT_EQ(target.values["moveSpeed"], CCPoint(27, 0));
    EXPECT_EQ(target.values["bounceForce"], CCPoint(0, 50));
    EXPECT_EQ(target.values["upForce"], CCPoint(0, 0));
    EXPECT_EQ(target.values["upForceDuration"].x, 0.25f);
    EXPECT_EQ(target.values["characterFriction"], CCPoint(1, 1));
    // A time scale of 0, together with the speed limits of 0 below, is what makes the defaults
    // stop the game instead of leaving it alone.
    EXPECT_EQ(target.values["simulationTimeScale"].x, 0.0f);
    EXPECT_EQ(target.values["gameSpeedMin"].x, 0.0f);
    EXPECT_EQ(target.values["gameSpeedMax"].x, 0.0f);
}

// Sets one attribute at a time from an entry and checks only the setter that belongs to it. A
// fresh powerup for each case keeps an earlier value from leaking into the next.
TEST_F(AssetModels, GameplayOverridesAreDividedByTheirUnits)
{
    struct Case {
        const char* key;
        const char* value; // the attribute's value dictionary
        const char* target;
        CCPoint expected;
    };
    // The divisors can be read off the rows: speed by 3, jump force by 4, bounce force by 2, time
    // warp by 50, platform friction by 40, game speed by 25, lean force and bounce by 100. Air
    // drag is turned round as well: 20 gives 1 - 20/100 = 0.8. Gravity, velocity drag, direction
    // and the ground flag pass unchanged.
    const Case cases[] = {
        {"Max Speed", "{30,6}", "moveSpeed", CCPoint(10, 2)},
        {"Jump Force", "{8,-4}", "upForce", CCPoint(2, -1)},
        {"Bounce Force", "{4,10}", "bounceForce", CCPoint(2, 5)},
        {"Air Drag", "{20,50}", "characterFriction", CCPoint(0.8f, 0.5f)},
        {"Gravity", "{0,-30}", "gravity", CCPoint(0, -30)},
        {"Time Warp", "50", "simulationTimeScale", CCPoint(1, 0)},
        {"Platform Friction", "40", "platformFriction", CCPoint(1, 0)},
        {"Game Speed Max", "75", "gameSpeedMax", CCPoint(3, 0)},
        {"Left Lean Force", "25", "leftLeanForce", CCPoint(0.25f, 0)},
        {"Bounce", "10", "restitution", CCPoint(0.1f, 0)},
        {"Velocity Drag", "0.5", "velocityScale", CCPoint(0.5f, 0)},
        {"Game Direction", "90", "gameplayAngleDirection", CCPoint(90, 0)},
        {"Jump From Ground", "1", "upForceFromGround", CCPoint(1, 0)},
    };
    for (const Case& c : cases) {
        auto* powerup = new QXModelAssetPowerup();
        powerup->initWithDictionary(entry(dict({kv(c.key, dict({kv("value", str(c.value))}))})));
        RecordingTarget target;
        powerup->applyGameplaySettings(target);
        // Division in float leaves small errors, so a tolerance is needed for values such as 0.8
        // and 0.1.
        EXPECT_NEAR(target.values[c.target].x, c.expected.x, 1e-5) << c.key;
        EXPECT_NEAR(target.values[c.target].y, c.expected.y, 1e-5) << c.key;
        powerup->release();
    }
}

TEST_F(AssetModels, SharedGameplayValuesGetSnapshotOverridesAndRestore)
{
    // A static can be used by the lambda without a capture. It keeps its contents if the test is
    // repeated in one process, hence the clear.
    static RecordingTarget shared;
    shared.calls.clear();
    QXGameplayOverrideTarget::setSharedProvider([]() -> QXGameplayOverrideTarget* { return &shared; });
    auto* powerup = made<QXModelAssetPowerup>("QXModelAssetPowerup");
    powerup->saveGameplaySettings();
    powerup->applyGameplaySettings();
    powerup->restoreGameplaySettings();
    // Removes the provider, so that the last call of this test and later tests find no shared
    // values.
    QXGameplayOverrideTarget::setSharedProvider(nullptr);
    // The 22 setters plus one save and one restore. It is an assertion because front() and back()
    // need a list that isn't empty.
    ASSERT_EQ(shared.calls.size(), 24u);
    EXPECT_EQ(shared.calls.front(), "save");
    EXPECT_EQ(shared.calls.back(), "restore");
    // Without installed values nothing happens.
    powerup->applyGameplaySettings();
}

TEST_F(AssetModels, PowerupTypeChangeGivesCoinsAndShowsTheGameplayGroup)
{
    auto* powerup = made<QXModelAssetPowerup>("QXModelAssetPowerup");
    const auto& s = powerup->slots();
    // Setting the value doesn't make the powerup react, so the helper reports the change itself.
    // The last case of this test depends on the two steps being separate.
    auto change = [&](const char* type) {
        s.enumAttr(QXModelAssetPowerup::kPowerupType)->setValue(type);
        powerup->attributeChanged(s[QXModelAssetPowerup::kPowerupType]);
    };
    change("kPowerupCoin");
    // Choosing the coin type on a powerup that has no coin reward gives it 10.
    EXPECT_EQ(powerup->rewardCoins(), 10);
    s.floatAttr(QXModelAssetPowerup::kRewardCoins)->setValue(5);
    change("kPowerupCoin");
    // A reward that is already set survives choosing the coin type again, so 5 isn't raised to 10.
    EXPECT_EQ(powerup->rewardCoins(), 5);
    change("kPowerupGameplay");
    EXPECT_TRUE(s[QXModelAssetPowerup::kGameplayPropertiesGroup]->isVisible());
    EXPECT_TRUE(s[QXModelAssetPowerup::kTimeWarp]->isVisible());
    change("kPowerupMagnet");
    EXPECT_FALSE(s[QXModelAssetPowerup::kGameplayPropertiesGroup]->isVisible());
    // The group's header and its members are switched together; Air Drag stands for the members
    // here.
    EXPECT_FALSE(s[QXModelAssetPowerup::kAirDrag]->isVisible());
    // Another attribute's change does nothing.
    s.floatAttr(QXModelAssetPowerup::kRewardCoins)->setValue(0);
    s.enumAttr(QXModelAssetPowerup::kPowerupType)->setValue("kPowerupCoin");
    powerup->attributeChanged(s[QXModelAssetPowerup::kDuration]);
    // The type is the coin type and the reward is 0, which would give 10 coins if the change had
    // been reported for the type. Reported for the duration, it leaves the 0.
    EXPECT_EQ(powerup->rewardCoins(), 0);
}

TEST_F(AssetModels, PowerupReadsOlderKeysAfterTheNewOnes)
{
    // The entry holds both the new key and the older one with different values. The older is read
    // last and wins, so the reward is 7 and not 3, whatever the order in the text.
    auto* powerup = new QXModelAssetPowerup();
    powerup->initWithDictionary(entry(dict({
        kv("Reward Coins", dict({kv("value", str("3"))})),
        kv("Reward", dict({kv("value", str("7"))})),
        kv("Show reward", dict({kv("value", str("0"))})),
        kv("Appearance Chance", dict({kv("value", str("20"))})), // Latin "c": another key
        kv("Powerup Type", dict({kv("selectedStringValue", str("kPowerupGameplay"))})),
    })));
    EXPECT_EQ(powerup->rewardCoins(), 7);
    EXPECT_FALSE(powerup->showCoinReward());
    // Stays at its default of 100, as the key in the entry only looks like the right one.
    EXPECT_EQ(powerup->appearanceChance(), 100);
    // Reading an entry brings the visibility in line with the type, without a reported change.
    EXPECT_TRUE(powerup->slots()[QXModelAssetPowerup::kGameplayPropertiesGroup]->isVisible());
    // "Reward" without a value is ignored; a huge reward converts without overflow.
    powerup->initWithDictionary(entry(dict({kv("Reward", dict({})), kv("Reward Points", dict({kv("value", str("1e30"))}))})));
    // The second entry is read into the same powerup, and what it doesn't set keeps the value from
    // the first.
    EXPECT_EQ(powerup->rewardCoins(), 7);
    // 1e30 doesn't fit into an int, and converting it directly would be undefined behaviour; it
    // has to end at the largest int.
    EXPECT_EQ(powerup->rewardPoints(), INT_MAX);
    powerup->release();
}

// Runs all methods on one character in turn, so each case also has to hide the field that the case
// before it showed.
TEST_F(AssetModels, PurchaseMethodShowsItsOneField)
{
    struct Case {
        const char* method;
        bool price, store, network, link;
    };
    // The free method needs no field at all; each of the others shows exactly one.
    const Case cases[] = {
        {"kFree", false, false, false, false},
        {"kInGameCurrency", true, false, false, false},
        {"kInAppPurchase", false, true, false, false},
        {"kRewardedVideos", false, false, true, false},
        {"kWebLink", false, false, false, true},
    };
    using C = QXModelAssetCharacter;
    auto* character = made<C>("QXModelAssetCharacter");
    const auto& s = character->slots();
    for (const Case& c : cases) {
        s.enumAttr(C::kPurchaseMethod)->setValue(c.method);
        character->attributeChanged(s[C::kPurchaseMethod]);
        EXPECT_EQ(s[C::kPrice]->isVisible(), c.price) << c.method;
        EXPECT_EQ(s[C::kStoreIdentifier]->isVisible(), c.store) << c.method;
        EXPECT_EQ(s[C::kAdNetwork]->isVisible(), c.network) << c.method;
        EXPECT_EQ(s[C::kWebLink]->isVisible(), c.link) << c.method;
    }
    // An unknown key changes nothing.
    s.enumAttr(C::kPurchaseMethod)->setValue("kBarter");
    character->attributeChanged(s[C::kPurchaseMethod]);
    // Still visible from the last case of the table, so the unknown method has neither shown nor
    // hidden anything.
    EXPECT_TRUE(s[C::kWebLink]->isVisible());
}

// Older entries name the icon animations on the character itself. Connecting such an entry has to
// build a component that holds them, and an entry without such values must not create one.
TEST_F(AssetModels, OlderCharacterIconsBecomeAnIconComponent)
{
    auto* regular = made<QXModelAnimation>("QXModelAnimation");
    auto* sound = made<QXModelSound>("QXModelSound");
    struct Case {
        std::string pairs;
        bool component;
        bool hasRegular, hasLocked;
    };
    const std::string id = std::to_string(regular->id());
    const std::string soundId = std::to_string(sound->id());
    // What decides is whether a value is given, not whether it can be used. A sound's id still
    // produces the component, only with an empty icon, while an empty dictionary produces none.
    const Case cases[] = {
        {kv("Unlocked Animation", dict({kv("value", str(id))})), true, true, false},
        {kv("Unlocked Animation", dict({kv("value", str(id))})) + kv("Locked Animation", dict({kv("value", str(id))})),
         true, true, true},
        // A sound where an animation is needed counts as no icon.
        {kv("Locked Animation", dict({kv("value", str(soundId))})), true, false, false},
        {kv("Locked Animation", dict({})), false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        auto* character = made<QXModelAssetCharacter>("QXModelAssetCharacter");
        // Taken after the character was made, so that a difference can only come from connecting
        // the entry.
        size_t before = controller()->modelCount();
        character->initConnectionsWithDictionary(entry(dict({kv("id", str(std::to_string(character->id()))), c.pairs})));
        auto* icon = dynamic_cast<QXModelComponentCharacterIcon*>(character->componentOfClass("QXModelComponentCharacterIcon"));
        ASSERT_EQ(icon != nullptr, c.component) << c.pairs;
        if (!icon) {
            // Without a component nothing may be left behind in the controller either.
            EXPECT_EQ(controller()->modelCount(), before);
            continue;
        }
        EXPECT_EQ(controller()->modelById(icon->id()), icon); // registered under a fresh id
        EXPECT_EQ(icon->owner(), character);
        EXPECT_EQ(icon->regularIcon() != nullptr, c.hasRegular) << c.pairs;
        EXPECT_EQ(icon->lockedIcon() != nullptr, c.hasLocked) << c.pairs;
    }
}

TEST_F(AssetModels, CloneCopiesValuesAndComponents)
{
    // The component is made and attached before the clone, so that there is something to copy
    // besides the attribute values.
    auto* character = made<QXModelAssetCharacter>("QXModelAssetCharacter");
    auto* health = made<QXModelComponentHealth>("QXModelComponentHealth");
    character->addComponent(health);
    character->slots().floatAttr(QXModelAssetCharacter::kGameOverDelay)->setValue(2.5f);
    auto* copy = dynamic_cast<QXModelAssetCharacter*>(character->clone());
    ASSERT_NE(copy, nullptr);
    // The copy is registered under an id of its own; looking that id up must find the copy and not
    // the original.
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    EXPECT_EQ(copy->gameOverDelay(), 2.5f);
    ASSERT_EQ(copy->components().size(), 1u);
    // The copy needs its own component. With a shared one, a change to either character would
    // reach the other.
    EXPECT_NE(copy->components()[0], health);
    EXPECT_TRUE(copy->components()[0]->isClass("QXModelComponentHealth"));
}

TEST_F(AssetModels, ObstacleIdleSpriteWithoutContainerMakesTheSmallBox)
{
    auto* obstacle = made<QXModelAssetObstacle>("QXModelAssetObstacle");
    auto* animation = made<QXModelAnimation>("QXModelAnimation");
    obstacle->setIdleAnimation(animation);
    // With no sprite to take a size from, the shape becomes a box of 10 by 10 around the origin.
    obstacle->setIdleSprite(nullptr);
    // Setting no sprite leaves the animation alone, as the two are kept separately.
    EXPECT_EQ(obstacle->idleAnimation(), animation);
    QXModelPolygon* shape = obstacle->shapeModel();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->pointCount(), 4);
    // Points 0 and 2 are opposite corners, which together fix the size and the centre of the box.
    EXPECT_EQ(shape->pointAt(0), CCPoint(-5, -5));
    EXPECT_EQ(shape->pointAt(2), CCPoint(5, 5));
    // Again: the shape is reset, not appended to.
    obstacle->setIdleSprite(nullptr);
    EXPECT_EQ(shape->pointCount(), 4);
}

// --- units ------------------------------------------------------------------------------------

class UnitModels : public AssetModels {};

// Choosing an object type overwrites the collision, destroy and movement types. One unit goes
// through all rows, so a preset that leaves out one of the three would often show the value of the
// row before.
TEST_F(UnitModels, ObjectTypeSelectsItsPreset)
{
    struct Case {
        const char* type;
        const char* collision;
        const char* destroy;
        const char* movement;
    };
    const Case cases[] = {
        {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear"},
        {"kPhysicsObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics"},
        {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementLinear"},
        {"kBulletObjectType", "kNoCollision", "kDestroyCollision", "kMovementLinear"},
        {"kBulletCharacterObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear"},
        {"kDecorationObjectType", "kNoCollision", "kDestroyNo", "kMovementLinear"},
        {"kWheelObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics"},
    };
    using U = QXModelObjectAssetUnit;
    auto* unit = made<U>("QXModelObjectAssetUnit");
    // As with powerups, the new value takes effect once the change is reported, so both steps are
    // done here.
    auto select = [&](const char* type) {
        unit->slots().enumAttr(U::kObjectType)->setValue(type);
        unit->attributeChanged(unit->slots()[U::kObjectType]);
    };
    for (const Case& c : cases) {
        select(c.type);
        EXPECT_EQ(unit->collisionType(), c.collision) << c.type;
        EXPECT_EQ(unit->destroyType(), c.destroy) << c.type;
        EXPECT_EQ(unit->movementType(), c.movement) << c.type;
    }
    // Selected again because the table ended on another type, and this preset also sets a
    // velocity: 20 to the left.
    select("kBulletObjectType");
    EXPECT_EQ(unit->linearVelocity(), CCPoint(-20, 0));
    // A spin that no preset sets, to tell the types that keep the velocities from those that reset
    // them.
    unit->slots().floatAttr(U::kAngularVelocity)->setValue(3);
    select("kPhysicsObjectType"); // keeps the velocities
    EXPECT_EQ(unit->linearVelocity(), CCPoint(-20, 0));
    EXPECT_EQ(unit->angularVelocity(), 3.0f);
    select("kBulletCharacterObjectType");
    // The character's own bullets fly the other way, and this preset also takes the spin back to
    // 0.
    EXPECT_EQ(unit->linearVelocity(), CCPoint(20, 0));
    EXPECT_EQ(unit->angularVelocity(), 0.0f);
}

// A stored unit may differ from its preset on purpose. If reading ran the preset, the values set
// by hand would be lost.
TEST_F(UnitModels, ReadingAnEntryRunsNoPreset)
{
    auto* unit = new QXModelObjectAssetUnit();
    unit->initWithDictionary(entry(dict({
        kv("Object Type", dict({kv("selectedStringValue", str("kBulletObjectType"))})),
        kv("Destroy Type", dict({kv("selectedStringValue", str("kDestroyAllCollision"))})),
    })));
    EXPECT_EQ(unit->objectType(), "kBulletObjectType");
    // The bullet preset would have put kDestroyCollision here.
    EXPECT_EQ(unit->destroyType(), "kDestroyAllCollision");
    // Not in the entry, so it keeps its default; the preset would give kNoCollision and a velocity
    // of (-20, 0).
    EXPECT_EQ(unit->collisionType(), "kCharacterCollision");
    EXPECT_EQ(unit->linearVelocity(), CCPoint(0, 0));
    unit->release();
}

TEST_F(UnitModels, ComponentLinksAndTheirFallbacks)
{
    // Spawning and waking belong to components, and the unit's getters pass on to them through
    // links. Without a component each getter has a fixed answer, so callers needn't test for one
    // first.
    auto* unit = made<QXModelObjectAssetUnit>("QXModelObjectAssetUnit");
    EXPECT_FALSE(unit->isSpawner());
    EXPECT_EQ(unit->spawnRate(), 1.0f);
    EXPECT_EQ(unit->spawnAction(), "");
    EXPECT_EQ(unit->wakeupMode(), "kNoWakeup");
    EXPECT_EQ(unit->sleepMode(), "kNoSleep");
    EXPECT_EQ(unit->wakeupDistance(), 0.0f);
    EXPECT_EQ(unit->sleepDistance(), 0.0f);

    auto* first = made<QXModelComponentSpawner>("QXModelComponentSpawner");
    auto* second = made<QXModelComponentSpawner>("QXModelComponentSpawner");
    auto* wakeup = made<QXModelComponentWakeup>("QXModelComponentWakeup");
    first->setSpawnAction("kJumpingSpawning");
    // Connecting goes through the listed ids in order. Of the two spawners the first is linked,
    // although both become components.
    unit->initConnectionsWithDictionary(entry(dict({kv("components", array({
        str(std::to_string(first->id())), str(std::to_string(second->id())), str(std::to_string(wakeup->id()))}))})));
    EXPECT_EQ(unit->spawnerComponent(), first);
    EXPECT_EQ(unit->spawnAction(), "kJumpingSpawning");
    // Not the kNoSleep seen above: with a component present the answer comes from the component
    // and no longer from the fallback.
    EXPECT_EQ(unit->sleepMode(), "kNoWakeup"); // a wakeup component whose sleep is off
    // Removing the second spawner clears the link although the first is still a component.
    unit->removeComponent(second);
    EXPECT_FALSE(unit->isSpawner());
    // The first spawner and the wakeup component remain. Being in the list is therefore not enough
    // to make the unit a spawner; the link decides.
    EXPECT_EQ(unit->components().size(), 2u);
    unit->removeComponent(wakeup);
    EXPECT_EQ(unit->wakeupComponent(), nullptr);
}

TEST_F(UnitModels, SpawnersOfSetHasSpawnerBelongToTheUnitAndAreNotRegistered)
{
    // Created with new and so not by the controller, which keeps the model count below free of the
    // unit itself.
    auto* unit = new QXModelObjectAssetUnit();
    size_t before = controller()->modelCount();
    unit->setSpawnRate(3); // nothing without a spawner
    unit->setHasSpawner(true);
    QXModelComponentSpawner* first = unit->spawnerComponent();
    // Asking again doesn't reuse the spawner but adds another and links the new one. When an entry
    // is connected it is the other way round, and the first stays linked.
    unit->setHasSpawner(true);
    ASSERT_NE(unit->spawnerComponent(), nullptr);
    EXPECT_NE(unit->spawnerComponent(), first);
    EXPECT_EQ(unit->components().size(), 2u);
    // The spawners are unknown to the controller, so nobody but the unit can free them.
    EXPECT_EQ(controller()->modelCount(), before);
    // Now there is a linked spawner to take the rate, unlike in the call before the first
    // setHasSpawner, which had no effect.
    unit->setSpawnRate(0.5f);
    EXPECT_EQ(unit->spawnRate(), 0.5f);
    unit->setHasSpawner(false);
    EXPECT_FALSE(unit->isSpawner());
    unit->release(); // frees the spawners (the sanitizer build checks)
}

// These getters go through the unit's asset and give null in two cases: when there is no asset,
// and when the asset isn't an obstacle.
TEST_F(UnitModels, ObstacleGettersNeedAnObstacle)
{
    auto* unit = made<QXModelObjectAssetUnit>("QXModelObjectAssetUnit");
    EXPECT_EQ(unit->idleSound(), nullptr);
    auto* character = made<QXModelAssetCharacter>("QXModelAssetCharacter");
    // A character is a valid asset for a unit but has no obstacle behind it, so the getters must
    // check the kind and not just whether an asset is set.
    unit->setAsset(character);
    EXPECT_EQ(unit->obstacle(), nullptr);
    EXPECT_EQ(unit->idleAnimation(), nullptr);
    EXPECT_EQ(unit->deathSound(), nullptr);
    EXPECT_EQ(unit->wakeUpSound(), nullptr);
    auto* obstacle = made<QXModelAssetObstacle>("QXModelAssetObstacle");
    auto* idle = made<QXModelAnimation>("QXModelAnimation");
    obstacle->setIdleAnimation(idle);
    unit->setAsset(obstacle);
    // Once the asset is an obstacle, the same getter hands out that obstacle's animation.
    EXPECT_EQ(unit->idleAnimation(), idle);
}

// Bullets are made during play, so they must not pile up in the controller. The test compares the
// model count around the call, then checks the parts of the bullet and finally that the
// character's models are intact.
TEST_F(UnitModels, CharacterBulletRegistersNothing)
{
    auto* character = made<QXModelAssetCharacter>("QXModelAssetCharacter");
    EXPECT_EQ(QXModelObjectAssetUnit::createCharacterBullet(character, 5), nullptr); // no bullet frames

    auto* bullet = made<QXModelAnimation>("QXModelAnimation");
    // One frame is enough to turn the null result above into a bullet. It shows no sprite, which
    // decides the shape checked further down.
    auto* frame = made<QXModelObject>("QXModelObject");
    bullet->addFrame(frame);
    character->slots().as<QXPAttributeAnimation>(QXModelAssetCharacter::kBulletAnimation)->setAnimation(bullet);
    // The damage sits on the character here and has to arrive on the bullet's obstacle as 3.
    auto* damage = made<QXModelComponentDamage>("QXModelComponentDamage");
    damage->setDamage(3);
    character->addComponent(damage);
    // Taken once all the models above are made, so that only the creation of the bullet lies
    // between the two counts.
    size_t before = controller()->modelCount();

    QXModelObjectAssetUnit* unit = QXModelObjectAssetUnit::createCharacterBullet(character, 5);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(controller()->modelCount(), before);
    // One less than the depth of 5 that was passed in, which puts the bullet just below it.
    EXPECT_EQ(unit->zDepth(), 4);
    // One below the lowest depth stays the lowest depth, without an overflow.
    QXModelObjectAssetUnit* lowest = QXModelObjectAssetUnit::createCharacterBullet(character, -2147483647 - 1);
    ASSERT_NE(lowest, nullptr);
    // The depth passed in is the smallest int, and taking 1 from it would overflow. The result is
    // held at the model's own limit instead.
    EXPECT_EQ(lowest->zDepth(), -QXModelObject::kMaxZDepth);
    lowest->release();
    // Faster than the 20 of the object type's preset. The collision and destroy types below are
    // those of the preset.
    EXPECT_EQ(unit->linearVelocity(), CCPoint(60, 0));
    EXPECT_EQ(unit->collisionType(), "kNoCollision");
    EXPECT_EQ(unit->destroyType(), "kDestroyEnemyCollision");
    EXPECT_EQ(unit->spawnAction(), "kShootingSpawning");
    EXPECT_EQ(unit->spawnRate(), 0.25f);
    // Checked before use, as the shape and the damage are reached through the obstacle.
    ASSERT_NE(unit->obstacle(), nullptr);
    // The very same animation as the character's, not a copy, which is why freeing the bullet must
    // leave it intact.
    EXPECT_EQ(unit->idleAnimation(), bullet);
    // The frame shows no sprite: the shape is the 10 x 10 box.
    EXPECT_EQ(unit->obstacle()->shapeModel()->pointCount(), 4);
    auto* bulletDamage = dynamic_cast<QXModelComponentDamage*>(unit->obstacle()->componentOfClass("QXModelComponentDamage"));
    ASSERT_NE(bulletDamage, nullptr);
    EXPECT_EQ(bulletDamage->damage(), 3);
    // The caller owns the bullet, as the controller doesn't know it, and has to release it.
    unit->release();
    // The character's own models are untouched.
    EXPECT_EQ(controller()->modelById(bullet->id()), bullet);
    // Building and freeing the bullet neither added nor removed a frame of the shared animation.
    EXPECT_EQ(bullet->frameCount(), 1);
}

// A copied unit needs its links as well as its components. A link copied as it is would still
// point to the original's component, and a change made through the copy would then alter the
// original.
TEST_F(UnitModels, CloneCopiesComponentsAndRelinksThem)
{
    auto* unit = made<QXModelObjectAssetUnit>("QXModelObjectAssetUnit");
    auto* wakeup = made<QXModelComponentWakeup>("QXModelComponentWakeup");
    unit->addComponent(wakeup);
    unit->setLinearVelocity(CCPoint(4, 2));
    unit->setZDepth(7);
    auto* copy = dynamic_cast<QXModelObjectAssetUnit*>(unit->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->linearVelocity(), CCPoint(4, 2));
    EXPECT_EQ(copy->zDepth(), 7);
    // Reached through the link and not through the list, so this fails if the components were
    // copied but not linked again.
    ASSERT_NE(copy->wakeupComponent(), nullptr);
    EXPECT_NE(copy->wakeupComponent(), wakeup);
    // The copy keeps the attribute order, with the object type first.
    EXPECT_EQ(copy->attributeAt(0)->name(), "Object Type");
}

} // namespace
