/*
 * Creates attributes from type codes and supplies the behaviour their kinds share: the visible
 * flag in saved data, the notices to the owner model and the helpers for curve maps. Plain values
 * go through initWithValue and getDictionary, while links to other models go through
 * initConnectionsWithDictionary and getConnectionsDictionary. Kinds such as the boolean and the
 * color call the base version first and then add their own keys to its result. The curve helpers
 * are static and work on a map passed in, so a kind with curves keeps its own map and the base
 * class holds none.
 */
#include "model/attributes/QXPAttribute.h"

#include "model/attributes/QXAttributeRow.h"
#include "model/QXDataAccess.h"
#include "model/QXModel.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeAsset.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeGradient.h"
#include "model/attributes/QXPAttributeGroup.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/attributes/QXPAttributePath.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/attributes/QXPAttributeString.h"

USING_NS_CC;

// The caller has to test for null, since an unknown code falls to the default branch. The name,
// link side and declared default are not set here and must be given to the new attribute
// afterwards.
QXPAttribute* QXPAttribute::createAttribute(QXModel* owner, int typeCode, int parameter)
{
    switch (typeCode) {
    case kQXAttrFloat: return new QXPAttributeFloat(owner, parameter);
    case kQXAttrPoint: return new QXPAttributePoint(owner, parameter);
    case kQXAttrSprite: return new QXPAttributeSprite(owner, parameter);
    case kQXAttrAction: return new QXPAttributeAction(owner, parameter);
    case kQXAttrString: return new QXPAttributeString(owner, parameter);
    case kQXAttrEnum: return new QXPAttributeEnum(owner, parameter);
    case kQXAttrShape: return new QXPAttributeShape(owner, parameter);
    case kQXAttrAnimation: return new QXPAttributeAnimation(owner, parameter);
    case kQXAttrPath: return new QXPAttributePath(owner, parameter);
    case kQXAttrAsset: return new QXPAttributeAsset(owner, parameter);
    case kQXAttrGroup: return new QXPAttributeGroup(owner, parameter);
    case kQXAttrColor: return new QXPAttributeColor(owner, parameter);
    case kQXAttrBoolean: return new QXPAttributeBoolean(owner, parameter);
    case kQXAttrSound: return new QXPAttributeSound(owner, parameter);
    case kQXAttrKey: return new QXPAttributeKey(owner, parameter);
    case kQXAttrGradient: return new QXPAttributeGradient(owner, parameter);
    case kQXAttrParticlesEmitters: return new QXPAttributeParticlesEmitters(owner, parameter);
    default: return nullptr;
    }
}

QXPAttribute::QXPAttribute(QXModel* owner, int typeCode, int parameter)
    : m_owner(owner), m_typeCode(typeCode), m_parameter(parameter)
{
}

// A missing or empty "visible" entry means visible, which matches getDictionary leaving the key
// out for visible attributes. An earlier hidden state is therefore overwritten even when the data
// says nothing about it.
void QXPAttribute::initWithValue(const CCPlistValue& value)
{
    CCPlistValue visible = value.nonEmptyText("visible");
    m_visible = visible ? visible.boolValue() : true;
}

void QXPAttribute::initConnectionsWithDictionary(CCDictionary*) {}

// The result is never null, even for an attribute that is not saveable, so overrides can add keys
// without a test.
CCDictionary* QXPAttribute::getDictionary()
{
    CCDictionary* dict = CCDictionary::create();
    if (m_saveable && !m_visible) {
        dict->setObject(CCString::createWithFormat("%d", m_visible ? 1 : 0), "visible");
    }
    return dict;
}

// Null tells the caller that there is nothing to save, so overrides must test the result before
// they add a key.
CCDictionary* QXPAttribute::getConnectionsDictionary()
{
    return m_saveable ? CCDictionary::create() : nullptr;
}

void QXPAttribute::noticeOwnerA()
{
    if (m_owner) {
        m_owner->attributeNoticeA(this);
    }
}

void QXPAttribute::noticeOwnerB()
{
    if (m_owner) {
        m_owner->attributeNoticeB(this);
    }
}

// The owner stays as it is because a copy usually belongs to another model. Overrides call this
// first and then cast the argument to their own kind, so a null or foreign argument ends there
// without a copied value.
void QXPAttribute::copyFrom(QXPAttribute* other)
{
    if (!other) {
        return;
    }
    m_parameter = other->m_parameter;
    m_visible = other->m_visible;
    m_saveable = other->m_saveable;
    m_typeCode = other->m_typeCode;
}

// Kinds without curves inherit these empty answers, so callers can ask any attribute for its
// curves without checking its kind.
std::vector<int> QXPAttribute::curvePointsForState(int)
{
    return {};
}

std::vector<QXAnimationCurve*> QXPAttribute::curvesForState(int)
{
    return {};
}

// The list is passed by value, so the curves handed to a kind without curves are freed when the
// call ends.
void QXPAttribute::setCurvesForState(QXCurveList, int) {}

void QXPAttribute::setDeclaredDefault(const QXAttributeDefault&) {}

// Builds a new map and leaves the attribute's own map alone; the caller assigns the result. State
// -1 is reserved as "no state" and its entry is skipped, as are elements that are not dictionaries
// or have no "animation". When two elements name the same state, the later one replaces and frees
// the earlier curve.
QXCurveMap QXPAttribute::curvesFromArray(const CCPlistValue& list)
{
    QXCurveMap curves;
    for (CCPlistCursor c(list); c.next();) {
        const CCPlistValue& element = c.value();
        if (!element.isDict()) {
            continue;
        }
        int state = element.valueForKey("state").intValue();
        CCPlistValue animation = element.dictForKey("animation");
        if (!animation || state == -1) {
            continue;
        }
        std::unique_ptr<QXAnimationCurve> curve(new QXAnimationCurve());
        curve->initWithValue(animation);
        curves[state] = std::move(curve);
    }
    return curves;
}

// Writes the form that curvesFromArray reads: a curve for state 2 becomes an element with "state"
// = "2" and the curve's dictionary under "animation". The null for an empty map lets callers leave
// the key out. Every entry must hold a curve, as the pointer is used without a test.
CCArray* QXPAttribute::curvesToArray(const QXCurveMap& curves)
{
    if (curves.empty()) {
        return nullptr;
    }
    CCArray* list = CCArray::createWithCapacity(static_cast<unsigned int>(curves.size()));
    for (const auto& entry : curves) {
        CCDictionary* element = CCDictionary::create();
        element->setObject(CCString::createWithFormat("%u", static_cast<unsigned int>(entry.first)), "state");
        element->setObject(entry.second->getDictionary(), "animation");
        list->addObject(element);
    }
    return list;
}

// Each curve is duplicated because the map owns its curves; two attributes can't share one. Like
// curvesToArray, this expects no empty slots.
QXCurveMap QXPAttribute::copyCurves(const QXCurveMap& curves)
{
    QXCurveMap copies;
    for (const auto& entry : curves) {
        copies[entry.first].reset(entry.second->copy());
    }
    return copies;
}

// The pointer stays owned by the map and is valid until that entry is replaced or erased. Using
// find rather than the index operator keeps a lookup from inserting an empty slot.
QXAnimationCurve* QXPAttribute::curveOfState(const QXCurveMap& curves, int state)
{
    auto it = curves.find(state);
    return it == curves.end() ? nullptr : it->second.get();
}

float QXPAttribute::curveValueAt(const QXCurveMap& curves, int state, float time)
{
    QXAnimationCurve* curve = curveOfState(curves, state);
    return curve ? curve->valueAt(time) : 0.0f;
}

std::vector<int> QXPAttribute::curveKeyFrames(const QXCurveMap& curves, int state)
{
    QXAnimationCurve* curve = curveOfState(curves, state);
    return curve ? curve->keyFrames() : std::vector<int>();
}

void QXPAttribute::addCurvePoint(QXCurveMap& curves, int state, float value, float time)
{
    // The index operator inserts a null slot for an unknown state, and the test below fills it at
    // once, so no empty entry is left for the helpers that use each curve without a test.
    std::unique_ptr<QXAnimationCurve>& curve = curves[state];
    if (!curve) {
        curve.reset(QXAnimationCurve::defaultCurve());
    }
    curve->addPoint(value, time);
}

// Keys present in both take the source's object. The objects themselves are shared between the two
// dictionaries, not duplicated.
CCDictionary* QXPAttribute::mergeDictionary(CCDictionary* target, CCDictionary* source)
{
    if (!target || !source || source->count() == 0) {
        return nullptr;
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(source, element)
    {
        target->setObject(element->getObject(), element->key());
    }
    return target;
}
