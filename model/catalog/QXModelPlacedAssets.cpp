/*
 * Builds placed objects in two ways. The character and powerup objects hold no values of their own
 * and forward their getters to the asset, while the others are set up from static tables. For
 * those, QXModelObjectAssetShaped first takes name, shape and size from kPlacedKinds by class
 * name, QXCatalogObject then declares the class's kAttributes, and the class's own constructor
 * last adds enum items, limits and computed defaults. The path also keeps a point list outside the
 * attributes, which it reads, writes and copies itself.
 */
#include "model/catalog/QXModelPlacedAssets.h"
#include <cstring>
#include "model/QXDataAccess.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"

USING_NS_CC;
using namespace qxdef;

// --- placed character and powerup -----------------------------------------------------------

QXModelObjectAssetCharacter::QXModelObjectAssetCharacter()
    : QXModelObjectAsset("QXModelObjectAssetCharacter", "Untitled")
{
}

// The cast gives null both for no asset and for an asset of another class, so the forwarding
// getters need just one null test.
QXModelAssetCharacter* QXModelObjectAssetCharacter::character() const
{
    return dynamic_cast<QXModelAssetCharacter*>(asset());
}

// Forwards to the asset when it is of the class the getter needs, else the empty answer.
#define QX_FORWARD(Class, Type, getter, assetGetter, empty) \
    Type Class::getter() const                                \
    {                                                         \
        auto* a = assetGetter();                              \
        return a ? a->getter() : empty;                       \
    }

// Each line becomes one const getter that looks the asset up once and calls the getter of the same
// name on it. A getter renamed in the asset class must be renamed here too.
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, defaultAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, shootingAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, bulletAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, jumpAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, moveAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelAnimation*, defeatedAnimation, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelSound*, jumpSound, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelSound*, shootSound, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelSound*, defeatedSound, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, QXModelSound*, groundCollisionSound, character, nullptr)
QX_FORWARD(QXModelObjectAssetCharacter, bool, castShadow, character, false)
QX_FORWARD(QXModelObjectAssetCharacter, bool, autoTilt, character, false)
QX_FORWARD(QXModelObjectAssetCharacter, float, cameraShake, character, 0.0f)
QX_FORWARD(QXModelObjectAssetCharacter, float, cameraFlash, character, 0.0f)
QX_FORWARD(QXModelObjectAssetCharacter, float, fallAttribute, character, 0.0f)

QXModel* QXModelObjectAssetCharacter::clone()
{
    return qxCloneRegistered(this, false);
}

QXModelObjectAssetPowerup::QXModelObjectAssetPowerup() : QXModelObjectAsset("QXModelObjectAssetPowerup", "Untitled") {}

QXModelAssetPowerup* QXModelObjectAssetPowerup::powerup() const
{
    return dynamic_cast<QXModelAssetPowerup*>(asset());
}

// The text getters return by value because the empty answer is a temporary std::string, which a
// returned reference would outlive.
QX_FORWARD(QXModelObjectAssetPowerup, std::string, powerupType, powerup, std::string())
QX_FORWARD(QXModelObjectAssetPowerup, QXModelAnimation*, idleAnimation, powerup, nullptr)
QX_FORWARD(QXModelObjectAssetPowerup, QXModelAnimation*, startAnimation, powerup, nullptr)
QX_FORWARD(QXModelObjectAssetPowerup, std::string, animationPlacement, powerup, std::string())
QX_FORWARD(QXModelObjectAssetPowerup, std::string, animationBehaviour, powerup, std::string())
QX_FORWARD(QXModelObjectAssetPowerup, QXModelSound*, startSound, powerup, nullptr)
QX_FORWARD(QXModelObjectAssetPowerup, QXModelSound*, endSound, powerup, nullptr)
QX_FORWARD(QXModelObjectAssetPowerup, int, rewardCoins, powerup, 0)
QX_FORWARD(QXModelObjectAssetPowerup, int, rewardPoints, powerup, 0)
QX_FORWARD(QXModelObjectAssetPowerup, bool, showCoinReward, powerup, false)
QX_FORWARD(QXModelObjectAssetPowerup, bool, showPointsReward, powerup, false)
QX_FORWARD(QXModelObjectAssetPowerup, float, duration, powerup, 0.0f)
QX_FORWARD(QXModelObjectAssetPowerup, float, cameraShake, powerup, 0.0f)
QX_FORWARD(QXModelObjectAssetPowerup, float, cameraFlash, powerup, 0.0f)
QX_FORWARD(QXModelObjectAssetPowerup, int, appearanceChance, powerup, 0)
#undef QX_FORWARD

QXModelSound* QXModelObjectAssetPowerup::idleSound()
{
    // QX_FORWARD cannot serve here: it makes const getters, and this one overrides a virtual that
    // is not const.
    QXModelAssetPowerup* p = powerup();
    return p ? p->idleSound() : nullptr;
}

QXModel* QXModelObjectAssetPowerup::clone()
{
    return qxCloneRegistered(this, false);
}

// --- objects with a shape of their own -------------------------------------------------------

namespace {
// What the shared constructor has to know about one class. The two sizes are single numbers used
// for both width and height, and shapeSize is not read when shape is 0.
struct PlacedKind {
    const char* className;
    const char* name;
    int shape; // 0 none (the asset's), 1 polygon, 2 circle
    float shapeSize;
    bool opacityHidden;
    float defaultSize;
};
// Rows are found by class name, so their order is free except for the first, which is also the
// fallback of placedKind(). As an example, the flag row gives a polygon of 10 by 10 in an object
// whose default size is 60 by 60, while the gatekeeper row gives a circle of size 60 and hides the
// opacity.
const PlacedKind kPlacedKinds[] = {
    {"QXModelObjectAssetFlag", "Flag", 1, 10, false, 60},
    {"QXModelObjectAssetGatekeeper", "Gatekeeper", 2, 60, true, 60},
    {"QXModelObjectAssetLight", "Light", 1, 10, false, 60},
    {"QXModelObjectAssetLogic", "Transform", 1, 60, true, 60},
    {"QXModelObjectAssetMirror", "Mirror", 1, 10, false, 60},
    {"QXModelObjectAssetScreenJump", "Menu Jump", 1, 60, false, 60},
    {"QXModelObjectAssetTeleport", "Portal", 1, 60, true, 60},
    {"QXModelObjectAssetTrail", "Trail", 1, 10, false, 60},
    {"QXModelObjectAssetParticles", "Particle", 1, 10, false, 60},
    {"QXModelObjectAssetParticlesEmitter", "Untitled", 0, 0, false, 30},
    {"QXModelObjectAssetPath", "Path", 0, 0, false, 30},
};

// Searches the rows one by one and returns a reference into the static table, which stays valid
// for the whole run.
const PlacedKind& placedKind(const char* className)
{
    for (const PlacedKind& kind : kPlacedKinds) {
        // Compares the text, since equal class names may sit at different addresses.
        if (std::strcmp(kind.className, className) == 0) {
            return kind;
        }
    }
    // Where NDEBUG removes the assert, a class without a row gets the first one: the name "Flag",
    // a polygon of size 10 and a default size of 60. A new shaped class therefore needs its row
    // before it is first constructed.
    assert(false && "every shaped object class has a row");
    return kPlacedKinds[0];
}
}

// The row is looked up twice because the base class needs the name before the constructor body can
// hold a reference to the row.
QXModelObjectAssetShaped::QXModelObjectAssetShaped(const char* className)
    : QXModelObjectAsset(className, placedKind(className).name)
{
    const PlacedKind& kind = placedKind(className);
    if (kind.shape != 0) {
        // The reference that new gives belongs to this object and is given back in the destructor.
        // A circle is held through the polygon pointer, so shapeType() has to ask for its class
        // later.
        m_ownShape = kind.shape == 2 ? new QXModelCircle() : new QXModelPolygon();
        m_ownShape->addDefaultShape(CCSize(kind.shapeSize, kind.shapeSize), CCPointZero);
    }
    // The opacity is only hidden here; unlike in the path, its saveable flag is left as it was.
    if (kind.opacityHidden) {
        opacityAttribute()->hide();
    }
    m_defaultSize = CCSize(kind.defaultSize, kind.defaultSize);
}

QXModelObjectAssetShaped::~QXModelObjectAssetShaped()
{
    // Null for the emitter and the path, whose rows have shape 0. The release drops just this
    // object's reference, so a shape that someone else has retained lives on.
    if (m_ownShape) {
        m_ownShape->release();
    }
}

QXModelPolygon* QXModelObjectAssetShaped::shapeModel()
{
    return m_ownShape ? m_ownShape : QXModelObjectAsset::shapeModel();
}

int QXModelObjectAssetShaped::shapeType()
{
    // Tests the same pointer as shapeModel(), so the type and the shape come from the same source:
    // both from this object or both from the base class.
    if (!m_ownShape) {
        return QXModelObjectAsset::shapeType();
    }
    // The constructor makes nothing but circles and polygons, so one test is enough. The answers
    // are the numbers of the shape column in kPlacedKinds.
    return m_ownShape->isClass("QXModelCircle") ? 2 : 1;
}

// --- flag and trail --------------------------------------------------------------------------

using Fl = QXModelObjectAssetFlag;
// The rows, the ribbon's Slot enum and the 9 passed to QXCatalogObject have to agree. Adding a
// slot means changing all of them, and the trail's table as well, because both classes share the
// enum.
const QXAttributeDecl Fl::kAttributes[] = {
    {Fl::kImageGroup, "Image", kQXAttrGroup, 0, nullptr, 0},
    {Fl::kTexture, "Texture", kQXAttrSprite, 0, nullptr, 0},
    {Fl::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Fl::kStartWidth, "Start Width", kQXAttrFloat, 0, nullptr, 0, number(50)},
    {Fl::kEndWidth, "End Width", kQXAttrFloat, 0, nullptr, 0, number(50)},
    {Fl::kSpeed, "Speed", kQXAttrFloat, 0, nullptr, 0, number(100)},
    {Fl::kLength, "Length", kQXAttrFloat, 0, nullptr, 0, number(200)},
    {Fl::kWaveHeight, "Wave Height", kQXAttrFloat, 0, nullptr, 0, number(100)},
    {Fl::kWaveLength, "Wave Length", kQXAttrFloat, 0, nullptr, 0, number(100)},
};

// The class name is also the key into kPlacedKinds, so it must match its row there letter for
// letter.
QXModelObjectAssetFlag::QXModelObjectAssetFlag() : QXModelObjectAssetRibbon("QXModelObjectAssetFlag") {}

using Tr = QXModelObjectAssetTrail;
// By default a trail narrows from 15 to 5 and has a wave height of 0, where a flag keeps a width
// of 50 and has a wave height of 100.
const QXAttributeDecl Tr::kAttributes[] = {
    {Tr::kImageGroup, "Image", kQXAttrGroup, 0, nullptr, 0},
    {Tr::kTexture, "Texture", kQXAttrSprite, 0, nullptr, 0},
    {Tr::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Tr::kStartWidth, "Start Width", kQXAttrFloat, 0, nullptr, 0, number(15)},
    {Tr::kEndWidth, "End Width", kQXAttrFloat, 0, nullptr, 0, number(5)},
    {Tr::kSpeed, "Speed", kQXAttrFloat, 0, nullptr, 0, number(50)},
    {Tr::kLength, "Length", kQXAttrFloat, 0, nullptr, 0, number(300)},
    {Tr::kWaveHeight, "Wave Height", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {Tr::kWaveLength, "Wave Length", kQXAttrFloat, 0, nullptr, 0, number(50)},
};

QXModelObjectAssetTrail::QXModelObjectAssetTrail() : QXModelObjectAssetRibbon("QXModelObjectAssetTrail") {}

// --- gatekeeper, light, mirror, logic, screen jump, teleport ---------------------------------

using Gk = QXModelObjectAssetGatekeeper;
const QXAttributeDecl Gk::kAttributes[] = {
    {Gk::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Gk::kPassedAmount, "Passed Amount", kQXAttrFloat, 0, nullptr, 0, number(1)},
};

QXModelObjectAssetGatekeeper::QXModelObjectAssetGatekeeper() : QXCatalogObject("QXModelObjectAssetGatekeeper") {}

using Li = QXModelObjectAssetLight;
// The initializer of a static member is looked up in class scope, where a plain color would find
// the member function color(). The qxdef:: in front of it is therefore needed.
const QXAttributeDecl Li::kAttributes[] = {
    {Li::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Li::kRadius, "Radius", kQXAttrFloat, 0, nullptr, 0, number(25)},
    {Li::kColor, "Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(255, 255, 255, 255)},
    {Li::kCastShadow, "Cast Shadow", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
};

QXModelObjectAssetLight::QXModelObjectAssetLight() : QXCatalogObject("QXModelObjectAssetLight") {}

using Mi = QXModelObjectAssetMirror;
// As with the light, qxdef:: keeps color from naming this class's own getter.
const QXAttributeDecl Mi::kAttributes[] = {
    {Mi::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Mi::kColor, "Color", kQXAttrColor, 0, nullptr, 0, qxdef::color(255, 255, 255, 255)},
};

QXModelObjectAssetMirror::QXModelObjectAssetMirror() : QXCatalogObject("QXModelObjectAssetMirror") {}

using Lo = QXModelObjectAssetLogic;
// No row gives a default value; the constructor marks the five modifiers as empty instead.
const QXAttributeDecl Lo::kAttributes[] = {
    {Lo::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Lo::kPositionModifier, "Position Modifier", kQXAttrPoint, 0, "Properties", 0},
    {Lo::kRotationModifier, "Rotation Modifier", kQXAttrFloat, 0, "Properties", 0},
    {Lo::kScaleModifier, "Scale Modifier", kQXAttrPoint, 0, "Properties", 0},
    {Lo::kLinearVelocityModifier, "Linear Velocity Modifier", kQXAttrPoint, 0, "Properties", 0},
    {Lo::kAngularVelocityModifier, "Angular Velocity Modifier", kQXAttrFloat, 0, "Properties", 0},
    {Lo::kAffectedAsset, "Affected asset", kQXAttrEnum, 0, "Properties", 0},
    {Lo::kAffectOperation, "Affect operation", kQXAttrEnum, 0, "Properties", 0},
};
const QXEnumItems Lo::kEnumItems[] = {
    {Lo::kAffectedAsset, {"None"}},
    {Lo::kAffectOperation, {"kAdd", "kMultiply", "kReplace"}},
};

QXModelObjectAssetLogic::QXModelObjectAssetLogic() : QXCatalogObject("QXModelObjectAssetLogic")
{
    // The base constructor has declared the slots by now, so the enum attributes are there to take
    // their items. The same order holds in the other constructors that add items.
    qxDeclareEnumItems(m_slots, kEnumItems);
    // The modifiers start empty: a modifier the data leave out changes nothing.
    for (Slot slot : {kPositionModifier, kScaleModifier, kLinearVelocityModifier}) {
        // A point is marked empty per axis, so both calls are needed; with one left out, that axis
        // would stay in the state the declaration gave it.
        m_slots.pointAttr(slot)->setXEmpty(true);
        m_slots.pointAttr(slot)->setYEmpty(true);
        m_slots.pointAttr(slot)->setUseDefault(false);
    }
    // These two are plain numbers with a single empty mark, which is why they need a loop of their
    // own.
    for (Slot slot : {kRotationModifier, kAngularVelocityModifier}) {
        m_slots.floatAttr(slot)->setEmpty(true);
        m_slots.floatAttr(slot)->setUseDefault(false);
    }
}

using Sj = QXModelObjectAssetScreenJump;
const QXAttributeDecl Sj::kAttributes[] = {
    {Sj::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Sj::kFunction, "Function", kQXAttrEnum, 0, nullptr, 0},
    {Sj::kPauseCurrentWorld, "Pause Current World", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
};
const QXEnumItems Sj::kEnumItems[] = {
    {Sj::kFunction, {"kNoAction", "kStartCheckpointJump"}},
};

QXModelObjectAssetScreenJump::QXModelObjectAssetScreenJump() : QXCatalogObject("QXModelObjectAssetScreenJump")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
}

using Te = QXModelObjectAssetTeleport;
// A portal left at its defaults belongs to group 0, so portals whose data give no group share one.
// The defaults also delete the input object, allow a single use and leave the portal usable for
// more than the exit.
const QXAttributeDecl Te::kAttributes[] = {
    {Te::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Te::kGroupId, "Group ID", kQXAttrFloat, 0, nullptr, 0, number(0)},
    {Te::kDeleteInputObject, "Delete Input Object", kQXAttrBoolean, 0, nullptr, 0, flag(true)},
    {Te::kSingleUse, "Single Use", kQXAttrBoolean, 0, nullptr, 0, flag(true)},
    {Te::kExitOnly, "Exit Only", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {Te::kSearchRadius, "Search Radius", kQXAttrFloat, 0, nullptr, 0, number(600)},
};

QXModelObjectAssetTeleport::QXModelObjectAssetTeleport() : QXCatalogObject("QXModelObjectAssetTeleport") {}

// --- particles -------------------------------------------------------------------------------

using Pa = QXModelObjectAssetParticles;
const QXAttributeDecl Pa::kAttributes[] = {
    {Pa::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Pa::kEmitters, "Emitters", kQXAttrParticlesEmitters, 0, nullptr, 0},
};

QXModelObjectAssetParticles::QXModelObjectAssetParticles() : QXCatalogObject("QXModelObjectAssetParticles") {}

// Returns plain pointers without retaining them, so they are good only as long as something else
// keeps the emitters alive.
std::vector<QXModelObjectAssetParticlesEmitter*> QXModelObjectAssetParticles::emitters() const
{
    std::vector<QXModelObjectAssetParticlesEmitter*> result;
    CCArray* list = m_slots.as<QXPAttributeParticlesEmitters>(kEmitters)->emitters();
    CCObject* item = nullptr;
    // The macro skips a null list as well as an empty one; either way the result is an empty
    // vector.
    CCARRAY_FOREACH(list, item)
    {
        // Entries that are not emitters are dropped, so the result can be shorter than the list
        // and its positions need not match the list's.
        if (auto* emitter = dynamic_cast<QXModelObjectAssetParticlesEmitter*>(item)) {
            result.push_back(emitter);
        }
    }
    return result;
}

using Em = QXModelObjectAssetParticlesEmitter;
// A pair in number() is a value with its variation, such as a life of 3 with 0.25, which life()
// and lifeVariation() read back. Rows with such a pair have 1 in the fourth column.
const QXAttributeDecl Em::kAttributes[] = {
    {Em::kImageGroup, "Image", kQXAttrGroup, 0, nullptr, 0},
    {Em::kTexture, "Texture", kQXAttrSprite, 0, nullptr, 0},
    {Em::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Em::kTotalParticles, "Total Particles", kQXAttrFloat, 0, nullptr, 0, number(150)},
    {Em::kEmissionRate, "Emission Rate", kQXAttrFloat, 0, nullptr, 0}, // computed below
    {Em::kBlendAdditive, "Blend Additive", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {Em::kStartSize, "Start Size", kQXAttrFloat, 1, nullptr, 0, number(50, 0)},
    {Em::kEndSize, "End Size", kQXAttrFloat, 1, nullptr, 0, number(50, 0)},
    {Em::kStartSpin, "Start Spin", kQXAttrFloat, 1, nullptr, 0, number(0, 0)},
    {Em::kEndSpin, "End Spin", kQXAttrFloat, 1, nullptr, 0, number(0, 0)},
    {Em::kGravity, "Gravity", kQXAttrPoint, 0, nullptr, 0, point(0, 0)},
    {Em::kRadialAcceleration, "Radial Acceleration", kQXAttrFloat, 1, nullptr, 0, number(0, 0)},
    {Em::kSpeed, "Speed", kQXAttrFloat, 1, nullptr, 0, number(60, 20)},
    {Em::kAngle, "Angle", kQXAttrFloat, 1, nullptr, 0, number(90, 10)},
    {Em::kLife, "Life", kQXAttrFloat, 1, nullptr, 0, number(3, 0.25f)},
    {Em::kColor, "Color", kQXAttrGradient, 0, nullptr, 0},
    {Em::kColorVariation, "Color Variation", kQXAttrGradient, 0, nullptr, 0},
    {Em::kPositionType, "Position Type", kQXAttrEnum, 0, nullptr, 0, text("kCCPositionTypeRelative")},
};
const QXEnumItems Em::kEnumItems[] = {
    {Em::kPositionType, {"kCCPositionTypeFree", "kCCPositionTypeRelative", "kCCPositionTypeGrouped"}},
};

// Sets what the table cannot express. The default emission rate comes from two other defaults: 150
// particles over a life of 3 give 50. It is worked out once, during construction, so a later
// change of either value does not move this default.
QXModelObjectAssetParticlesEmitter::QXModelObjectAssetParticlesEmitter()
    : QXCatalogObject("QXModelObjectAssetParticlesEmitter")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
    // The same 1 that the table gives to the attributes with a variation; here it goes to the
    // inherited position, which has no row in this table.
    positionAttribute()->setParameter(1);
    // The emission that keeps the pool full: whole particles per second of life.
    m_slots.floatAttr(kEmissionRate)->setDefaultValue(totalParticles() / life());
    auto* color = m_slots.as<QXPAttributeGradient>(kColor);
    // The default color runs from opaque white at position 0 to opaque black at position 1.
    color->setStop(0, QXColor{1, 1, 1, 1});
    color->setStop(1, QXColor{0, 0, 0, 1});
    auto* variation = m_slots.as<QXPAttributeGradient>(kColorVariation);
    // All four channels are 0 at both ends, alpha included, so by default the color does not vary.
    variation->setStop(0, QXColor{0, 0, 0, 0});
    variation->setStop(1, QXColor{0, 0, 0, 0});
}

namespace {
// Looks for a stop at exactly this position and does not blend between neighbours. With stops at 0
// and 1, asking for 0.5 gives the fallback and not a color halfway. The key is a float, so it has
// to equal the stored one exactly.
QXColor stopAt(const QXPAttributeGradient* gradient, float position)
{
    auto found = gradient->stops().find(position);
    return found != gradient->stops().end() ? found->second : QXColor{0, 0, 0, 1};
}
}

QXColor QXModelObjectAssetParticlesEmitter::colorAt(float position) const
{
    return stopAt(m_slots.as<QXPAttributeGradient>(kColor), position);
}

QXColor QXModelObjectAssetParticlesEmitter::colorVariationAt(float position) const
{
    // The fallback is the same as for the color, so a position without a stop reports an alpha
    // variation of 1, not 0.
    return stopAt(m_slots.as<QXPAttributeGradient>(kColorVariation), position);
}

int QXModelObjectAssetParticlesEmitter::positionType() const
{
    const std::string& key = m_slots.enumValue(kPositionType);
    if (key == "kCCPositionTypeRelative") {
        return 1;
    }
    // The numbers match both the order of the items in kEnumItems and cocos2d-x's own position
    // type enum, but the choice is made by text, so reordering the items would not change the
    // result.
    return key == "kCCPositionTypeGrouped" ? 2 : 0;
}

// --- path ------------------------------------------------------------------------------------

using Pt = QXModelObjectAssetPath;
// "Asset" and "Image Transition" start hidden, and attributeChanged() shows them once the other
// values call for them.
const QXAttributeDecl Pt::kAttributes[] = {
    {Pt::kPropertiesGroup, "Properties", kQXAttrGroup, 0, nullptr, 0},
    {Pt::kSearchRadius, "Search Radius", kQXAttrFloat, 0, nullptr, 0, number(50)},
    {Pt::kSpeed, "Speed", kQXAttrFloat, 0, nullptr, 0, number(50)},
    {Pt::kAttractionForce, "Attraction Force", kQXAttrFloat, 0, nullptr, 0, number(50)}, // 0..100
    {Pt::kKeepVelocity, "Keep Velocity", kQXAttrBoolean, 0, nullptr, 0, flag(true)},
    {Pt::kImageDirection, "Image Direction", kQXAttrBoolean, 0, nullptr, 0, flag(false)},
    {Pt::kPlayMode, "Play Mode", kQXAttrEnum, 0, nullptr, 0},
    {Pt::kAffectedAsset, "Affected Asset", kQXAttrEnum, 0, nullptr, 0},
    {Pt::kAsset, "Asset", kQXAttrEnum, 0, nullptr, 0, none(), kQXAttrHidden},
    {Pt::kImageTransition, "Image Transition", kQXAttrEnum, 0, nullptr, 0, none(), kQXAttrHidden},
};
// "-1" is the one asset choice known at construction; update() adds the obstacle ids.
const QXEnumItems Pt::kEnumItems[] = {
    {Pt::kPlayMode, {"kPlayModeSingle", "kPlayModeLoop", "kPlayModePingPong"}},
    {Pt::kAffectedAsset, {"kAll", "kCharacter", "kAssets"}},
    {Pt::kAsset, {"-1"}},
    {Pt::kImageTransition, {"kRotate", "kFlip"}},
};

QXModelObjectAssetPath::QXModelObjectAssetPath() : QXCatalogObject("QXModelObjectAssetPath")
{
    qxDeclareEnumItems(m_slots, kEnumItems);
    // The attribute table sets no limits for this value, so they are set here.
    m_slots.floatAttr(kAttractionForce)->setMin(0);
    m_slots.floatAttr(kAttractionForce)->setMax(100);
    // A path is neither turned, scaled nor faded.
    for (QXPAttribute* attribute : {static_cast<QXPAttribute*>(rotationAttribute()),
                                    static_cast<QXPAttribute*>(scaleAttribute()),
                                    static_cast<QXPAttribute*>(opacityAttribute())}) {
        // Hiding and saving are separate flags, so both are switched off for each of the three
        // attributes.
        attribute->hide();
        attribute->setSaveable(false);
    }
}

// Offers the obstacle ids again on each update, so that ids which appear after construction can be
// chosen too. Ids that have gone are not taken out here.
void QXModelObjectAssetPath::update(float dt)
{
    QXCatalogObject::update(dt);
    QXPAttributeEnum* asset = m_slots.enumAttr(kAsset);
    asset->addItem("-1", "-1");
    for (const std::string& key : qxObstacleIdKeys()) {
        asset->addItem(key, key);
    }
}

void QXModelObjectAssetPath::initWithEntry(const CCPlistValue& entry)
{
    // The base class goes first, so that the attribute values are in place when the visibility is
    // worked out at the end.
    QXCatalogObject::initWithEntry(entry);
    for (CCPlistCursor points(entry.arrayForKey("points")); points.next();) {
        // Adds to the points already held and does not clear them: reading an entry of three
        // points into a path that has two leaves five.
        m_points.push_back(points.value().pointValue());
    }
    updateImageTransitionVisibility();
}

CCDictionary* QXModelObjectAssetPath::getDictionary()
{
    CCDictionary* entry = QXCatalogObject::getDictionary();
    CCArray* points = CCArray::create();
    for (const CCPoint& p : m_points) {
        // Three decimals are kept, so (1.23456, -2) is written as "{1.235,-2.000}" and a saved
        // path can differ from the one in memory by up to about half a thousandth per coordinate.
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", p.x, p.y));
    }
    // The array is set even when the path has no points, so the key is then present with an empty
    // list. The dictionary retains the array, which create() returned autoreleased.
    entry->setObject(points, "points");
    return entry;
}

void QXModelObjectAssetPath::copyFrom(QXModel* other)
{
    QXCatalogObject::copyFrom(other);
    // A source of another class leaves the present points alone. A path replaces them with its own
    // copy, so later changes to one path do not reach the other.
    if (auto* path = dynamic_cast<QXModelObjectAssetPath*>(other)) {
        m_points = path->m_points;
    }
}

// Works the flag out afresh from the current values and keeps no state, so it can be called after
// loading and after any change, as often as needed.
void QXModelObjectAssetPath::updateImageTransitionVisibility()
{
    m_slots[kImageTransition]->setVisible(m_slots.boolValue(kImageDirection) &&
                                          m_slots.enumValue(kPlayMode) == "kPlayModePingPong");
}

void QXModelObjectAssetPath::attributeChanged(QXPAttribute* attribute)
{
    // The base class handles the change first. The two lines after it do not ask which attribute
    // changed, as working out both flags again gives the same result when neither depends on it.
    QXCatalogObject::attributeChanged(attribute);
    updateImageTransitionVisibility();
    // Only the visibility follows "Affected Asset"; the chosen asset key is not reset here when
    // the attribute is hidden.
    m_slots[kAsset]->setVisible(m_slots.enumValue(kAffectedAsset) == "kAssets");
}
