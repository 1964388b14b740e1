/*
 * Holds the game-wide settings as attribute slots plus a few plain members, and publishes the most
 * recently constructed settings model through sharedInstance. A constructed model starts from the
 * defaults in the attribute table; initWithEntry then lets the base class read the entry, fills
 * the plain members, applies the plain keys of older files over the attributes and finally calls
 * the registered hook. getDictionary adds the plain members to the base class's dictionary under
 * the same key names that initWithEntry reads. The selected-character source and the read hook are
 * process-wide function pointers, kept apart from the model's lifetime.
 */
#include "model/QXModelGeneralSettings.h"

#include "model/QXDataAccess.h"
#include "model/QXModelController.h"

USING_NS_CC;

namespace {
// A plain pointer without a reference of its own: it does not keep the model alive, and the
// destructor has to clear it.
QXModelGeneralSettings* s_sharedSettings = nullptr;
QXModelGeneralSettings::SelectedCharacterSource s_selectedCharacter = nullptr;
QXModelGeneralSettings::SettingsReadHook s_settingsRead = nullptr;

using S = QXModelGeneralSettings;
// Each row names its slot, the attribute's name and type, and the value it has before a file is
// read. The type has to suit the accessor used on the slot later: floatAttr, stringAttr and
// keyAttr are applied to slots from this table in initWithEntry. As an example of the order of
// precedence, Game Speed Min starts at 3.0, and a non-empty "gameSpeedMin" of "4.5" in the entry
// leaves it at 4.5, whatever the base class has read before.
const QXAttributeDecl kAttributes[] = {
    // slot                   name                       type              rnd group    link default
    {S::VersionNumber,        "Version Number",          kQXAttrString,    0, nullptr, 0, qxdef::text("1.0")},
    {S::ApplicationName,      "Application Name",        kQXAttrString,    0, nullptr, 0, qxdef::text("Untitled")},
    {S::Comments,             "Comments",                kQXAttrString,    0, nullptr, 0, qxdef::text("add comments here")},
    {S::ResetText,            "Reset text",              kQXAttrString,    0, nullptr, 0, qxdef::text(
        "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
        "Are you sure you want to do that?")},
    {S::BuildDate,            "Build Date",              kQXAttrString,    0, nullptr, 0, qxdef::text(""), kQXAttrHidden},
    {S::GameSpeedMin,         "Game Speed Min",          kQXAttrFloat,     0, nullptr, 0, qxdef::number(3.0f)},
    {S::GameSpeedMax,         "Game Speed Max",          kQXAttrFloat,     0, nullptr, 0, qxdef::number(10.0f)},
    {S::GameSpeedIncrease,    "Game Speed Increase",     kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.1f)},
    {S::GameSpeedCurrent,     "Game Speed Current",      kQXAttrFloat,     0, nullptr, 0, qxdef::number(3.0f)},
    {S::Icon,                 "Icon",                    kQXAttrSprite,    0, nullptr, 0, qxdef::flag(true)},
    {S::GameAngleDirection,   "Game Angle Direction",    kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::GamePreset,           "Game Preset",             kQXAttrString,    0, nullptr, 0, qxdef::text("Default")},
    {S::FixedPosition,        "Fixed Position",          kQXAttrBoolean,   0, nullptr, 0, qxdef::flag(false)},
    {S::FixedRotation,        "Fixed Rotation",          kQXAttrBoolean,   0, nullptr, 0, qxdef::flag(false)},
    {S::ForcedMovement,       "Forced Movement",         kQXAttrBoolean,   0, nullptr, 0, qxdef::flag(true)},
    {S::MoveSpeed,            "Move Speed",              kQXAttrPoint,     0, nullptr, 0, qxdef::point(0.0f, 0.0f)},
    {S::Jump,                 "Jump",                    kQXAttrPoint,     0, nullptr, 0, qxdef::point(0.0f, 5.0f)},
    {S::JumpTimeout,          "Jump Timeout",            kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.25f)},
    {S::JumpCounter,          "Jump Counter",            kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::JumpGroundThreshold,  "Jump Ground Threshold",   kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.01f)},
    {S::JumpFromGround,       "Jump From Ground",        kQXAttrBoolean,   0, nullptr, 0, qxdef::flag(false)},
    {S::LeftLeanForce,        "Left Lean Force",         kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::RightLeanForce,       "Right Lean Force",        kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::SimulationTimeScale,  "Simulation Time Scale",   kQXAttrFloat,     0, nullptr, 0, qxdef::number(1.0f)},
    {S::Friction,             "Friction",                kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::CharacterFriction,    "Character Friction",      kQXAttrPoint,     0, nullptr, 0, qxdef::point(0.8f, 1.0f)},
    {S::VelocityScale,        "Velocity Scale",          kQXAttrFloat,     0, nullptr, 0, qxdef::number(1.0f)},
    {S::RotationScale,        "Rotation Scale",          kQXAttrFloat,     0, nullptr, 0, qxdef::number(1.0f)},
    {S::Gravity,              "Gravity",                 kQXAttrPoint,     0, nullptr, 0, qxdef::point(0.0f, -50.0f)},
    {S::AutoImageDirection,   "Auto Image Direction",    kQXAttrBoolean,   0, nullptr, 0, qxdef::flag(false)},
    {S::Restitution,          "Restitution",             kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::ScoreMultiplier,      "Score Multiplier",        kQXAttrFloat,     0, nullptr, 0, qxdef::number(1.0f)},
    {S::PlatformFriction,     "Platform Friction",       kQXAttrFloat,     0, nullptr, 0, qxdef::number(0.0f)},
    {S::BounceForce,          "Bounce Force",            kQXAttrPoint,     0, nullptr, 0, qxdef::point(0.0f, 0.0f)},
    {S::BackDeletionThreshold,"Back Deletion Threshold", kQXAttrFloat,     0, nullptr, 0, qxdef::number(300.0f)},
    {S::SidesDeletionThreshold,"Sides Deletion Threshold",kQXAttrFloat,    0, nullptr, 0, qxdef::number(550.0f)},
    {S::MoveUpKey,            "Move Up Key",             kQXAttrKey,       0, nullptr, 0, qxdef::key(0x01000013)},
    {S::MoveDownKey,          "Move Down Key",           kQXAttrKey,       0, nullptr, 0, qxdef::key(0x01000015)},
    {S::MoveLeftKey,          "Move Left Key",           kQXAttrKey,       0, nullptr, 0, qxdef::key(0x01000012)},
    {S::MoveRightKey,         "Move Right Key",          kQXAttrKey,       0, nullptr, 0, qxdef::key(0x01000014)},
    {S::MotorCWKey,           "Motor CW Key",            kQXAttrKey,       0, nullptr, 0, qxdef::key(88)},
    {S::MotorCCWKey,          "Motor CCW Key",           kQXAttrKey,       0, nullptr, 0, qxdef::key(90)},
    {S::RotateLeftKey,        "Rotate Left Key",         kQXAttrKey,       0, nullptr, 0, qxdef::key(44)},
    {S::RotateRightKey,       "Rotate Right Key",        kQXAttrKey,       0, nullptr, 0, qxdef::key(46)},
    {S::ShootKey,             "Shoot Key",               kQXAttrKey,       0, nullptr, 0, qxdef::key(32)},
    {S::JumpKey,              "Jump Key",                kQXAttrKey,       0, nullptr, 0, qxdef::key(74)},
};

// Plain keys of older files, each overriding its attribute when present with non-empty text.
struct LegacyKey {
    const char* key;
    S::Slot slot;
};
// The older keys are split into three tables because each loop in initWithEntry converts the text
// differently and uses a different slot accessor. A slot belongs in the table that matches its
// type in kAttributes: floats here, strings and key codes in the two below.
const LegacyKey kLegacyFloats[] = {
    {"gameSpeedMin", S::GameSpeedMin},
    {"gameSpeedMax", S::GameSpeedMax},
    {"gameSpeedIncrease", S::GameSpeedIncrease},
};
const LegacyKey kLegacyTexts[] = {
    {"versionNumber", S::VersionNumber},
    {"applicationName", S::ApplicationName},
    {"comments", S::Comments},
    {"resetText", S::ResetText},
};
const LegacyKey kLegacyKeys[] = {
    {"moveUpKey", S::MoveUpKey},
    {"moveDownKey", S::MoveDownKey},
    {"moveLeftKey", S::MoveLeftKey},
    {"moveRightKey", S::MoveRightKey},
    {"motorCWKey", S::MotorCWKey},
    {"motorCCWKey", S::MotorCCWKey},
    {"rotateLeftKey", S::RotateLeftKey},
    {"rotateRightKey", S::RotateRightKey},
    {"shootKey", S::ShootKey},
    {"jumpKey", S::JumpKey},
};
}

// The platform dictionary is created at once, so getDictionary has an object to store even if no
// entry is ever read. The model becomes the shared one after its slots are declared, and a later
// settings model simply takes its place.
QXModelGeneralSettings::QXModelGeneralSettings()
    : QXModel("QXModelGeneralSettings", ""), m_platformValues(new CCDictionary())
{
    m_slots.declare(this, kAttributes);
    s_sharedSettings = this;
}

QXModelGeneralSettings::~QXModelGeneralSettings()
{
    // Readers such as editorVersion must see none rather than a released model.
    if (s_sharedSettings == this) {
        s_sharedSettings = nullptr;
    }
    CC_SAFE_RELEASE(m_editorVersion);
    CC_SAFE_RELEASE(m_platformValues);
}

// Returns null while no settings model exists; unlike the controller's sharedInstance it creates
// nothing, so callers have to test the result.
QXModelGeneralSettings* QXModelGeneralSettings::sharedInstance()
{
    return s_sharedSettings;
}

// Null is accepted and makes selectedCharacterGameOverDelay use index 0. The source stays set when
// the settings model is destroyed and serves the next one too.
void QXModelGeneralSettings::setSelectedCharacterSource(SelectedCharacterSource source)
{
    s_selectedCharacter = source;
}

void QXModelGeneralSettings::setSettingsReadHook(SettingsReadHook hook)
{
    s_settingsRead = hook;
}

// Maps 0 to MoveUpKey, 1 to the slot after it and so on, which works only while the key slots stay
// consecutive and in binding order in the Slot enum. An index outside the range gives -1.
int QXModelGeneralSettings::keyBinding(int index) const
{
    if (index < 0 || index >= kKeyBindingCount) {
        return -1;
    }
    return m_slots.keyValue(static_cast<size_t>(MoveUpKey + index));
}

// The base class goes first, so the plain keys applied further down win over what it has read.
// With a null entry the method stops after the base call: members and id counter keep their values
// and the hook does not run.
void QXModelGeneralSettings::initWithEntry(const CCPlistValue& entry)
{
    QXModel::initWithEntry(entry);
    if (!entry) {
        return;
    }
    // raiseIdCounter takes the larger value and so never lowers the counter. With the counter at
    // 12 and a stored 500, the search for the next id starts at 501; with a stored 5 it would
    // still start at 13.
    m_lastIdNumber = entry.valueForKey("lastIdNumber").uintValue();
    // Ids handed out at run time stay clear of the ids the editor already used.
    QXModelController::sharedInstance()->raiseIdCounter(m_lastIdNumber);

    // Dropping the previous string first keeps a second call on the same model from leaking it.
    CC_SAFE_RELEASE_NULL(m_editorVersion);
    CCPlistValue version = entry.valueForKey("_ewVersion");
    // The test guards the cast below, which is valid only if the object really is a string.
    if (version.isText()) {
        m_editorVersion = static_cast<CCString*>(version.toObject());
    } else {
        m_editorVersion = new CCString();
        // Gives up the creator's reference, so that the shared retain below leaves exactly one
        // owned reference in both branches, the one the destructor releases.
        m_editorVersion->autorelease();
    }
    m_editorVersion->retain();

    m_scoreType = entry.valueForKey("scoreType").string();
    m_shareScreen = entry.valueForKey("shareScreen").string();

    CC_SAFE_RELEASE_NULL(m_platformValues);
    m_platformValues = entry.dictForKey("platformSpecificValues").toDictionary();
    if (m_platformValues) {
        m_platformValues->retain();
    } else {
        // A new dictionary already carries one reference, hence no retain here; a dictionary found
        // in the entry needs one. Either way the member ends up non-null with one reference to
        // release.
        m_platformValues = new CCDictionary();
    }

    for (const LegacyKey& legacy : kLegacyFloats) {
        if (CCPlistValue text = entry.nonEmptyText(legacy.key)) {
            m_slots.floatAttr(legacy.slot)->setValue(text.floatValue());
        }
    }
    for (const LegacyKey& legacy : kLegacyTexts) {
        if (CCPlistValue text = entry.nonEmptyText(legacy.key)) {
            m_slots.stringAttr(legacy.slot)->setValue(text.string());
        }
    }

    // Reads the keys objectFrameEdgeState_0 to objectFrameEdgeState_3, the same four names
    // getDictionary writes; both loops must keep the same bound and prefix.
    for (int edge = 0; edge < 4; ++edge) {
        m_edgeStates[edge] = entry.valueForKey(("objectFrameEdgeState_" + std::to_string(edge)).c_str()).intValue();
    }
    m_objectFrameRect = entry.valueForKey("objectFrameRect").rectValue();

    // Only the exact landscape text switches portrait off. A missing or unknown orientation counts
    // as portrait and is written back as such by getDictionary.
    m_portrait = !entry.valueForKey("orientation").textEquals("QXPScreenOrientationLandscape");
    m_screenAdjustment = entry.valueForKey("screenAdjustment").intValue();

    // Stands outside kLegacyFloats but follows the same rule: absent or empty text leaves the
    // attribute as it is.
    if (CCPlistValue text = entry.nonEmptyText("gameplayAngleDirection")) {
        m_slots.floatAttr(GameAngleDirection)->setValue(text.floatValue());
    }
    for (const LegacyKey& legacy : kLegacyKeys) {
        if (CCPlistValue text = entry.nonEmptyText(legacy.key)) {
            m_slots.keyAttr(legacy.slot)->setValue(text.intValue());
        }
    }

    // Comes last so that the hook sees the finished settings, including the overrides from the
    // older keys. It runs again on each later read of an entry.
    if (s_settingsRead) {
        s_settingsRead();
    }
}

// Adds what the attribute slots do not cover. The older plain keys such as "gameSpeedMin" are not
// added here, although initWithEntry accepts them. A member added to initWithEntry needs its
// counterpart here under the same key, or its value is lost on saving.
CCDictionary* QXModelGeneralSettings::getDictionary()
{
    CCDictionary* dict = QXModel::getDictionary();
    dict->setObject(CCString::createWithFormat("%u", m_lastIdNumber), "lastIdNumber");
    dict->setObject(m_platformValues, "platformSpecificValues");
    dict->setObject(CCString::create(m_scoreType), "scoreType");
    dict->setObject(CCString::create(m_shareScreen), "shareScreen");
    for (int edge = 0; edge < 4; ++edge) {
        dict->setObject(CCString::createWithFormat("%d", m_edgeStates[edge]),
                        "objectFrameEdgeState_" + std::to_string(edge));
    }
    // Four decimals are kept, so finer fractions are rounded on saving. An origin of (0, 20) with
    // a size of 480 by 320 becomes {{0.0000,20.0000},{480.0000,320.0000}}.
    dict->setObject(CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", m_objectFrameRect.origin.x,
                                               m_objectFrameRect.origin.y, m_objectFrameRect.size.width,
                                               m_objectFrameRect.size.height),
                    "objectFrameRect");
    // The fallback is for a model that has not been filled from an entry and so has no version
    // string to store.
    dict->setObject(m_editorVersion ? m_editorVersion : CCString::create(""), "_ewVersion");
    dict->setObject(CCString::create(m_portrait ? "QXPScreenOrientationPortrait" : "QXPScreenOrientationLandscape"),
                    "orientation");
    dict->setObject(CCString::createWithFormat("%d", m_screenAdjustment), "screenAdjustment");
    return dict;
}

float QXModelGeneralSettings::selectedCharacterGameOverDelay() const
{
    const std::vector<QXModel*>& characters =
        QXModelController::sharedInstance()->modelsOfClassRef("QXModelAssetCharacter");
    int index = s_selectedCharacter ? s_selectedCharacter() : 0;
    // The index comes from the player's store file unchecked: negative values are out of range too.
    if (characters.empty() || index < 0 || static_cast<size_t>(index) >= characters.size()) {
        return 1.0f;
    }
    QXModel* character = characters[static_cast<size_t>(index)];
    // An attribute that is missing or not a float counts as 0. A character with neither value
    // therefore gives a delay of 0, not the 1.0 used when there is no character.
    auto floatNamed = [character](const char* name) {
        QXPAttributeFloat* attribute = dynamic_cast<QXPAttributeFloat*>(character->attributeNamed(name));
        return attribute ? attribute->value() : 0.0f;
    };
    return std::max(floatNamed("Camera Flash"), floatNamed("Game Over Delay"));
}
