/*
 * Holds the live gameplay tunables in one lazily built object that starts from the general
 * settings and is then overwritten by scene, character and powerup values. Scene and character
 * settings write straight into the fields, so the latest call wins. A table of member pointers
 * drives the snapshot in both directions: saving turns the listed fields into text in a
 * dictionary, restoring parses them back. A depth counter makes nested saves share that single
 * copy. Destroying the instance drops the values and the snapshot together.
 */
#include "runtime/QXPGameplayValues.h"

#include "model/QXModelGeneralSettings.h"
#include "model/catalog/QXModelComponents.h"
#include "model/flow/QXModelScreen.h"

USING_NS_CC;

namespace {

QXPGameplayValues* s_instance = nullptr;

} // namespace

// Each row names exactly one field.
struct QXPGameplayValues::SnapshotRow {
    const char* key;
    CCPoint QXPGameplayValues::*point;
    float QXPGameplayValues::*number;
    bool QXPGameplayValues::*flag;
};

// The hooks go in before the settings are fetched. install itself does not call instance; it only
// registers a function that will, so there is no recursion.
QXPGameplayValues* QXPGameplayValues::instance()
{
    if (!s_instance) {
        install();
        s_instance = new QXPGameplayValues(QXModelGeneralSettings::sharedInstance());
    }
    return s_instance;
}

// Pointers and references taken from an earlier instance() dangle after this, so callers must
// fetch the instance again. Calling it with no instance does nothing.
void QXPGameplayValues::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void QXPGameplayValues::install()
{
    QXGameplayOverrideTarget::setSharedProvider(
        []() -> QXGameplayOverrideTarget* { return QXPGameplayValues::instance(); });
    QXModelGeneralSettings::setSettingsReadHook(&QXPGameplayValues::destroyInstance);
}

QXPGameplayValues::QXPGameplayValues(const QXModelGeneralSettings* s)
    : m_snapshot(CCDictionary::create())
{
    // create returns an autoreleased dictionary; this retain keeps it until the destructor's
    // release.
    m_snapshot->retain();
    if (!s) {
        return;
    }
    // The scale of the velocity is the one value converted on the way in: a drag of 0.02 in the
    // settings is stored as 0.98.
    m_gravity = s->gravity();
    m_simulationTimeScale = s->simulationTimeScale();
    m_gameSpeedMin = s->gameSpeedMin();
    m_gameSpeedMax = s->gameSpeedMax();
    m_gameSpeedIncrease = s->gameSpeedIncrease();
    m_friction = s->friction();
    // The settings hold the drag; the values hold what is kept of the velocity per step.
    m_velocityScale = 1.0f - s->velocityScale();
    m_restitution = s->restitution();
    m_scoreMultiplier = s->scoreMultiplier();
    m_gameplayAngleDirection = s->gameAngleDirection();
    m_sidesDeletionThreshold = s->sidesDeletionThreshold();
    m_backDeletionThreshold = s->backDeletionThreshold();
    m_gameSpeed = s->gameSpeedCurrent();
    m_moveSpeed = s->moveSpeed();
    m_upForce = s->jump();
    m_upForceDuration = s->jumpTimeout();
    m_upForceCounter = s->jumpCounter();
    m_jumpGroundThreshold = s->jumpGroundThreshold();
    m_upForceFromGround = s->jumpFromGround();
    m_rightLeanForce = s->rightLeanForce();
    m_leftLeanForce = s->leftLeanForce();
    m_rotationScale = s->rotationScale();
    m_bounceForce = s->bounceForce();
    m_characterFriction = s->characterFriction();
    m_platformFriction = s->platformFriction();
    m_fixedPosition = s->fixedPosition();
    m_forcedMovement = s->forcedMovement();
    m_fixedRotation = s->fixedRotation();
    m_autoImageDirection = s->autoImageDirection();
}

QXPGameplayValues::~QXPGameplayValues()
{
    m_snapshot->release();
}

// The current game speed is not part of this column and keeps its value, even when the scene
// brings a new minimum and maximum. If a snapshot is open, its restore later replaces the listed
// fields written here, while the deletion thresholds stay.
void QXPGameplayValues::applySceneSettings(QXModelScreenScene* scene)
{
    if (!scene) {
        return;
    }
    m_gravity = scene->gravity();
    m_simulationTimeScale = scene->timeWarp();
    m_friction = scene->friction();
    // Stored as the part of the velocity kept, as written.
    m_velocityScale = scene->velocityDrag();
    m_restitution = scene->bounce();
    m_scoreMultiplier = scene->scoreMultiplier();
    m_gameSpeedMin = scene->gameSpeedMin();
    m_gameSpeedMax = scene->gameSpeedMax();
    m_gameSpeedIncrease = scene->speedIncrease();
    m_gameplayAngleDirection = scene->gameDirection();
    m_sidesDeletionThreshold = scene->sidesDeletionThreshold();
    m_backDeletionThreshold = scene->backDeletionThreshold();
}

// There is one character column for the whole process, so with several characters the last one
// applied sets the values for all.
void QXPGameplayValues::applyCharacterSettings(QXModelComponentCharacterGameplaySettings* c)
{
    if (!c) {
        return;
    }
    m_moveSpeed = c->maxSpeed();
    m_bounceForce = c->bounceForce();
    m_upForce = c->jumpForce();
    m_upForceDuration = c->jumpTimeout();
    m_upForceCounter = c->jumpCounter();
    m_jumpGroundThreshold = c->groundThreshold();
    m_leftLeanForce = c->leftLeanForce();
    m_rightLeanForce = c->rightLeanForce();
    m_characterFriction = c->airDrag();
    m_rotationScale = c->rotationDrag();
    m_platformFriction = c->platformFriction();
    m_upForceFromGround = c->jumpFromGround();
    m_fixedPosition = c->directMovement();
    m_forcedMovement = c->forcedMovement();
    m_fixedRotation = c->fixedRotation();
    m_autoImageDirection = c->imageDirection();
}

CCPoint QXPGameplayValues::gameDirection() const
{
    // The factor is pi / 180. A game angle of 90 degrees gives about (0, -1), straight down.
    return CCPoint::forAngle(-m_gameplayAngleDirection * 0.017453292f);
}

void QXPGameplayValues::saveSnapshot()
{
    ++m_snapshotDepth;
    // Only the outermost save writes. Saving twice and restoring twice writes at depth 1 and reads
    // back when the depth returns to 0, so the inner pair changes no value.
    if (m_snapshotDepth == 1) {
        writeSnapshot();
    }
}

void QXPGameplayValues::restoreSnapshot()
{
    // A restore without a matching save is ignored, which keeps the depth from going negative.
    if (m_snapshotDepth == 0) {
        return;
    }
    --m_snapshotDepth;
    if (m_snapshotDepth == 0) {
        readSnapshot();
    }
}

void QXPGameplayValues::resetSnapshotDepth()
{
    // One read is enough at any depth, because nested saves never stored copies of their own.
    if (m_snapshotDepth > 0) {
        readSnapshot();
    }
    m_snapshotDepth = 0;
}

std::string QXPGameplayValues::snapshotText(const std::string& key) const
{
    // valueForKey returns an empty string object for an unknown key, so there is no null to check
    // for.
    return m_snapshot->valueForKey(key)->getCString();
}

// A field takes part in the snapshot only through its row here. One without a row, such as
// m_jumpGroundThreshold or m_fixedPosition, keeps a change made during a powerup after the
// restore. Writing and reading both walk this table, so a new row needs no other code.
const QXPGameplayValues::SnapshotRow* QXPGameplayValues::snapshotRows(size_t* count)
{
    using V = QXPGameplayValues;
    // Point rows keep three decimals, floats the six of "%f", flags "%d".
    static const SnapshotRow rows[] = {
        {"moveSpeed", &V::m_moveSpeed, nullptr, nullptr},
        {"gravity", &V::m_gravity, nullptr, nullptr},
        {"upForce", &V::m_upForce, nullptr, nullptr},
        {"upForceCounter", nullptr, &V::m_upForceCounter, nullptr},
        {"upForceDuration", nullptr, &V::m_upForceDuration, nullptr},
        {"upForceFromGround", nullptr, nullptr, &V::m_upForceFromGround},
        {"rightLeanForce", nullptr, &V::m_rightLeanForce, nullptr},
        {"leftLeanForce", nullptr, &V::m_leftLeanForce, nullptr},
        {"gameSpeedMin", nullptr, &V::m_gameSpeedMin, nullptr},
        {"gameSpeedMax", nullptr, &V::m_gameSpeedMax, nullptr},
        {"gameSpeedIncrease", nullptr, &V::m_gameSpeedIncrease, nullptr},
        {"friction", nullptr, &V::m_friction, nullptr},
        {"simulationTimeScale", nullptr, &V::m_simulationTimeScale, nullptr},
        {"velocityScale", nullptr, &V::m_velocityScale, nullptr},
        {"rotationScale", nullptr, &V::m_rotationScale, nullptr},
        {"bounceForce", &V::m_bounceForce, nullptr, nullptr},
        {"restitution", nullptr, &V::m_restitution, nullptr},
        {"scoreMultiplier", nullptr, &V::m_scoreMultiplier, nullptr},
        {"characterFriction", &V::m_characterFriction, nullptr, nullptr},
        {"platformFriction", nullptr, &V::m_platformFriction, nullptr},
        {"gameplayAngleDirection", nullptr, &V::m_gameplayAngleDirection, nullptr},
        {"fixedRotation", nullptr, nullptr, &V::m_fixedRotation},
    };
    *count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

void QXPGameplayValues::writeSnapshot()
{
    size_t count = 0;
    const SnapshotRow* rows = snapshotRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const SnapshotRow& row = rows[i];
        CCString* text = nullptr;
        if (row.point) {
            const CCPoint& p = this->*row.point;
            // The braces and comma are the form pointValue parses. Three decimals mean that a
            // restored point is rounded: 0.1234 comes back as 0.123.
            text = CCString::createWithFormat("{%.3f,%.3f}", p.x, p.y);
        } else if (row.number) {
            text = CCString::createWithFormat("%f", this->*row.number);
        } else {
            text = CCString::createWithFormat("%d", (this->*row.flag) ? 1 : 0);
        }
        // An entry left from an earlier snapshot under the same key is replaced.
        m_snapshot->setObject(text, row.key);
    }
}

void QXPGameplayValues::readSnapshot()
{
    size_t count = 0;
    const SnapshotRow* rows = snapshotRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const SnapshotRow& row = rows[i];
        // Each key is present here, since a read happens only after a save has raised the depth
        // and written all rows.
        const CCString* text = m_snapshot->valueForKey(row.key);
        if (row.point) {
            this->*row.point = text->pointValue();
        } else if (row.number) {
            this->*row.number = text->floatValue();
        } else {
            // boolValue takes the text "0" as false and "1" as true, matching what the write
            // produced.
            this->*row.flag = text->boolValue();
        }
    }
}
