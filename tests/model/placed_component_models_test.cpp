// Placed asset objects (character, powerup, effects, triggers, particles, paths) and the
// component models.
#include "catalog_model_test.h"
#include "model/QXModelGeneralSettings.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelPlacedAssets.h"

USING_NS_CC;
using namespace qxtest;

namespace {

// Adds only a suite name to the base fixture; the component tests further down derive from this
// one in turn.
class PlacedModels : public CatalogModelTest {};

TEST_F(PlacedModels, ShapedObjectsOwnTheirShapeNameAndSize)
{
    // One row per class. The float extent is compared with the radius for shape type 2 and with a
    // corner coordinate for type 1, so its meaning depends on shapeType.
    struct Case {
        const char* className;
        const char* name;
        int shapeType;
        float extent; // half the default shape's size (radius for the circle)
        bool opacityHidden;
        float size;
    };
    const Case cases[] = {
        {"QXModelObjectAssetFlag", "Flag", 1, 5, false, 60},
        {"QXModelObjectAssetGatekeeper", "Gatekeeper", 2, 24, true, 60},
        {"QXModelObjectAssetLight", "Light", 1, 5, false, 60},
        {"QXModelObjectAssetLogic", "Transform", 1, 30, true, 60},
        {"QXModelObjectAssetMirror", "Mirror", 1, 5, false, 60},
        {"QXModelObjectAssetScreenJump", "Menu Jump", 1, 30, false, 60},
        {"QXModelObjectAssetTeleport", "Portal", 1, 30, true, 60},
        {"QXModelObjectAssetTrail", "Trail", 1, 5, false, 60},
        {"QXModelObjectAssetParticles", "Particle", 1, 5, false, 60},
    };
    for (const Case& c : cases) {
        // The caller owns what constructModel() returns, hence the release() at the end of each
        // round. The cast is unchecked, so a class added to the table must derive from
        // QXModelObjectAssetShaped.
        auto* object = static_cast<QXModelObjectAssetShaped*>(controller()->constructModel(c.className));
        EXPECT_EQ(object->name(), c.name);
        EXPECT_EQ(object->shapeType(), c.shapeType) << c.className;
        QXModelPolygon* shape = object->shapeModel();
        ASSERT_NE(shape, nullptr) << c.className;
        if (c.shapeType == 2) {
            EXPECT_EQ(static_cast<QXModelCircle*>(shape)->radius(), c.extent) << c.className; // (60 + 60) / 5
        } else {
            // Stops the test here if corners are missing, since the next check reads the point at
            // index 2. That point is the corner with both coordinates positive, for example (30,
            // 30) for the teleport.
            ASSERT_EQ(shape->pointCount(), 4) << c.className;
            EXPECT_EQ(shape->pointAt(2), CCPoint(c.extent, c.extent)) << c.className;
        }
        // The own shape is no attribute and not registered.
        EXPECT_EQ(controller()->modelById(shape->id()), nullptr);
        // The column says hidden while the attribute says visible, hence the negation. In this
        // table the gatekeeper, logic and teleport objects hide their opacity.
        EXPECT_EQ(object->opacityAttribute()->isVisible(), !c.opacityHidden) << c.className;
        EXPECT_EQ(object->defaultSize().width, c.size) << c.className;
        object->release();
    }
    // The emitter stays out of the table because it has no shape of its own, and its default size
    // is 30 instead of 60.
    auto* emitter = static_cast<QXModelObjectAssetShaped*>(controller()->constructModel("QXModelObjectAssetParticlesEmitter"));
    EXPECT_EQ(emitter->shapeModel(), nullptr); // an emitter without an asset
    EXPECT_EQ(emitter->defaultSize().width, 30);
    emitter->release();
    auto* path = static_cast<QXModelObjectAssetShaped*>(controller()->constructModel("QXModelObjectAssetPath"));
    EXPECT_EQ(path->shapeModel(), nullptr);
    // A path reports shape type 1 although its shape model is null, so code must test the pointer
    // and not rely on the type.
    EXPECT_EQ(path->shapeType(), 1);
    path->release();
}

TEST_F(PlacedModels, ForwardingGettersNeedAnAssetOfTheirClass)
{
    auto* placedPowerup = made<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
    auto* placedCharacter = made<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
    auto* powerup = made<QXModelAssetPowerup>("QXModelAssetPowerup");
    auto* character = made<QXModelAssetCharacter>("QXModelAssetCharacter");
    // Without an asset the forwarding getters fall back to 0, an empty string, null or false, so
    // callers need no check of their own for these.
    EXPECT_EQ(placedPowerup->appearanceChance(), 0);
    EXPECT_EQ(placedPowerup->powerupType(), "");
    EXPECT_EQ(placedPowerup->idleSound(), nullptr);
    EXPECT_FALSE(placedCharacter->castShadow());

    // Crossed assets answer nothing.
    placedPowerup->setAsset(character);
    placedCharacter->setAsset(powerup);
    // An asset of the wrong class is treated like none at all: the typed getter returns null and
    // the forwarded values stay at their fallbacks.
    EXPECT_EQ(placedPowerup->powerup(), nullptr);
    EXPECT_EQ(placedPowerup->appearanceChance(), 0);
    EXPECT_EQ(placedPowerup->duration(), 0.0f);
    EXPECT_EQ(placedCharacter->character(), nullptr);
    EXPECT_FALSE(placedCharacter->castShadow());

    placedPowerup->setAsset(powerup);
    placedCharacter->setAsset(character);
    // A new powerup asset starts with 100, "kPowerupNone" and 1. These differ from the fallbacks
    // 0, "" and 0 above, so the checks show that the values now really come from the asset.
    EXPECT_EQ(placedPowerup->appearanceChance(), 100);
    EXPECT_EQ(placedPowerup->powerupType(), "kPowerupNone");
    EXPECT_EQ(placedPowerup->duration(), 1.0f);
    EXPECT_TRUE(placedCharacter->castShadow());
}

TEST_F(PlacedModels, CloneKeepsValuesAndBuildsItsOwnShape)
{
    auto* light = made<QXModelObjectAssetLight>("QXModelObjectAssetLight");
    light->slots().floatAttr(QXModelObjectAssetLight::kRadius)->setValue(80);
    light->slots().colorAttr(QXModelObjectAssetLight::kColor)->setColor(10, 20, 30, 40);
    light->slots().boolAttr(QXModelObjectAssetLight::kCastShadow)->setValue(true);
    auto* copy = dynamic_cast<QXModelObjectAssetLight*>(light->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    EXPECT_EQ(copy->radius(), 80.0f);
    // Light colours keep the 0 to 255 scale they were set with, unlike the emitter colours in the
    // next test, where a full part reads as 1.
    EXPECT_EQ(copy->color().g, 20.0f);
    EXPECT_TRUE(copy->castShadow());
    // Two shape objects are needed, or moving a point of the copy would move it in the original as
    // well. The copy's corner is at (5, 5) as in any new light: the radius of 80 does not enlarge
    // the shape.
    ASSERT_NE(copy->shapeModel(), light->shapeModel());
    EXPECT_EQ(copy->shapeModel()->pointAt(2), CCPoint(5, 5));
}

TEST_F(PlacedModels, EmitterColoursAndPositionTypes)
{
    auto* emitter = made<QXModelObjectAssetParticlesEmitter>("QXModelObjectAssetParticlesEmitter");
    // By the table below, 1 is the value of "kCCPositionTypeRelative", so that is the type a new
    // emitter starts with.
    EXPECT_EQ(emitter->positionType(), 1);
    EXPECT_EQ(emitter->totalParticles(), 150);
    // The colour has stops at 0 and at 1, and a time must hit one of them to get its colour: red
    // is 1 at the start and 0 at the end.
    EXPECT_EQ(emitter->colorAt(1).r, 0.0f);
    EXPECT_EQ(emitter->colorAt(0).r, 1.0f);
    EXPECT_EQ(emitter->colorVariationAt(0).a, 0.0f);
    QXColor between = emitter->colorAt(0.5f); // no stop there: opaque black
    EXPECT_EQ(between.r + between.g + between.b, 0.0f);
    EXPECT_EQ(between.a, 1.0f);
    // The last row is a key the model does not know; it gives 0, the same as
    // "kCCPositionTypeFree".
    const std::pair<const char*, int> types[] = {
        {"kCCPositionTypeFree", 0}, {"kCCPositionTypeRelative", 1}, {"kCCPositionTypeGrouped", 2}, {"kOther", 0}};
    for (const auto& t : types) {
        emitter->slots().enumAttr(QXModelObjectAssetParticlesEmitter::kPositionType)->setValue(t.first);
        EXPECT_EQ(emitter->positionType(), t.second) << t.first;
    }
    // The loop ended on "kOther" with position type 0, yet the parameter is 1: setting the enum
    // value alone does not change it.
    EXPECT_EQ(emitter->positionAttribute()->parameter(), 1);
}

TEST_F(PlacedModels, ParticlesRegisterTheirEmittersWithThemselves)
{
    auto* emitter = new QXModelObjectAssetParticlesEmitter();
    auto* particles = new QXModelObjectAssetParticles();
    // The emitter must be in the list before addModel() runs, because that call registers the
    // emitters along with the particles that hold them.
    particles->slots().as<QXPAttributeParticlesEmitters>(QXModelObjectAssetParticles::kEmitters)->addEmitter(emitter);
    // The emitter's own reference goes to the registry with it.
    controller()->addModel(particles, -1);
    ASSERT_EQ(particles->emitters().size(), 1u);
    EXPECT_EQ(controller()->modelById(emitter->id()), emitter);
}

TEST_F(PlacedModels, PathPointsAreReadAppendedAndWrittenInOrder)
{
    auto* path = made<QXModelObjectAssetPath>("QXModelObjectAssetPath");
    // 12.3456 has more digits than are written: coordinates go out with three decimals, so it
    // becomes 12.346. The checks on the read path therefore expect the rounded number.
    path->setPoints({CCPoint(0, 0), CCPoint(12.3456f, -7)});
    CCDictionary* written = path->getDictionary();
    CCArray* points = qxArrayForKey(written, "points");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 2u);
    EXPECT_STREQ(qxStringAt(points, 0)->getCString(), "{0.000,0.000}");
    EXPECT_STREQ(qxStringAt(points, 1)->getCString(), "{12.346,-7.000}");
    // Unsaveable transform parts write their values but no "visible".
    EXPECT_EQ(qxDictionaryForKey(written, "Rotation"), nullptr);
    EXPECT_EQ(qxDictionaryForKey(written, "Opacity"), nullptr);

    auto* read = new QXModelObjectAssetPath();
    read->initWithDictionary(written);
    // Reading twice into one path adds to its list: two points from the written data and two from
    // this one make four. The second element here is a dictionary, and it still takes a place in
    // the list.
    read->initWithDictionary(parse(dict({kv("points", array({str("{1,2}"), dict({})}))})));
    ASSERT_EQ(read->points().size(), 4u); // appended; a non-text element reads as (0, 0)
    EXPECT_EQ(read->points()[1], CCPoint(12.346f, -7));
    EXPECT_EQ(read->points()[2], CCPoint(1, 2));
    // A "points" entry that is no array changes nothing; the four points read before remain.
    read->initWithDictionary(parse(dict({kv("points", str("not a list"))})));
    EXPECT_EQ(read->points().size(), 4u);
    auto* copy = dynamic_cast<QXModelObjectAssetPath*>(read->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points().size(), 4u);
    read->release();
    // A path without points still writes an empty array, so count() has an object to work on.
    EXPECT_EQ(qxArrayForKey(made<QXModelObjectAssetPath>("QXModelObjectAssetPath")->getDictionary(), "points")->count(), 0u);
}

TEST_F(PlacedModels, PathShowsTransitionAndAssetOnlyWhereTheyApply)
{
    using P = QXModelObjectAssetPath;
    auto* path = made<P>("QXModelObjectAssetPath");
    const auto& s = path->slots();
    // Stands in for the editing step that reports a changed slot. The test calls it after setting
    // a value and looks at the visibility only afterwards.
    auto change = [&](P::Slot slot) { path->attributeChanged(s[slot]); };
    // Set first so that both play modes are tried with the image direction on. With it on, looping
    // hides the transition and ping-pong shows it.
    s.boolAttr(P::kImageDirection)->setValue(true);
    s.enumAttr(P::kPlayMode)->setValue("kPlayModeLoop");
    change(P::kPlayMode);
    EXPECT_FALSE(s[P::kImageTransition]->isVisible());
    s.enumAttr(P::kPlayMode)->setValue("kPlayModePingPong");
    change(P::kPlayMode);
    EXPECT_TRUE(s[P::kImageTransition]->isVisible());
    EXPECT_FALSE(s[P::kAsset]->isVisible());
    s.enumAttr(P::kAffectedAsset)->setValue("kAssets");
    change(P::kAffectedAsset);
    EXPECT_TRUE(s[P::kAsset]->isVisible());
    // Rebuilding the asset items keeps the key.
    s.enumAttr(P::kAsset)->setValue("42");
    // The test makes no asset for the key 42, so the key has to survive even when the rebuilt
    // items may hold nothing that matches it.
    path->update(0.1f);
    EXPECT_EQ(path->asset(), "42");
}

TEST_F(PlacedModels, AffectedAssetKeysMatchOnlyWholeIds)
{
    struct Case {
        const char* key;
        bool allowAll;
        bool all, none;
        unsigned int matches;
    };
    // "-1" means every asset, but only where allowAll permits it; otherwise it matches none.
    // "12abc" and " 12" must be refused as a whole, as a lenient parse would take both for 12.
    // 99999999999 is beyond 4294967295, the largest 32-bit unsigned id, and must not wrap to some
    // other asset's id.
    const Case cases[] = {
        {"None", false, false, true, 0},
        {"", true, false, true, 0},
        {"12", false, false, false, 12},
        {"-1", true, true, false, 7},
        {"-1", false, false, true, 0},
        {"12abc", true, false, true, 0},
        {" 12", true, false, true, 0},
        {"99999999999", true, false, true, 0},
    };
    for (const Case& c : cases) {
        QXAffectedAsset choice = QXAffectedAsset::parse(c.key, c.allowAll);
        EXPECT_EQ(choice.matchesAll(), c.all) << c.key;
        EXPECT_EQ(choice.matchesNone(), c.none) << c.key;
        // Id 0 belongs to assets that have no id. Were a refused key to be compared as 0, it would
        // match all of those, so only a choice of all may accept it.
        EXPECT_FALSE(!c.all && choice.matches(0)) << c.key << ": an asset read without an id";
        // A 0 in the table means that the row has no id to try. For the row that matches all, 7 is
        // just some id.
        if (c.matches) {
            EXPECT_TRUE(choice.matches(c.matches)) << c.key;
        }
    }
}

TEST_F(PlacedModels, LogicModifiersStayEmptyUnlessTheDataSetThem)
{
    using L = QXModelObjectAssetLogic;
    auto* logic = new L();
    // X gets 5 and counts as set. Y has a 0 in the value but carries the empty flag, so it counts
    // as not set, which differs from a modifier of 0.
    logic->initWithDictionary(parse(dict({kv("Position Modifier", dict({kv("value", str("{5,0}")), kv("isYEmpty", str("1"))}))})));
    EXPECT_TRUE(logic->scaleModifierAttribute()->isXEmpty());
    EXPECT_TRUE(logic->scaleModifierAttribute()->isYEmpty());
    EXPECT_TRUE(logic->rotationModifierAttribute()->isEmpty());
    EXPECT_FALSE(logic->positionModifierAttribute()->isXEmpty());
    EXPECT_TRUE(logic->positionModifierAttribute()->isYEmpty());
    // Data that names no affected asset leaves the choice at none, not at all.
    EXPECT_TRUE(logic->affectedAssetChoice().matchesNone());
    logic->release();
}

// --- components -------------------------------------------------------------------------------

class ComponentModels : public PlacedModels {};

TEST_F(ComponentModels, EventKeysNameEveryControlOnce)
{
    auto add = [&](const char* className, const char* name, const char* action = nullptr) {
        // createModel() also puts the control into the registry, which is where
        // qxControlEventKeys() can find it without being given a list.
        QXModel* control = controller()->createModel(className);
        control->nameAttribute()->setValue(name);
        if (action) {
            // The cast is unchecked, so an action may be passed only for a class derived from
            // QXModelObjectButton.
            static_cast<QXModelObjectButton*>(control)->actionAttribute()->setValue(action);
        }
    };
    add("QXModelObjectButtonControl", "Jump", "kInputControllerActionButton");
    add("QXModelObjectButtonControl", "Left", "kCharacterMoveLeftButton"); // not an action button
    add("QXModelObjectButtonSwitch", "Jump");
    add("QXModelObjectButtonSwitch", "Jump");                               // same name: skipped
    add("QXModelObjectButtonSwitch", "Turbo-Boost");
    add("QXModelObjectSwipeControl", "Pad");
    // A button gives one key, a switch two and a swipe control four: 1 + 2 x 2 + 4 = 9. "Jump"
    // appears for the button and the switch, since names are compared only within one kind. A name
    // may contain a hyphen itself, as "Turbo-Boost" does, so a key cannot be split at its first
    // hyphens. The comparison covers the order too.
    const std::vector<std::string> expected = {
        "kButton-Jump-0", "kSwitch-Jump-0", "kSwitch-Jump-1", "kSwitch-Turbo-Boost-0", "kSwitch-Turbo-Boost-1",
        "kSwipe-Pad-0", "kSwipe-Pad-1", "kSwipe-Pad-2", "kSwipe-Pad-3"};
    EXPECT_EQ(qxControlEventKeys(), expected);

    auto* jump = made<QXModelComponentIsoJump>("QXModelComponentIsoJump");
    jump->slots().enumAttr(QXModelComponentIsoJump::kEvent)->setValue("kSwipe-Pad-2");
    // The refresh builds the list of events anew and must keep the chosen key.
    jump->refreshEventItems();
    EXPECT_EQ(jump->event(), "kSwipe-Pad-2");
    auto* move = made<QXModelComponentMove>("QXModelComponentMove");
    move->refreshEventItems();
    // A component with no choice made stays at "kEventNone" instead of taking the first control
    // key.
    EXPECT_EQ(move->event(), "kEventNone");
    // "-1" is the key that QXAffectedAsset::parse() reads as every asset when allowAll is set.
    EXPECT_EQ(move->affectedAsset(), "-1");
}

TEST_F(ComponentModels, CharacterSettingsTakeOlderDefaultsForEditorOne)
{
    struct Case {
        const char* version;
        CCPoint jumpForce, airDrag, maxSpeed;
    };
    // Data of a 1.x version gets the older defaults, for example a jump force of (0, 5). An empty
    // version is treated like 2.1.0, not like old data.
    const Case cases[] = {
        {"1.4.2", CCPoint(0, 5), CCPoint(0.2f, 0), CCPoint(0, 0)},
        {"2.1.0", CCPoint(0, 0), CCPoint(1, 1), CCPoint(27, 0)},
        {"", CCPoint(0, 0), CCPoint(1, 1), CCPoint(27, 0)},
    };
    for (const Case& c : cases) {
        // The settings are never handed to the tuning model, which finds the version through
        // shared state. They must therefore be read before it and stay alive until the checks are
        // done.
        auto* settings = new QXModelGeneralSettings();
        settings->initWithDictionary(parse(dict({kv("_ewVersion", str(c.version))})));
        auto* tuning = new QXModelComponentCharacterGameplaySettings();
        // With nothing in the dictionary, the values compared below are purely the defaults chosen
        // by version.
        tuning->initWithDictionary(parse(dict({})));
        EXPECT_EQ(tuning->jumpForce(), c.jumpForce) << c.version;
        EXPECT_EQ(tuning->airDrag(), c.airDrag) << c.version;
        EXPECT_EQ(tuning->maxSpeed(), c.maxSpeed) << c.version;
        tuning->release();
        settings->release();
    }
}

TEST_F(ComponentModels, MoveStartsOnStartForOlderData)
{
    struct Case {
        std::string pairs;
        const char* event;
    };
    // The older flag counts only when it is 1 and the data has no event: then it becomes
    // "kEventStart". In the second row both are present and the newer "Event" entry wins.
    const Case cases[] = {
        {kv("Activate On Start", dict({kv("value", str("1"))})), "kEventStart"},
        {kv("Activate On Start", dict({kv("value", str("1"))})) +
             kv("Event", dict({kv("selectedStringValue", str("kEventCollision"))})),
         "kEventCollision"},
        {kv("Activate On Start", dict({kv("value", str("0"))})), "kEventNone"},
        {kv("Activate On Start", dict({})), "kEventNone"},
        {kv("Activate On Start", str("1")), "kEventNone"}, // not a value dictionary
    };
    for (const Case& c : cases) {
        auto* move = new QXModelComponentMove();
        move->initWithDictionary(parse(dict({c.pairs})));
        EXPECT_EQ(move->event(), c.event) << c.pairs;
        move->release();
    }
}

TEST_F(ComponentModels, MoveVelocityPartsAreSetOnlyWhereTheDataSetThem)
{
    auto* move = new QXModelComponentMove();
    // A new component has no velocity set, which is not the same as a velocity of 0.
    EXPECT_FALSE(move->hasLinearVelocityX());
    EXPECT_FALSE(move->hasAngularVelocity());
    // X comes as 0 with the empty flag and Y as 40 without one, so only Y counts as set.
    move->initWithDictionary(parse(dict({kv("Linear Velocity", dict({kv("value", str("{0,40}")), kv("isXEmpty", str("1"))}))})));
    EXPECT_FALSE(move->hasLinearVelocityX());
    EXPECT_TRUE(move->hasLinearVelocityY());
    move->release();
}

TEST_F(ComponentModels, HealthCountsWholeLivesFromEveryRead)
{
    auto* health = made<QXModelComponentHealth>("QXModelComponentHealth");
    EXPECT_EQ(health->currentLives(), 1);
    // Counts are cut to whole numbers, not rounded: 2.9 lives become 2, and a health of "nan"
    // becomes 0.
    health->initWithDictionary(parse(dict({kv("Lives", dict({kv("value", str("2.9"))})),
                                           kv("Health", dict({kv("value", str("nan"))}))})));
    EXPECT_EQ(health->lives(), 2);
    EXPECT_EQ(health->health(), 0);
    // Reading the data also refills the running count, which was 1 before.
    EXPECT_EQ(health->currentLives(), 2);
    health->setCurrentLives(0); // game over
    // The reset is called on the class and reaches the component by itself. It takes the running
    // count from 0 back to lives(), which is 2.
    QXModelComponentHealth::resetAllCurrentLives();
    EXPECT_EQ(health->currentLives(), 2);
}

TEST_F(ComponentModels, VisibilityRules)
{
    using M = QXModelComponentMotor;
    auto* motor = made<M>("QXModelComponentMotor");
    struct MotorCase {
        const char* event;
        bool multipliers, asset;
    };
    // The multipliers show for both real events, the affected asset only for a collision.
    // "kEventNone" comes last, so the round also proves that slots already shown are hidden again.
    for (const MotorCase& c : {MotorCase{"kEventButton", true, false}, MotorCase{"kEventCollision", true, true},
                               MotorCase{"kEventNone", false, false}}) {
        motor->slots().enumAttr(M::kEvent)->setValue(c.event);
        motor->attributeChanged(motor->slots()[M::kEvent]);
        EXPECT_EQ(motor->slots()[M::kLinearMultiplier]->isVisible(), c.multipliers) << c.event;
        EXPECT_EQ(motor->slots()[M::kAngularMultiplier]->isVisible(), c.multipliers) << c.event;
        EXPECT_EQ(motor->slots()[M::kAffectedAsset]->isVisible(), c.asset) << c.event;
    }

    using V = QXModelComponentMove;
    auto* move = made<V>("QXModelComponentMove");
    move->slots().enumAttr(V::kEvent)->setValue("kEventCollision");
    move->attributeChanged(move->slots()[V::kEvent]);
    // The move component follows the motor's rule for a collision.
    EXPECT_TRUE(move->slots()[V::kAffectedAsset]->isVisible());

    using W = QXModelComponentWakeup;
    struct WakeCase {
        const char* wake;
        const char* sleep;
        bool wakeShown, sleepShown;
    };
    // The two distances are judged separately, each by its own enum, so every row shows one and
    // hides the other.
    for (const WakeCase& c : {WakeCase{"kTimeBasedWakeup", "kNoWakeup", true, false},
                              WakeCase{"kCollisionBasedWakeup", "kDistanceBasedSleep", false, true}}) {
        auto* wakeup = new W();
        wakeup->initWithDictionary(parse(dict({kv("Wake Up", dict({kv("selectedStringValue", str(c.wake))})),
                                               kv("Sleep", dict({kv("selectedStringValue", str(c.sleep))}))})));
        // No attributeChanged() call comes before this check: reading the data has to set the
        // visibility by itself, or a loaded component would show the wrong slots.
        EXPECT_EQ(wakeup->slots()[W::kWakeupDistance]->isVisible(), c.wakeShown) << c.wake;
        EXPECT_EQ(wakeup->slots()[W::kSleepDistance]->isVisible(), c.sleepShown) << c.sleep;
        wakeup->slots().enumAttr(W::kWakeUp)->setValue("kNoWakeup");
        wakeup->attributeChanged(wakeup->slots()[W::kWakeUp]);
        // In the first row this hides a slot that was shown; in the second it was hidden already
        // and has to stay so.
        EXPECT_FALSE(wakeup->slots()[W::kWakeupDistance]->isVisible());
        wakeup->release();
    }
}

TEST_F(ComponentModels, SettersAndRandomRates)
{
    auto* damage = made<QXModelComponentDamage>("QXModelComponentDamage");
    damage->setDamage(4);
    damage->setDamageDelay(0.5f);
    EXPECT_EQ(damage->damage(), 4);
    // 0.5 has an exact float form, so comparing for equality is sound here.
    EXPECT_EQ(damage->damageDelay(), 0.5f);

    auto* spawner = made<QXModelComponentSpawner>("QXModelComponentSpawner");
    EXPECT_EQ(spawner->spawnRate(), 1.0f); // no variation
    // The variation works both ways around the value: 2 with 0.5 gives rates from 1.5 to 2.5.
    spawner->initWithDictionary(parse(dict({kv("Spawn Rate", dict({kv("value", str("2")), kv("variableValue", str("0.5"))}))})));
    // The rate may differ from call to call, so one reading would prove little; 50 are checked
    // against both ends.
    for (int i = 0; i < 50; ++i) {
        float rate = spawner->spawnRate();
        EXPECT_GE(rate, 1.5f);
        EXPECT_LE(rate, 2.5f);
    }

    auto* copy = dynamic_cast<QXModelComponentSpawner*>(spawner->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    // The copy has to take over the variation as well as the value, or its rate would be a
    // constant 2.
    EXPECT_EQ(copy->slots().floatAttr(QXModelComponentSpawner::kSpawnRate)->variation(), 0.5f);
    // The copy is in the registry but has no owner yet.
    EXPECT_EQ(copy->owner(), nullptr);
}

} // namespace
