/*
 * Implements the scene tree: ownership of children, the enter and exit lifecycle, drawing order,
 * local and world transforms, and the opacity and colour passed down to children. Setters only
 * store values and mark the cached matrix dirty; the matrix is rebuilt when visit or a conversion
 * next asks for it. Changes of z likewise mark the parent's list dirty, and the next visit sorts
 * it. The running flag ties the rest together: it decides whether an added child enters at once,
 * whether a removed one gets its exit calls, and whether new actions and timers start paused.
 */
#include "scene/CCNode.h"

#include <cmath>
#include "base/CCAssert.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base/CCEngineServices.h"
#include "base/CCScheduler.h"
#include "base/DebugLog.h"
#include "base/ccMacros.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

namespace {
// One counter serves all nodes, so arrival numbers can be compared between any two siblings. It
// starts at 1, which leaves 0 for a node that was never added.
unsigned int s_globalOrderOfArrival = 1;
}

CCNode::CCNode()
    : m_sAdditionalTransform(CCAffineTransformIdentity),
      m_sTransform(CCAffineTransformIdentity),
      m_sInverse(CCAffineTransformIdentity)
{
    CCEngineServices* director = ccEngineServices();
    m_pScheduler = director->getScheduler();
    // The node holds its own reference to both services until the destructor, and setScheduler and
    // setActionManager keep that balance when they swap one.
    m_pScheduler->retain();
    m_pActionManager = director->getActionManager();
    m_pActionManager->retain();
}

CCNode::~CCNode()
{
    CC_SAFE_RELEASE(m_pUserObject);
    // Children may be held elsewhere; they must not point back at a dead parent.
    const unsigned int n = m_pChildren->count();
    for (unsigned int i = 0; i < n; ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
        child->setParent(nullptr);
    }
    // Released here, before the node's own services, as a separate list would have been.
    m_children.removeAllObjects();
    m_pActionManager->release();
    m_pScheduler->release();
}

CCNode* CCNode::create()
{
    CCNode* node = new CCNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool CCNode::init()
{
    return true;
}

void CCNode::setZOrder(int z)
{
    m_nZOrder = z;
    if (m_pParent) {
        // A fresh arrival number puts the node after its siblings of equal z, even when z itself
        // is unchanged. Calling this with the current z therefore brings a node to the front of
        // its group.
        m_uOrderOfArrival = s_globalOrderOfArrival++;
        m_pParent->m_bReorderChildDirty = true;
    }
}

void CCNode::reorderChild(CCNode* child, int zOrder)
{
    if (!child || child->m_pParent != this) {
        return;
    }
    child->setZOrder(zOrder);
}

void CCNode::setPosition(const CCPoint& position)
{
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::setRotation(float degrees)
{
    m_fRotationX = m_fRotationY = degrees;
    markTransformDirty();
}

void CCNode::setRotationX(float degrees)
{
    m_fRotationX = degrees;
    markTransformDirty();
}

void CCNode::setRotationY(float degrees)
{
    m_fRotationY = degrees;
    markTransformDirty();
}

void CCNode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setScale(float sx, float sy)
{
    m_fScaleX = sx;
    m_fScaleY = sy;
    markTransformDirty();
}

void CCNode::setScaleX(float sx)
{
    m_fScaleX = sx;
    markTransformDirty();
}

void CCNode::setScaleY(float sy)
{
    m_fScaleY = sy;
    markTransformDirty();
}

void CCNode::setSkewX(float degrees)
{
    m_fSkewX = degrees;
    markTransformDirty();
}

void CCNode::setSkewY(float degrees)
{
    m_fSkewY = degrees;
    markTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& anchor)
{
    if (anchor == m_obAnchorPoint) {
        return;
    }
    m_obAnchorPoint = anchor;
    // Kept in step with the content size here and in setContentSize. An anchor of (0.5, 0.5) on a
    // 40 by 20 node gives (20, 10).
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * anchor.x, m_obContentSize.height * anchor.y);
    markTransformDirty();
}

void CCNode::setContentSize(const CCSize& size)
{
    if (size == m_obContentSize) {
        return;
    }
    m_obContentSize = size;
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

void CCNode::setUserObject(CCObject* object)
{
    // Retain comes first so that passing the object already held cannot destroy it between the two
    // calls. Null clears the slot.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = object;
}

// Children

void CCNode::addChild(CCNode* child)
{
    CC_ASSERT_OR_RETURN(child, "[CCNode] addChild: null child");
    // The shorter overloads end in the three-argument one, so a subclass that overrides that one
    // also sees these calls.
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder)
{
    CC_ASSERT_OR_RETURN(child, "[CCNode] addChild: null child");
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag)
{
    CC_ASSERT_OR_RETURN(child, "[CCNode] addChild: null child");
    CC_ASSERT_OR_RETURN(!child->m_pParent, "[CCNode] addChild: the child already has a parent");
    CC_ASSERT_OR_RETURN(child != this, "[CCNode] addChild: a node cannot be its own child");
    // The child is listed, tagged, linked to its parent and numbered before it enters, so its
    // onEnter can already rely on all four.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->m_uOrderOfArrival = s_globalOrderOfArrival++;
    // Under a parent that is not running the child just waits: the parent's own onEnter will reach
    // it later.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z)
{
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    // Written directly rather than through setZOrder, because the parent link is not set yet and
    // addChild assigns the arrival number itself.
    child->m_nZOrder = z;
}

void CCNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void CCNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent) {
        // This may drop the last reference to the node, so neither this method nor its caller may
        // touch the node afterwards without a reference of its own.
        m_pParent->removeChild(this, cleanup);
    }
}

void CCNode::removeChild(CCNode* child, bool cleanup)
{
    if (!child) {
        return;
    }
    unsigned int index = m_pChildren->indexOfObject(child);
    if (index != CC_INVALID_INDEX) {
        detachChild(child, index, cleanup);
    }
}

void CCNode::removeChildByTag(int tag, bool cleanup)
{
    if (CCNode* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void CCNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // The count is read again on each pass because exit callbacks may change the list. Taking the
    // last child avoids shifting the others.
    while (m_pChildren->count() > 0) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->lastObject());
        detachChild(child, m_pChildren->count() - 1, cleanup);
    }
}

void CCNode::detachChild(CCNode* child, unsigned int index, bool doCleanup)
{
    // The list may hold the last reference, and the child is still used after it is unlinked.
    child->retain();
    // Exit calls run while the child still has its parent and its place in the list, so its
    // callbacks can look at both.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and timers are only paused by onExit, and they resume
    // if the node is added to a running parent again.
    if (doCleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    // onExit may have changed the list; unlink the child wherever it is now.
    unsigned int at = index;
    if (at >= m_pChildren->count() || m_pChildren->data()[at] != child) {
        at = m_pChildren->indexOfObject(child);
    }
    if (at != CC_INVALID_INDEX) {
        m_pChildren->removeObjectAtIndex(at);
    }
    child->release();
}

CCNode* CCNode::getChildByTag(int tag) const
{
    // Sorting rearranges this list, so when tags are duplicated the child found can differ before
    // and after a visit.
    for (CCObject* o : m_pChildren->data()) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->m_nTag == tag) {
            return child;
        }
    }
    return nullptr;
}

void CCNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) {
        return;
    }
    // Lower z comes first, then earlier arrival. Children given as (z, arrival) of (0, 5), (0, 7)
    // and (-1, 9) end up as (-1, 9), (0, 5), (0, 7), so among equals the latest is drawn on top.
    m_pChildren->stableSort([](const CCObject* a, const CCObject* b) {
        const CCNode* na = static_cast<const CCNode*>(a);
        const CCNode* nb = static_cast<const CCNode*>(b);
        return na->m_nZOrder < nb->m_nZOrder ||
               (na->m_nZOrder == nb->m_nZOrder && na->m_uOrderOfArrival < nb->m_uOrderOfArrival);
    });
    m_bReorderChildDirty = false;
}

// Lifecycle

void CCNode::onEnter()
{
    // The node does not count as running until its children have entered. A child added meanwhile
    // is not entered by addChild, but it lands at the end of the list, and this loop reaches it
    // because the count is read each time.
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
        // The child may remove itself inside its callback, and this reference keeps it alive until
        // the call returns.
        child->retain();
        child->onEnter();
        child->release();
    }
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish()
{
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        static_cast<CCNode*>(m_pChildren->data()[i])->onEnterTransitionDidFinish();
    }
}

void CCNode::onExitTransitionDidStart()
{
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        static_cast<CCNode*>(m_pChildren->data()[i])->onExitTransitionDidStart();
    }
}

void CCNode::onExit()
{
    // The reverse of onEnter: the node stops first, then its children, so a child added during the
    // walk is not entered.
    pauseSchedulerAndActions();
    m_bRunning = false;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
        child->retain();
        child->onExit();
        child->release();
    }
}

void CCNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    // Descendants are cleaned too, since each has actions and timers registered under its own
    // pointer.
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
        child->retain();
        child->cleanup();
        child->release();
    }
}

// Drawing

void CCNode::transform()
{
    kmMat4 m;
    CCAffineTransform t = nodeToParentTransform();
    CGAffineToGL(&t, m.mat);
    // Element 14 is the z translation of a column-major 4 by 4 matrix; the affine transform has
    // only x and y.
    m.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&m);
}

void CCNode::visit()
{
    // Returning before the children are walked hides the whole subtree.
    if (!m_bVisible) {
        return;
    }
    kmGLPushMatrix();
    transform();
    const unsigned int count = m_pChildren->count();
    if (count > 0) {
        // Sorting must come first, because the walk below treats the first child with z of 0 or
        // more as the end of the group behind the node. With z values -1, 0 and 3, the first is
        // drawn, then the node, then the other two.
        sortAllChildren();
        unsigned int i = 0;
        // Walk the live list by index: a child's visit may remove children.
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
            if (child->m_nZOrder >= 0) {
                break;
            }
            child->retain();
            child->visit();
            child->release();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->data()[i]);
            child->retain();
            child->visit();
            child->release();
        }
    } else {
        draw();
    }
    kmGLPopMatrix();
}

// Transforms

CCAffineTransform CCNode::nodeToParentTransform()
{
    if (m_bTransformDirty) {
        float x = m_obPosition.x;
        float y = m_obPosition.y;
        // Adding the anchor offset here cancels its subtraction below, so the position places the
        // node's origin. At position (100, 50) with anchor point (20, 10), an unrotated, unscaled
        // node gets a translation of (100, 50) instead of (80, 40).
        if (m_bIgnoreAnchorPointForPosition) {
            x += m_obAnchorPointInPoints.x;
            y += m_obAnchorPointInPoints.y;
        }
        // Clockwise degrees are counter-clockwise negative radians.
        float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
        // An unrotated node skips the trigonometry and keeps the identity values. For 90 degrees
        // on both axes, cosine is 0 and sine is -1, so the node's x axis points to (0, -1), a
        // clockwise turn with y up.
        if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
            const float rx = -CC_DEGREES_TO_RADIANS(m_fRotationX);
            const float ry = -CC_DEGREES_TO_RADIANS(m_fRotationY);
            cx = std::cos(rx);
            sx = std::sin(rx);
            cy = std::cos(ry);
            sy = std::sin(ry);
        }
        // Rotation x scale; the X axis follows rotationY and the Y axis rotationX.
        CCAffineTransform t{cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, 0, 0};
        if (m_fSkewX != 0.0f || m_fSkewY != 0.0f) {
            const CCAffineTransform skew{1.0f, std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY)),
                                         std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.0f, 0, 0};
            // Skew is applied to the node's points before scale and rotation.
            t = CCAffineTransformConcat(skew, t);
        }
        const CCPoint& ap = m_obAnchorPointInPoints;
        // Computed after skew, so that the anchor point lands exactly on (x, y) whatever the
        // linear part is.
        t.tx = x - (t.a * ap.x + t.c * ap.y);
        t.ty = y - (t.b * ap.x + t.d * ap.y);
        // Despite its name the flag means "in use": it stays set after the rebuild, so later
        // rebuilds apply the extra transform again until clearAdditionalTransform. Being
        // concatenated last, it works in the parent's space.
        if (m_bAdditionalTransformDirty) {
            t = CCAffineTransformConcat(t, m_sAdditionalTransform);
        }
        m_sTransform = t;
        m_bTransformDirty = false;
    }
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform()
{
    // nodeToParentTransform clears only its own flag, so the inverse needs a second one to notice
    // a matrix already rebuilt by a visit.
    if (m_bInverseDirty || m_bTransformDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

void CCNode::setAdditionalTransform(const CCAffineTransform& transform)
{
    m_sAdditionalTransform = transform;
    m_bAdditionalTransformDirty = true;
    markTransformDirty();
}

void CCNode::clearAdditionalTransform()
{
    m_sAdditionalTransform = CCAffineTransformIdentity;
    m_bAdditionalTransformDirty = false;
    markTransformDirty();
}

CCAffineTransform CCNode::nodeToWorldTransform()
{
    CCAffineTransform t = nodeToParentTransform();
    // Recomputed on every call, as a node is not told when an ancestor moves. Each ancestor still
    // answers from its cache when it is unchanged.
    for (CCNode* p = m_pParent; p; p = p->m_pParent) {
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    }
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform()
{
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint)
{
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint)
{
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint)
{
    // Measured from the anchor instead of the origin: the centre of a 40 by 20 node with a centred
    // anchor converts to (0, 0), not (20, 10).
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCRect CCNode::boundingBox()
{
    // Children do not count, only the content size. A rotated node gets the upright box around it:
    // 40 by 20 turned 90 degrees about its centre at (100, 50) spans x 90 to 110 and y 30 to 70.
    CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// Actions and timers

void CCNode::setActionManager(CCActionManager* manager)
{
    if (manager && manager != m_pActionManager) {
        // Must run while the old manager is still in place. Its actions are dropped, not carried
        // over to the new one; setScheduler treats timers the same way.
        stopAllActions();
        manager->retain();
        m_pActionManager->release();
        m_pActionManager = manager;
    }
}

void CCNode::setScheduler(CCScheduler* scheduler)
{
    if (scheduler && scheduler != m_pScheduler) {
        unscheduleAllSelectors();
        scheduler->retain();
        m_pScheduler->release();
        m_pScheduler = scheduler;
    }
}

CCAction* CCNode::runAction(CCAction* action)
{
    if (!action) {
        return nullptr;
    }
    // The last argument starts the action paused on a node that is not running; onEnter then
    // resumes it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }
void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }
// Tags are converted to unsigned here and in getActionByTag alike, so a negative tag wraps the
// same way in both.
void CCNode::stopActionByTag(int tag) { m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this); }
CCAction* CCNode::getActionByTag(int tag) { return m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this); }
unsigned int CCNode::numberOfRunningActions() { return m_pActionManager->numberOfRunningActionsInTarget(this); }

void CCNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void CCNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }
void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }
void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}
// A repeat count of 0 means a single call once the delay has passed.
void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }
void CCNode::unschedule(SEL_SCHEDULE selector) { m_pScheduler->unscheduleSelector(selector, this); }
void CCNode::unscheduleAllSelectors() { m_pScheduler->unscheduleAllForTarget(this); }
void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void CCNode::scheduleUpdateWithPriority(int priority)
{
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}
void CCNode::unscheduleUpdate() { m_pScheduler->unscheduleUpdateForTarget(this); }
bool CCNode::isScheduled(SEL_SCHEDULE selector) { return m_pScheduler->isScheduledForTarget(selector, this); }

// CCNodeRGBA

CCNodeRGBA* CCNodeRGBA::create()
{
    CCNodeRGBA* node = new CCNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool CCNodeRGBA::init()
{
    return CCNode::init();
}

void ccCascadeOpacityToChildren(CCNode* node, GLubyte displayedOpacity)
{
    for (CCObject* o : node->getChildren()->data()) {
        // Children without the protocol are skipped, and the value does not pass through them to
        // their own children.
        if (CCRGBAProtocol* child = dynamic_cast<CCRGBAProtocol*>(o)) {
            child->updateDisplayedOpacity(displayedOpacity);
        }
    }
}

void ccCascadeColorToChildren(CCNode* node, const ccColor3B& displayedColor)
{
    for (CCObject* o : node->getChildren()->data()) {
        if (CCRGBAProtocol* child = dynamic_cast<CCRGBAProtocol*>(o)) {
            child->updateDisplayedColor(displayedColor);
        }
    }
}

GLubyte ccParentCascadeOpacity(CCNode* parent)
{
    // A null parent makes the cast yield null, so a node without a parent gets the neutral 255.
    CCRGBAProtocol* p = dynamic_cast<CCRGBAProtocol*>(parent);
    return p && p->isCascadeOpacityEnabled() ? p->getDisplayedOpacity() : 255;
}

ccColor3B ccParentCascadeColor(CCNode* parent)
{
    CCRGBAProtocol* p = dynamic_cast<CCRGBAProtocol*>(parent);
    return p && p->isCascadeColorEnabled() ? p->getDisplayedColor() : ccWHITE;
}

void CCNodeRGBA::setOpacity(GLubyte opacity)
{
    // The displayed value starts equal to the real one; with cascading on, it is then recomputed
    // from the parent and passed down the tree.
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) {
        updateDisplayedOpacity(ccParentCascadeOpacity(m_pParent));
    }
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // The product is computed as int, so 255 * 255 cannot overflow a byte. A real opacity of 128
    // under a parent at 128 shows as 16384 / 255, cut down to 64. The real value stays untouched,
    // so repeated updates do not accumulate.
    m_cDisplayedOpacity = static_cast<GLubyte>(m_cRealOpacity * parentOpacity / 255);
    if (m_bCascadeOpacityEnabled) {
        ccCascadeOpacityToChildren(this, m_cDisplayedOpacity);
    }
}

void CCNodeRGBA::setColor(const ccColor3B& color)
{
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled) {
        updateDisplayedColor(ccParentCascadeColor(m_pParent));
    }
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor)
{
    // Always derived from the real colour, so a parent returning to white restores the child's own
    // colour.
    m_tDisplayedColor = ccMultiplyColor(m_tRealColor, parentColor);
    if (m_bCascadeColorEnabled) {
        ccCascadeColorToChildren(this, m_tDisplayedColor);
    }
}

NS_CC_END
