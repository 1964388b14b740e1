/*
 * Combines each transform attribute's base value with an animation curve chosen by object state
 * and time. Setters write the base and the key methods write the curve, and both reach their
 * attribute through one slot table that the constructor declares. screenPosition takes the
 * combined position one step further, from design coordinates to the visible area. Z depth is a
 * plain member outside the table, so loading, saving and copying handle it separately, after the
 * inherited work.
 */
#include "model/flow/QXModelObject.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/attributes/QXPAttributeGroup.h"
#include "model/resources/QXModelEngineObjects.h"

USING_NS_CC;

namespace {

// The "Transform" group comes first and the other rows name it as their parent. Each row's type
// has to agree with the typed accessor that reads its slot, for example kPosition with pointAttr
// and kOpacity with floatAttr.
const QXAttributeDecl kObjectRows[] = {
    {QXModelObject::kTransform, "Transform", kQXAttrGroup, 0, nullptr, 0},
    {QXModelObject::kPosition, "Position", kQXAttrPoint, 0, "Transform", 0, qxdef::point(0, 0)},
    {QXModelObject::kRotation, "Rotation", kQXAttrFloat, 0, "Transform", 0, qxdef::number(0)},
    {QXModelObject::kScale, "Scale", kQXAttrPoint, 0, "Transform", 0, qxdef::point(1, 1)},
    {QXModelObject::kHidden, "Hidden", kQXAttrBoolean, 0, "Transform", 0, qxdef::flag(false), kQXAttrHidden},
    {QXModelObject::kLocked, "Locked", kQXAttrBoolean, 0, "Transform", 0, qxdef::flag(false), kQXAttrHidden},
    {QXModelObject::kOpacity, "Opacity", kQXAttrFloat, 0, "Transform", 0, qxdef::number(1)},
};

// Keeps a coordinate's distance to the nearer design edge when it lies in the outer 30%.
float reanchor(float p, float design, float visible, float origin)
{
    // With design 640, visible 720 and origin -40, a p of 600 lies 40 from the far edge and
    // becomes 720 - 40 - 40 = 640, while 100 becomes 60. A p of 320 is in the middle band and
    // comes back as it is, without the origin.
    const double pd = p;
    if (pd > 0.7 * design)
        return static_cast<float>(static_cast<double>(visible) + origin - (static_cast<double>(design) - pd));
    if (pd < 0.3 * design)
        return static_cast<float>(pd + origin);
    return p;
}

}  // namespace

QXModelObject::QXModelObject() : QXModelObject("QXModelObject", "Untitled") {}

QXModelObject::QXModelObject(const std::string& className, const std::string& name)
    : QXModelCompound(className, name)
{
    m_slots.declare(this, kObjectRows);
}

QXPAttributeGroup* QXModelObject::transformAttribute() const
{
    return m_slots.as<QXPAttributeGroup>(kTransform);
}

void QXModelObject::setPosition(const CCPoint& position)
{
    positionAttribute()->setValue(position);
}

// Keys are offsets from the base value, not absolute positions: with a base of (100, 50), a curve
// that yields (20, 0) makes position() return (120, 50).
void QXModelObject::addPositionKey(const CCPoint& value, float time, int state)
{
    positionAttribute()->addCurveKey(value, time, state);
}

CCPoint QXModelObject::position(float time, int state)
{
    return positionAttribute()->value() + positionAttribute()->valueAtTime(time, state);
}

CCPoint QXModelObject::positionOffsetAt(float time, int state)
{
    return positionAttribute()->valueAtTime(time, state);
}

void QXModelObject::setScale(const CCPoint& scale)
{
    scaleAttribute()->setValue(scale);
}

void QXModelObject::addScaleKey(const CCPoint& value, float time, int state)
{
    scaleAttribute()->addCurveKey(value, time, state);
}

// The curve is added, not multiplied: a base of (1, 1) and a curve value of (0.5, 0.5) give (1.5,
// 1.5).
CCPoint QXModelObject::scale(float time, int state)
{
    return scaleAttribute()->value() + scaleAttribute()->valueAtTime(time, state);
}

CCPoint QXModelObject::scaleOffsetAt(float time, int state)
{
    return scaleAttribute()->valueAtTime(time, state);
}

void QXModelObject::setRotation(float rotation)
{
    rotationAttribute()->setValue(rotation);
}

void QXModelObject::addRotationKey(float value, float time, int state)
{
    rotationAttribute()->addCurveKey(value, time, state);
}

float QXModelObject::rotation(float time, int state)
{
    return rotationAttribute()->value() + rotationAttribute()->valueAtTime(time, state);
}

float QXModelObject::rotationOffsetAt(float time, int state)
{
    return rotationAttribute()->valueAtTime(time, state);
}

float QXModelObject::opacity(float time, int state)
{
    return opacityAttribute()->value() + opacityAttribute()->valueAtTime(time, state);
}

float QXModelObject::opacityOffsetAt(float time)
{
    return opacityAttribute()->valueAtTime(time, 0);
}

CCSize QXModelObject::defaultSize()
{
    // displaySprite() is virtual, so a subclass that supplies a sprite changes the size without
    // overriding this method.
    QXModelSpriteContainer* sprite = displaySprite();
    return sprite ? sprite->currentFrameSize() : CCSize(100, 100);
}

// Asks the attribute alone; no state curve is added, unlike in position().
CCPoint QXModelObject::randomPosition()
{
    return positionAttribute()->randomValue();
}

float QXModelObject::randomRotation()
{
    return rotationAttribute()->randomValue();
}

void QXModelObject::setOpacity(float opacity)
{
    opacityAttribute()->setValue(opacity);
}

bool QXModelObject::isHidden()
{
    return hiddenAttribute()->value();
}

CCPoint QXModelObject::screenPosition(float time, int state)
{
    CCPoint p = position(time, state);
    // Orientation 1 selects the portrait design size; any other value, or no settings object,
    // selects landscape. The edge bands in reanchor are measured against this size, so it must
    // match the one the coordinates were authored in.
    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    const bool portrait = settings && settings->orientation() == 1;
    const CCSize design = portrait ? CCSize(640, 1136) : CCSize(1136, 640);
    CCSize visible;
    CCPoint origin;
    qxVisibleArea(&visible, &origin);
    p.x = reanchor(p.x, design.width, visible.width, origin.x);
    p.y = reanchor(p.y, design.height, visible.height, origin.y);
    return p;
}

void QXModelObject::initWithEntry(const CCPlistValue& entry)
{
    QXModelCompound::initWithEntry(entry);
    // Goes through setZDepth so that a loaded depth is clamped: 5000000 is stored as 1000000. An
    // empty entry leaves the current depth alone.
    if (entry)
        setZDepth(entry.valueForKey("zDepth").intValue());
}

CCDictionary* QXModelObject::getDictionary()
{
    CCDictionary* dict = QXModelCompound::getDictionary();
    dict->setObject(CCString::createWithFormat("%d", m_zDepth), "zDepth");
    return dict;
}

// Creates the base class whatever the dynamic type is, so a subclass that needs its own kind back
// has to override this. The copy is registered before its values are filled in.
QXModel* QXModelObject::clone()
{
    QXModelObject* copy = new QXModelObject();
    QXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    return copy;
}

void QXModelObject::copyFrom(QXModel* other)
{
    QXModelCompound::copyFrom(other);
    // The source's depth was clamped when it was set, so a direct assignment keeps the range. A
    // source of another model class contributes only what the base copy takes from it.
    if (auto* object = dynamic_cast<QXModelObject*>(other))
        m_zDepth = object->m_zDepth;
}
