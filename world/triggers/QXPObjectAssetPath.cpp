/*
 * Catches objects near its position and steers them through a list of points by setting their body
 * velocities. Each update first captures fitting children of the game field, then moves every
 * follower towards its own current target. Capturing turns off gravity and player control and sets
 * a carried flag that keeps other paths from taking the same object; releasing reverses this.
 * Capturing takes no reference to the object, so a removal listener drops its record, and defeat,
 * cleanup and destruction of the path let go of all followers.
 */
#include "world/triggers/QXPObjectAssetPath.h"

#include <algorithm>
#include <cmath>

#include "model/catalog/QXModelPlacedAssets.h"
#include "model/flow/QXModelAsset.h"
#include "physics/QXPhysicsWorld.h"
#include "world/triggers/QXPathSteering.h"

USING_NS_CC;

namespace {

// 20 pixels make one metre, so a position of 200 becomes 10.
constexpr float kMetresPerPixel = 0.05f;
// In pixels: a target counts as reached from anywhere closer than this, since a steered body
// rarely lands exactly on a point.
constexpr float kReachDistance = 20.0f;
// Leaves slack beyond the search radius, so an object caught at the rim has not already escaped: a
// radius of 100 allows 110.
constexpr float kEscapeFactor = 1.1f;

int playModeOf(const std::string& key)
{
    if (key == "kPlayModeLoop") {
        return QXPObjectAssetPath::kPlayLoop;
    }
    if (key == "kPlayModePingPong") {
        return QXPObjectAssetPath::kPlayPingPong;
    }
    // An unknown key plays once, just as an unknown filter in `affectedOf` takes everything.
    return QXPObjectAssetPath::kPlaySingle;
}

int affectedOf(const std::string& key)
{
    if (key == "kCharacter") {
        return QXPObjectAssetPath::kAffectCharacters;
    }
    if (key == "kAssets") {
        return QXPObjectAssetPath::kAffectAssets;
    }
    return QXPObjectAssetPath::kAffectAll;
}

b2Vec2 toVec(const CCPoint& p)
{
    return b2Vec2(p.x, p.y);
}

} // namespace

QXPObjectAssetPath* QXPObjectAssetPath::create(QXModelObjectAssetPath* model)
{
    auto* path = new QXPObjectAssetPath(model);
    path->autorelease();
    return path;
}

QXPObjectAssetPath::QXPObjectAssetPath(QXModelObjectAssetPath* model) : QXPObjectAsset(model), m_path(model)
{
    setTypeFlags(kObjectKindLogic);
    if (!m_path) {
        return;
    }
    m_playMode = playModeOf(m_path->playMode());
    m_affected = affectedOf(m_path->affectedAsset());
    // An empty key does not count as negative; `accepts` then leaves the decision to the asset
    // choice.
    const std::string& key = m_path->asset();
    // A negative filter takes any unit.
    m_anyAsset = !key.empty() && key[0] == '-';
}

QXPObjectAssetPath::~QXPObjectAssetPath()
{
    // Followers outlive us: they must not keep our listener nor stay carried.
    releaseAll();
}

void QXPObjectAssetPath::update(float dt)
{
    (void)dt;
    CCNode* field = gameFieldNode();
    if (!field || !m_path) {
        return;
    }
    // Capturing comes first, so a newly caught object is steered in the same update.
    captureObjects(field->getChildren());
    moveAlongPath();
}

void QXPObjectAssetPath::setState(int state)
{
    QXPObjectAsset::setState(state);
    if (state == kObjectStateDefeated) {
        releaseAll();
    }
}

void QXPObjectAssetPath::cleanup()
{
    releaseAll();
    QXPObjectAsset::cleanup();
}

CCRect QXPObjectAssetPath::boundingRect()
{
    const CCPoint p = getPosition();
    // The box starts as 40 by 40 around the position and grows by a 10 by 10 square near each
    // point. At (100, 100) with one point at offset (200, 0), it spans x 80 to 315 and y 80 to
    // 120.
    CCRect box(p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f);
    if (m_path) {
        for (const CCPoint& point : m_path->points()) {
            const CCRect r(p.x + point.x + 5.0f, p.y + point.y + 5.0f, 10.0f, 10.0f);
            const float minX = std::min(box.getMinX(), r.getMinX());
            const float minY = std::min(box.getMinY(), r.getMinY());
            const float maxX = std::max(box.getMaxX(), r.getMaxX());
            const float maxY = std::max(box.getMaxY(), r.getMaxY());
            box = CCRect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    return box;
}

CCPoint QXPObjectAssetPath::pointAt(int index)
{
    const CCPoint p = getPosition();
    // Points are offsets from the path's position, and an index outside the list means that
    // position itself. The way back in ping-pong relies on this: index -1 leads to the start.
    if (!m_path || index < 0 || index >= static_cast<int>(m_path->points().size())) {
        return p;
    }
    return p + m_path->points()[static_cast<size_t>(index)];
}

bool QXPObjectAssetPath::accepts(QXPObjectAsset* object) const
{
    switch (m_affected) {
    case kAffectCharacters:
        return (object->typeFlags() & kObjectKindCharacter) != 0;
    case kAffectAssets: {
        if (!(object->typeFlags() & kObjectKindUnit)) {
            return false;
        }
        if (m_anyAsset) {
            return true;
        }
        // A unit without a model or asset cannot be matched and is refused.
        QXModelObjectAsset* model = object->assetModel();
        QXModelAsset* asset = model ? model->asset() : nullptr;
        return asset && m_path->assetChoice().matches(asset->id());
    }
    default:
        return true;
    }
}

void QXPObjectAssetPath::captureObjects(CCArray* children)
{
    if (!children || !m_path) {
        return;
    }
    const float radius = m_path->searchRadius();
    const CCPoint here = getPosition();
    // Capturing changes nothing in the child list; the copy guards against listeners that do.
    std::vector<QXPObjectAsset*> candidates;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* object = dynamic_cast<QXPObjectAsset*>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
            candidates.push_back(object);
        }
    }
    for (QXPObjectAsset* object : candidates) {
        if (object == this || !accepts(object) || object->state() == kObjectStateDefeated ||
            object->state() == kObjectStateRemoved) {
            continue;
        }
        // The distance is taken from the path's own position, not from its nearest point, and an
        // object exactly on the radius is still caught.
        if (object->getPosition().getDistance(here) > radius) {
            continue;
        }
        // The flag is also set on this path's own followers, so they are not captured twice.
        // Without a body there is nothing to steer.
        if ((object->typeFlags() & kObjectKindCarried) || !object->body()) {
            continue;
        }
        capture(object);
    }
}

void QXPObjectAssetPath::capture(QXPObjectAsset* object)
{
    object->body()->SetGravityScale(0.0f);
    object->addListener(kListenerRemoval, this, &QXPObjectAssetPath::onFollowerRemoved);
    // The bit is added to the existing flags, so the object's kind stays readable while it is
    // carried.
    object->setTypeFlags(object->typeFlags() | kObjectKindCarried);
    object->setControllable(false);
    Follower record;
    record.object = object;
    record.nextIndex = 0;
    // The first target is the path's position; the first point follows once that is reached.
    record.target = getPosition();
    record.direction = 1;
    m_followers.push_back(record);
}

bool QXPObjectAssetPath::advance(Follower& record)
{
    const int count = static_cast<int>(m_path->points().size());
    // With no points, the `nextIndex > 0` test keeps the path from ending on the first reach: the
    // follower is sent to the start once more, and the next reach ends the path.
    const bool forwardEnd = record.direction > 0 && record.nextIndex >= count && record.nextIndex > 0;
    const bool backwardEnd = record.direction < 0 && record.nextIndex < 0;
    b2Body* body = record.object->body();
    if (forwardEnd || backwardEnd) {
        switch (m_playMode) {
        case kPlayLoop:
            record.nextIndex = 0;
            record.target = pointAt(0);
            // A loop does not travel back: the body jumps to the start, in metres and with its
            // angle kept, then heads for the first point.
            if (QXPhysicsWorld* world = record.object->physicsWorld()) {
                const CCPoint p = getPosition();
                world->setTransform(body, b2Vec2(p.x * kMetresPerPixel, p.y * kMetresPerPixel), body->GetAngle());
            }
            return false;
        case kPlayPingPong:
            // The target stays the same here; the next call picks a new one in the opposite
            // direction.
            record.direction = -record.direction;
            if (m_path->imageDirection() && m_path->imageTransition() == "kFlip") {
                record.object->setScaleX(-record.object->getScaleX());
            }
            return false;
        default:
            // True tells the caller to release the follower. With `keepVelocity` it flies on at
            // its last speed, otherwise it is stopped first.
            if (!m_path->keepVelocity()) {
                body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            }
            return true;
        }
    }
    // Going forward the index is used and then raised; going back it is lowered first. With three
    // points, the index is 3 at the far end, so the way back targets points 2, 1 and 0 and then,
    // at -1, the start.
    if (record.direction > 0) {
        record.target = pointAt(record.nextIndex);
        ++record.nextIndex;
    } else {
        --record.nextIndex;
        record.target = pointAt(record.nextIndex);
    }
    return false;
}

void QXPObjectAssetPath::moveAlongPath()
{
    if (!m_path) {
        return;
    }
    const float k = m_path->attractionForce();
    const float speed = m_path->speed();
    const float escapeRadius = m_path->searchRadius() * kEscapeFactor;
    const bool flip = m_path->imageTransition() == "kFlip";
    // Releases wait until the loop is over, because erasing from `m_followers` would invalidate
    // the record being walked.
    std::vector<QXPObjectAsset*> leaving;
    for (Follower& record : m_followers) {
        QXPObjectAsset* object = record.object;
        b2Body* body = object->body();
        if (object->state() == kObjectStateDefeated || !body) {
            continue;
        }
        const b2Vec2 d = qxpath::directionTo(toVec(record.target - object->getPosition()));
        // Box2D gives static bodies no velocity, so they are not steered.
        if (body->GetType() != b2_staticBody) {
            const b2Vec2 v = qxpath::blendVelocity(body->GetLinearVelocity(), d, speed, k);
            if (v.x != 0.0f || v.y != 0.0f) {
                body->SetAwake(true);
            }
            body->SetLinearVelocity(v);
        }
        if (m_path->imageDirection()) {
            const float a = body->GetAngle();
            // The body's facing as a unit vector, (1, 0) at angle 0. On the way back a flipped
            // image faces the other way, so its front is reversed.
            b2Vec2 f(std::cos(a), std::sin(a));
            if (record.direction < 0 && flip) {
                f = -f;
            }
            // The force works as a percentage of the speed: 200 with a force of 50 gives 100.
            const float s = speed * k / 100.0f;
            const float w = qxpath::turnRate(f, b2Vec2(d.x * s, d.y * s));
            if (w != 0.0f) {
                body->SetAwake(true);
            }
            body->SetAngularVelocity(w);
        }
        const float dist = object->getPosition().getDistance(record.target);
        bool release = dist > escapeRadius && m_escapeCheck;
        if (dist < kReachDistance) {
            // The first follower to reach a target turns the escape test off for the whole path.
            // Points may lie further apart than the radius: with a limit of 110, a next point 300
            // pixels away would otherwise look like an escape.
            m_escapeCheck = false;
            // `advance` stands on the left so that it runs even when `release` is already true.
            release = advance(record) || release;
        }
        if (release) {
            leaving.push_back(object);
        }
    }
    for (QXPObjectAsset* object : leaving) {
        releaseFollower(object);
    }
}

void QXPObjectAssetPath::releaseFollower(QXPObjectAsset* object)
{
    auto it = std::find_if(m_followers.begin(), m_followers.end(),
                           [object](const Follower& r) { return r.object == object; });
    if (it == m_followers.end()) {
        return;
    }
    m_followers.erase(it);
    object->setTypeFlags(object->typeFlags() & ~kObjectKindCarried);
    // Control and gravity go to fixed values, true and 1; what they were before the capture is not
    // recorded.
    object->setControllable(true);
    if (b2Body* body = object->body()) {
        body->SetGravityScale(1.0f);
    }
    object->removeListener(this);
}

void QXPObjectAssetPath::releaseAll()
{
    // The front follower is always found and erased, so the list shrinks on each pass. On an empty
    // list nothing happens, which lets cleanup and the destructor both call this.
    while (!m_followers.empty()) {
        releaseFollower(m_followers.front().object);
    }
}

void QXPObjectAssetPath::onFollowerRemoved(QXPObjectAsset* follower, QXPObject* other)
{
    (void)other;
    // The follower is leaving for good, so its record is dropped without restoring flags, control
    // or gravity.
    auto it = std::find_if(m_followers.begin(), m_followers.end(),
                           [follower](const Follower& r) { return r.object == follower; });
    if (it != m_followers.end()) {
        m_followers.erase(it);
    }
}
