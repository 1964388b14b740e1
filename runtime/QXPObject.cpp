/*
 * Runs an object of the game field: an update applies the pending state, then updates the
 * components, then the children, drops children that ended as removed and finally shows or hides
 * the node by its place. The body points back to its object through user data, which is cleared
 * before the physics world destroys it. Node and body are placed from each other only on request,
 * so the caller chooses which side leads.
 */
#include "runtime/QXPObject.h"

#include <cmath>

#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPGameFieldNode.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPKindCast.h"

USING_NS_CC;

QXPObject::QXPObject() = default;

QXPObject::~QXPObject()
{
    // Components may still look at the body while they go; the body goes after them.
    std::vector<QXComponent*> components;
    // Emptied first, so code run by a release finds no components here instead of ones already let
    // go.
    components.swap(m_components);
    for (QXComponent* component : components) {
        component->release();
    }
    destroyBody();
    // Last: components and body may still read the model as they go.
    if (m_heldModel) {
        m_heldModel->release();
    }
}

void QXPObject::holdModel(CCObject* model)
{
    // Retained before the old one is released, because the same model passed again could otherwise
    // be destroyed in between.
    if (model) {
        model->retain();
    }
    if (m_heldModel) {
        m_heldModel->release();
    }
    m_heldModel = model;
}

void QXPObject::update(float dt)
{
    if (m_pendingState != kObjectStateNone) {
        const int pending = m_pendingState;
        // Cleared before the call, so a state queued while `setState` runs is kept for the next
        // update.
        m_pendingState = kObjectStateNone;
        setState(pending);
    }
    // By index: a component may add another while it runs.
    for (size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->update(dt);
    }

    // Children are walked against the live count; a child may remove others (or itself)
    // while it updates, so each is held for its call and the removed ones until the end.
    CCArray* children = getChildren();
    std::vector<CCNode*> removed;
    for (unsigned int i = 0; i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->data()[i]);
        child->retain();
        child->update(dt);
        auto* object = qxKindCast<QXPObject>(child);
        if (object && object->state() == kObjectStateRemoved) {
            // Keeps its retain until after `removeChild` below.
            removed.push_back(child);
        } else {
            child->release();
        }
    }
    for (CCNode* child : removed) {
        removeChild(child, true);
        child->release();
    }

    setVisible(isInsideVisibleArea());
}

void QXPObject::resetComponents()
{
    for (size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->reset();
    }
}

void QXPObject::setState(int state)
{
    // Stored before the components are told, so they read the new state; they are told even when
    // it equals the old one.
    m_state = state;
    for (size_t i = 0; i < m_components.size(); ++i) {
        m_components[i]->ownerStateChanged();
    }
}

// A fixed 100 by 100 box around the position, whatever the object's real size: at (200, 80)
// directly in the field it is (150, 30, 100, 100). Another parent adds its position, one level up
// only, without its rotation or scale.
CCRect QXPObject::boundingRect()
{
    CCPoint centre = getPosition();
    CCNode* parent = getParent();
    if (parent && parent != m_gameFieldNode) {
        centre = centre + parent->getPosition();
    }
    return CCRect(centre.x - 50.0f, centre.y - 50.0f, 100.0f, 100.0f);
}

b2AABB QXPObject::physicsAABB()
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    // A disabled body keeps no broad-phase proxies, and Box2D asserts on asking for one.
    if (m_body && m_body->IsEnabled()) {
        if (const b2Fixture* fixture = m_body->GetFixtureList()) {
            box = fixture->GetAABB(0);
        }
    }
    return box;
}

namespace {

const QXPObject::StepVisibleArea* g_stepVisibleArea = nullptr;

// The window in field coordinates, widened by the thresholds. With the field at (-300, 0), a 480
// by 320 window, back 100 and sides 50, it is (200, -50, 680, 420).
CCRect visibleAreaOf(const CCNode* field)
{
    const QXPGameplayValues* values = QXPGameplayValues::instance();
    const float back = values->backDeletionThreshold();
    const float sides = values->sidesDeletionThreshold();
    const CCPoint position = field->getPosition();
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    return CCRect(-position.x - back, -position.y - sides, win.width + 2.0f * back, win.height + 2.0f * sides);
}

} // namespace

QXPObject::StepVisibleArea::StepVisibleArea(const CCNode* field)
    : m_previous(g_stepVisibleArea), m_field(field), m_fieldPosition(field ? field->getPosition() : CCPointZero)
{
    if (field) {
        m_rect = visibleAreaOf(field);
        g_stepVisibleArea = this;
    }
}

QXPObject::StepVisibleArea::~StepVisibleArea()
{
    // An area made without a field was never installed, so it must leave the current one alone.
    if (g_stepVisibleArea == this) {
        g_stepVisibleArea = m_previous;
    }
}

bool QXPObject::isInsideVisibleArea()
{
    bool taggedVisible = false;
    CCArray* children = getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->data()[i]);
        if (child->getTag() > 0) {
            // The last child with a positive tag decides; if it is visible, the object counts as
            // inside wherever it is.
            taggedVisible = child->isVisible();
        }
    }
    if (taggedVisible || !m_gameFieldNode) {
        return true;
    }
    const StepVisibleArea* step = g_stepVisibleArea;
    // The stored rectangle holds only for the same field at the same position; otherwise it is
    // computed anew.
    if (step && step->m_field == m_gameFieldNode && step->m_fieldPosition.equals(m_gameFieldNode->getPosition())) {
        return step->m_rect.intersectsRect(boundingRect());
    }
    return visibleAreaOf(m_gameFieldNode).intersectsRect(boundingRect());
}

void QXPObject::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    (void)bodyOptional;
    if (m_physicsWorld != world) {
        // Must come before the new world is stored, since `destroyBody` hands the body to the
        // world in `m_physicsWorld`.
        destroyBody();
    }
    m_physicsWorld = world;
}

void QXPObject::setBody(b2Body* body)
{
    // Without this check, setting the current body again would destroy it and then keep the dead
    // pointer.
    if (body == m_body) {
        return;
    }
    destroyBody();
    m_body = body;
    if (m_body) {
        qxSetUserData(m_body, static_cast<QXPObject*>(this));
    }
}

void QXPObject::destroyBody()
{
    b2Body* body = m_body;
    m_body = nullptr;
    if (body && m_physicsWorld) {
        // Contacts ended by the destruction must not reach an object that is going.
        qxSetUserData(body, nullptr);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            qxSetUserData(f, nullptr);
        }
        m_physicsWorld->destroyBody(body);
    }
}

void QXPObject::placeNodeFromBody()
{
    if (!m_body) {
        return;
    }
    const b2Vec2& p = m_body->GetPosition();
    setPosition(ccp(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre));
    // Box2D angles are counter-clockwise radians and node rotations clockwise degrees, so a
    // quarter turn of pi/2 becomes -90.
    setRotation(-CC_RADIANS_TO_DEGREES(m_body->GetAngle()));
}

void QXPObject::placeBodyFromNode()
{
    if (!m_body || !m_physicsWorld) {
        return;
    }
    CCAffineTransform t = nodeToWorldTransform();
    if (m_gameFieldNode) {
        // World space back to field space, so neither scrolling nor parents in between shift the
        // body.
        t = CCAffineTransformConcat(t, CCAffineTransformInvert(m_gameFieldNode->nodeToWorldTransform()));
    }
    m_physicsWorld->setTransform(m_body, b2Vec2(t.tx / kPixelsPerMetre, t.ty / kPixelsPerMetre), std::atan2(t.b, t.a));
}

QXPObject* QXPObject::objectOf(const b2Body* body)
{
    return static_cast<QXPObject*>(qxObjectOf(body));
}

QXPObject* QXPObject::objectOf(const b2Fixture* fixture)
{
    return static_cast<QXPObject*>(qxObjectOf(fixture));
}

void QXPObject::addComponent(QXComponent* component)
{
    if (!component) {
        return;
    }
    component->setOwner(this);
    // The list takes over the caller's reference: nothing is retained here, yet the destructor
    // releases each component.
    m_components.push_back(component);
}

void QXPObject::copyComponentActivity(QXPObject* other)
{
    if (!other) {
        return;
    }
    std::vector<bool> activity;
    for (QXComponent* c : other->m_components) {
        activity.push_back(c->isActive());
    }
    // Paired by index, so both objects need the same component order; with three here and two
    // there, the third keeps its activity.
    for (size_t i = 0; i < m_components.size() && i < activity.size(); ++i) {
        m_components[i]->takeCopiedActivity(activity[i]);
    }
}

int QXPObject::fieldZOrder()
{
    return qxFieldZOrderFrom(this);
}

int qxFieldZOrderFrom(CCNode* node)
{
    // Up through runtime objects and animation objects; the last one passed is the node that
    // sits in the game field.
    CCNode* last = node;
    CCNode* parent = node ? node->getParent() : nullptr;
    while (parent && (dynamic_cast<QXPObject*>(parent) || dynamic_cast<QXPAnimationObject*>(parent))) {
        last = parent;
        parent = parent->getParent();
    }
    // For an object inside another object that sits in the field, this gives the outer one's
    // order; a plain node in between ends the climb and gives 0.
    if (parent && QXPGameFieldNode::isGameField(parent)) {
        return last->getZOrder();
    }
    return 0;
}
