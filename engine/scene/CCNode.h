#pragma once
#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class CCAction;
class CCActionManager;
class CCScheduler;
class CCGLProgram;

// A node of the scene graph: position in its parent's space (design points), rotation in
// degrees clockwise, independent scale X and Y, an anchor (normalised), a z order and a tag.
// Children are owned (retained) by their parent. The local transform is computed lazily.
class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;

    static CCNode* create();
    virtual bool init();

    // Lifecycle: both propagate to the children and resume / pause the node's timers and
    // actions. `cleanup` stops actions and unschedules everything, recursively.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    bool isRunning() const { return m_bRunning; }

    // Drawing: `visit` pushes the matrix, applies the local transform, sorts the children if
    // their order is dirty, visits children with z < 0, draws itself, visits the rest and pops.
    // Re-entrant. Nothing happens when invisible.
    virtual void visit();
    virtual void draw() {}
    void transform();
    void sortAllChildren();

    // Children. `addChild` refuses a child that already has a parent.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // A non-child is ignored.
    virtual void removeChild(CCNode* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    // First match in list order.
    CCNode* getChildByTag(int tag) const;
    // Never null.
    CCArray* getChildren() const { return m_pChildren; }
    unsigned int getChildrenCount() const { return m_pChildren->count(); }
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    CCNode* getParent() const { return m_pParent; }

    // Properties.
    virtual void setZOrder(int z);
    // Sorting always uses the stored z, whatever an override answers here.
    virtual int getZOrder() const { return m_nZOrder; }
    virtual void setVertexZ(float z) { m_fVertexZ = z; }
    float getVertexZ() const { return m_fVertexZ; }
    virtual void setPosition(const CCPoint& position);
    void setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
    const CCPoint& getPosition() const { return m_obPosition; }
    void getPosition(float* x, float* y) const { *x = m_obPosition.x; *y = m_obPosition.y; }
    float getPositionX() const { return m_obPosition.x; }
    float getPositionY() const { return m_obPosition.y; }
    void setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
    void setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_fRotationX; }
    virtual void setRotationX(float degrees);
    float getRotationX() const { return m_fRotationX; }
    virtual void setRotationY(float degrees);
    float getRotationY() const { return m_fRotationY; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    float getScale() const { return m_fScaleX; }
    virtual void setScaleX(float sx);
    float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float sy);
    float getScaleY() const { return m_fScaleY; }
    virtual void setSkewX(float degrees);
    float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float degrees);
    float getSkewY() const { return m_fSkewY; }
    virtual void setAnchorPoint(const CCPoint& anchor);
    const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& size);
    const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }
    void* getUserData() const { return m_pUserData; }
    void setUserData(void* data) { m_pUserData = data; }
    CCObject* getUserObject() const { return m_pUserObject; }
    // Retains the new object, releases the old one.
    virtual void setUserObject(CCObject* object);
    CCGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    void setShaderProgram(CCGLProgram* program) { m_pShaderProgram = program; }
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    // Transforms. The local transform is translate(position) x rotate x scale x
    // translate(-anchorInPoints), then the additional transform after it.
    virtual CCAffineTransform nodeToParentTransform();
    CCAffineTransform parentToNodeTransform();
    // In design points, without the view's scale.
    CCAffineTransform nodeToWorldTransform();
    CCAffineTransform worldToNodeTransform();
    // Kept through later position, rotation and scale changes until replaced.
    void setAdditionalTransform(const CCAffineTransform& transform);
    void clearAdditionalTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    // The content rect in the parent's space.
    CCRect boundingBox();

    // Actions. On a node that is not running they stay paused until onEnter.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();
    CCActionManager* getActionManager() const { return m_pActionManager; }
    void setActionManager(CCActionManager* manager);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Timers and updates on the node's scheduler; paused while the node is not running.
    CCScheduler* getScheduler() const { return m_pScheduler; }
    void setScheduler(CCScheduler* scheduler);
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isScheduled(SEL_SCHEDULE selector);

    void update(float) override {}

protected:
    void detachChild(CCNode* child, unsigned int index, bool cleanup);
    void insertChild(CCNode* child, int z);
    void markTransformDirty() { m_bTransformDirty = true; m_bInverseDirty = true; }

    // What a per-frame walk over many nodes reads (position, children, parent, tag, flags)
    // comes first, so that it shares the node's first cache lines with the object header.
    CCPoint m_obPosition;
    // The children list lives inside the node (one allocation and one cache line less per
    // node); `getChildren` hands out its address, which lasts as long as the node. Never
    // retained, released or autoreleased by anyone.
    CCArray m_children;
    CCArray* const m_pChildren = &m_children;
    CCNode* m_pParent = nullptr;
    int m_nTag = kCCNodeTagInvalid;
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bAdditionalTransformDirty = false;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    float m_fRotationX = 0.0f;
    float m_fRotationY = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fVertexZ = 0.0f;
    float m_fSkewX = 0.0f;
    float m_fSkewY = 0.0f;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;
    CCGLProgram* m_pShaderProgram = nullptr;
    int m_nZOrder = 0;
    unsigned int m_uOrderOfArrival = 0;
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
};

// Opacity and colour of a node.
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    virtual const ccColor3B& getDisplayedColor() = 0;
    virtual GLubyte getDisplayedOpacity() = 0;
    virtual GLubyte getOpacity() = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() { return false; }
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(GLubyte parentOpacity) = 0;
};

// Hands a displayed opacity or colour down to the node's RGBA children.
void ccCascadeOpacityToChildren(CCNode* node, GLubyte displayedOpacity);
void ccCascadeColorToChildren(CCNode* node, const ccColor3B& displayedColor);
// The displayed opacity or colour of `parent` when it cascades, else full white / 255.
GLubyte ccParentCascadeOpacity(CCNode* parent);
ccColor3B ccParentCascadeColor(CCNode* parent);

// A node with opacity (255) and colour (white). With cascading on, the displayed values are
// multiplied into the RGBA children.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    static CCNodeRGBA* create();
    bool init() override;

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    GLubyte getOpacity() override { return m_cRealOpacity; }
    void setOpacity(GLubyte opacity) override;
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

protected:
    GLubyte m_cDisplayedOpacity = 255;
    GLubyte m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = ccc3(255, 255, 255);
    ccColor3B m_tRealColor = ccc3(255, 255, 255);
    bool m_bCascadeColorEnabled = false;
    bool m_bCascadeOpacityEnabled = false;
};

NS_CC_END
