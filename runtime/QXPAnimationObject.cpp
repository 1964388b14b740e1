/*
 * Turns an animation model into a tree of child nodes and drives it from one clock. The
 * constructor builds and places the children once, and each update advances the clock, handles the
 * end of a pass, then hands the time to the child models and the step to their nodes. The map of
 * children is shared by the whole class: playback calls pick from it by kind, while visibility,
 * tag and opacity go through all of it. The animation model is read on every update, so it has to
 * outlive this object.
 */
#include "runtime/QXPAnimationObject.h"

#include "model/catalog/QXModelObjectButton.h"
#include "model/flow/QXModelObject.h"
#include "model/resources/QXModelAnimation.h"
#include "runtime/QXPAnimationChild.h"
#include "runtime/QXPGameFieldNode.h"
#include "runtime/QXPGameplayWorld.h"
#include "runtime/QXPObject.h"
#include "runtime/QXPObjectFactory.h"

USING_NS_CC;

namespace {

// The runtime object classes an animation may hold; other object classes but the image
// build nothing.
const char* const kObjectClasses[] = {
    "QXModelObjectAssetUnit", "QXModelObjectAssetParticles", "QXModelObjectAssetLight",
    "QXModelObjectAssetTrail", "QXModelObjectAssetFlag", "QXModelObjectAssetPowerup",
};
const char* const kParticlesClass = "QXModelObjectAssetParticles";
const char* const kImageClass = "QXModelObjectImage";

bool isObjectClass(const std::string& className)
{
    for (const char* name : kObjectClasses) {
        if (className == name) {
            return true;
        }
    }
    return false;
}

} // namespace

QXPAnimationObject* QXPAnimationObject::create(QXModelAnimation* animation, CCNode* owner, bool applySpawnerFlags)
{
    (void)owner;
    auto* object = new QXPAnimationObject(animation, applySpawnerFlags);
    object->autorelease();
    return object;
}

QXPAnimationObject::QXPAnimationObject(QXModelAnimation* animation, bool applySpawnerFlags)
    : m_animation(animation)
{
    init();
    build(applySpawnerFlags);
}

QXPAnimationObject::~QXPAnimationObject()
{
    // Gives back only the reference taken in build; the one held by the engine's child list is
    // separate.
    for (auto& entry : m_children) {
        entry.second.node->release();
    }
}

void QXPAnimationObject::build(bool applySpawnerFlags)
{
    if (!m_animation) {
        return;
    }
    const int count = m_animation->frameCount();
    for (int i = 0; i < count; ++i) {
        QXModelObject* model = m_animation->frameAt(i);
        // A model listed more than once gets a single node.
        if (!model || childFor(model)) {
            continue;
        }
        const ChildKind kind = model->classNameRef() == kImageClass ? ChildKind::kImage
                               : model->classNameRef() == kParticlesClass ? ChildKind::kParticles
                                                                          : ChildKind::kObject;
        if (CCNode* node = buildChild(model, applySpawnerFlags)) {
            node->retain();
            m_children[Key(model->id(), model)] = Child{model, node, kind};
        }
    }
    // Children are added in key order, not in the order of the frame list, so among equal z depths
    // the lower model id is added first.
    for (auto& entry : m_children) {
        QXModelObject* model = entry.second.model;
        CCNode* node = entry.second.node;
        addChild(node, model->zDepth());
        const CCSize& size = getContentSize();
        // The model's position is an offset from the middle of this node's content box, not from
        // its corner.
        node->setPosition(ccp(size.width * 0.5f, size.height * 0.5f) + model->position(0.0f, 0));
        node->setRotation(model->rotation(0.0f, 0));
        const CCPoint scale = model->scale(0.0f, 0);
        node->setScaleX(scale.x);
        node->setScaleY(scale.y);
    }
    computeBounds();
}

CCNode* QXPAnimationObject::buildChild(QXModelObject* model, bool applySpawnerFlags)
{
    const std::string& className = model->classNameRef();
    if (className == kImageClass) {
        if (auto* image = dynamic_cast<QXModelObjectImage*>(model)) {
            // This changes the model itself, and it has to happen before the image is created from
            // it.
            image->setStickToEdge(false);
        }
        return QXPObjectFactory::createImage(model, m_animation->animationSpeed(), m_animation->isLooped());
    }
    if (!isObjectClass(className)) {
        return nullptr;
    }
    QXPObject* object = QXPObjectFactory::createFromModel(model);
    if (!object) {
        return nullptr;
    }
    if (applySpawnerFlags) {
        object->setSpawner(model->isSpawner());
    }
    // A spawner at depth 0 is moved behind its siblings at that depth. The change stays in the
    // model, and build reads the depth only after this call, so the node is added at -1.
    if (model->isSpawner() && model->zDepth() == 0) {
        model->setZDepth(-1);
    }
    // Without a current world the object gets no physics and a null field node; setGameFieldNode
    // can supply the node later.
    if (QXPGameplayWorld* world = QXPGameplayWorld::current()) {
        object->setGameFieldNode(world->gameFieldNode());
        object->initPhysics(world->physicsWorld(), true);
    } else {
        object->setGameFieldNode(nullptr);
    }
    if (object->typeFlags() & kObjectKindPowerup) {
        if (auto* child = dynamic_cast<QXPAnimationChild*>(object)) {
            child->setFollowsNode(true);
        }
    }
    return object;
}

void QXPAnimationObject::computeBounds()
{
    // Each rect is centred on this object's position, and the child's own offset and rotation do
    // not count. A 40 x 20 child at scale 0.5 around (0, 0) adds a 20 x 10 rect from (-10, -5).
    // The union starts from an empty rect at the origin.
    m_bounds = CCRect(0.0f, 0.0f, 0.0f, 0.0f);
    const CCPoint centre = getPosition();
    for (auto& entry : m_children) {
        CCNode* node = entry.second.node;
        const CCSize size = node->getContentSize();
        const float w = size.width * node->getScaleX();
        const float h = size.height * node->getScaleY();
        m_bounds = m_bounds.unionWithRect(CCRect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h));
    }
}

const QXPAnimationObject::Child* QXPAnimationObject::childFor(const QXModelObject* model) const
{
    // The id is read from the model, so callers must rule out null first.
    auto it = m_children.find(Key(model->id(), model));
    return it == m_children.end() ? nullptr : &it->second;
}

template <class Call>
void QXPAnimationObject::forEachChild(ChildKind kind, Call call)
{
    for (auto& entry : m_children) {
        if (entry.second.kind != kind) {
            continue;
        }
        // The map holds plain engine nodes, so the interface is looked up at run time and a node
        // without it is skipped.
        if (auto* child = dynamic_cast<QXPAnimationChild*>(entry.second.node)) {
            call(child);
        }
    }
}

void QXPAnimationObject::update(float dt)
{
    if (!m_animation) {
        return;
    }
    // The finish callback may release this object; it stays alive until the update is done.
    retain();
    const float speed = m_animation->animationSpeed();
    // A hidden animation keeps its time and goes on from there when shown again.
    if (isVisible()) {
        m_time += speed * dt;
    }
    // A time equal to the duration still belongs to the pass. The overshoot is dropped: with
    // duration 1, a clock reaching 1.03 goes to 0, not 0.03. It is reset before the callback, so
    // the callback already sees the new pass.
    if (m_time > m_animation->duration()) {
        m_time = 0.0f;
        if (m_finishCallback && m_finishTarget) {
            (m_finishTarget->*m_finishCallback)();
        }
        // Ending a pass does not stop the clock. While the node stays visible, the models keep
        // being updated and the callback comes again after the next duration.
        if (!m_animation->isLooped()) {
            endPass();
        }
    }
    // Tested again because the finish callback may have hidden the node.
    if (isVisible()) {
        const int count = m_animation->frameCount();
        for (int i = 0; i < count; ++i) {
            QXModelObject* model = m_animation->frameAt(i);
            if (!model) {
                continue;
            }
            model->setCurrentTime(m_time);
            model->update(speed * dt);
            if (const Child* child = childFor(model)) {
                // Particles run in real time and the other children at the animation's speed: at
                // speed 2 and dt 0.05, an image gets 0.1 and particles get 0.05.
                child->node->update(child->kind == ChildKind::kParticles ? dt : speed * dt);
            }
        }
    }
    // This may destroy the object, so no member may be touched after it.
    release();
}

void QXPAnimationObject::endPass()
{
    forEachChild(ChildKind::kImage, [](QXPAnimationChild* c) { c->pauseAnimations(); });
    forEachChild(ChildKind::kParticles, [](QXPAnimationChild* c) { c->stopEmitters(); });
}

int QXPAnimationObject::getZOrder() const
{
    return getParent() ? getParent()->getZOrder() : CCNode::getZOrder();
}

void QXPAnimationObject::setParent(CCNode* parent)
{
    CCNode::setParent(parent);
    if (!parent) {
        return;
    }
    // The tag is copied at the moment of attachment; a later change of the parent's tag does not
    // reach the children. Detaching leaves the tags as they were.
    const int tag = parent->getTag();
    setTag(tag);
    for (auto& entry : m_children) {
        entry.second.node->setTag(tag);
    }
}

void QXPAnimationObject::setVisible(bool visible)
{
    CCNode::setVisible(visible);
    // A node's isVisible reports only its own flag, so hiding the parent alone would leave the
    // children reporting themselves visible.
    for (auto& entry : m_children) {
        entry.second.node->setVisible(visible);
    }
}

int QXPAnimationObject::frameCount() const
{
    // The fraction is cut off: 0.5 seconds give 15 frames, and 0.99 seconds give 29, not 30.
    return m_animation ? static_cast<int>(m_animation->duration() * 30.0f) : 0;
}

void QXPAnimationObject::pause()
{
    // Only the image children stop here; the clock, the models and the particles go on with each
    // update.
    forEachChild(ChildKind::kImage, [](QXPAnimationChild* c) { c->pauseAnimations(); });
}

void QXPAnimationObject::resume()
{
    forEachChild(ChildKind::kImage, [](QXPAnimationChild* c) { c->resumeAnimations(); });
}

void QXPAnimationObject::restart()
{
    m_time = 0.0f;
    if (m_animation) {
        m_animation->setCurrentTime(0.0f);
    }
    forEachChild(ChildKind::kImage, [](QXPAnimationChild* c) { c->resetTimer(); });
    forEachChild(ChildKind::kParticles, [](QXPAnimationChild* c) { c->resetEmitters(); });
}

void QXPAnimationObject::reset()
{
    m_time = 0.0f;
    if (m_animation) {
        m_animation->setCurrentTime(0.0f);
    }
    // Unlike restart, this leaves images and emitters stopped, though the clock runs on from 0
    // with the next update of a visible node.
    forEachChild(ChildKind::kImage, [](QXPAnimationChild* c) { c->stopAnimations(); });
    forEachChild(ChildKind::kParticles, [](QXPAnimationChild* c) { c->stopEmitters(); });
}

void QXPAnimationObject::setFrame(int index)
{
    forEachChild(ChildKind::kImage, [index](QXPAnimationChild* c) { c->showFrame(index); });
}

void QXPAnimationObject::setFinishCallback(SEL_CallFunc callback, CCObject* target)
{
    // An update needs both the callback and the target, so a null for either turns the
    // notification off.
    m_finishCallback = callback;
    m_finishTarget = target;
}

void QXPAnimationObject::setGameFieldNode(CCNode* node)
{
    for (auto& entry : m_children) {
        // Replaces the node each runtime object was given when it was built; children of other
        // types are passed over.
        if (auto* object = dynamic_cast<QXPObject*>(entry.second.node)) {
            object->setGameFieldNode(node);
        }
    }
}

void QXPAnimationObject::setOpacityFactor(float factor)
{
    m_opacityFactor = factor;
    // Goes over the map directly because the factor applies to children of every kind, while
    // forEachChild serves one kind at a time.
    for (auto& entry : m_children) {
        if (auto* child = dynamic_cast<QXPAnimationChild*>(entry.second.node)) {
            child->setOpacityFactor(factor);
        }
    }
}

int QXPAnimationObject::fieldZOrder()
{
    return qxFieldZOrderFrom(this);
}

CCNode* QXPAnimationObject::objectAtIndex(int index) const
{
    if (!m_animation) {
        return nullptr;
    }
    QXModelObject* model = m_animation->frameAt(index);
    if (!model) {
        return nullptr;
    }
    // A model whose class builds no node has no entry, so a valid index can still give null.
    const Child* child = childFor(model);
    return child ? child->node : nullptr;
}
