#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCObject.h"
#include "base/CCPlistValue.h"
#include "model/attributes/QXAnimationCurve.h"

class QXModel;
struct QXAttributeDefault;

// Type codes of the attribute kinds; 3 and 4 make no attribute.
enum QXAttributeType : int {
    kQXAttrFloat = 0,
    kQXAttrPoint = 1,
    kQXAttrSprite = 2,
    kQXAttrAction = 5,
    kQXAttrString = 6,
    kQXAttrEnum = 7,
    kQXAttrShape = 8,
    kQXAttrAnimation = 9,
    kQXAttrPath = 10,
    kQXAttrAsset = 11,
    kQXAttrGroup = 12,
    kQXAttrColor = 13,
    kQXAttrBoolean = 14,
    kQXAttrSound = 15,
    kQXAttrKey = 16,
    kQXAttrGradient = 17,
    kQXAttrParticlesEmitters = 18,
};

// One curve per object state, owned by the attribute that holds the map.
using QXCurveMap = std::map<int, std::unique_ptr<QXAnimationCurve>>;
using QXCurveList = std::vector<std::unique_ptr<QXAnimationCurve>>;

// One named, typed value of a model; its name is its key in the model's data entry.
// The owner model's attribute array retains it; the owner itself is not retained.
class QXPAttribute : public cocos2d::CCObject {
public:
    // A new attribute (count 1) of the kind of the type code, or null for codes without a kind.
    static QXPAttribute* createAttribute(QXModel* owner, int typeCode, int parameter);

    QXPAttribute(QXModel* owner, int typeCode, int parameter);

    // Reads "visible"; kinds that read a value dictionary call this first. The loader hands
    // views of its document; initWithDictionary views a tree and reads it the same way.
    virtual void initWithValue(const cocos2d::CCPlistValue& value);
    void initWithDictionary(cocos2d::CCDictionary* value) { initWithValue(cocos2d::CCPlistValue(value)); }
    virtual void initConnectionsWithDictionary(cocos2d::CCDictionary* value);
    // A new autoreleased dictionary, with "visible" = "0" only when saveable and hidden.
    virtual cocos2d::CCDictionary* getDictionary();
    // A new autoreleased empty dictionary when saveable, else null.
    virtual cocos2d::CCDictionary* getConnectionsDictionary();
    // Told for every attribute of a model that is being removed.
    virtual void unlink() {}
    // Releases the models this attribute retains (see QXModel::dropModelLinks).
    virtual void dropModelLinks() {}
    virtual void valueChanged() {}
    void noticeOwnerA();
    void noticeOwnerB();
    // Copies parameter, visible, saveable and type code; never the name, owner or link side.
    virtual void copyFrom(QXPAttribute* other);
    virtual void show() { m_visible = true; }
    virtual void hide() { m_visible = false; }
    virtual void debugPrint() {}
    virtual std::vector<int> curvePointsForState(int state);
    // Non-owning views of the state's curves.
    virtual std::vector<QXAnimationCurve*> curvesForState(int state);
    // Takes ownership of the curves; kinds keep what they use and free the rest.
    virtual void setCurvesForState(QXCurveList curves, int state);

    // Applies the default of a declaration-table row (QXAttributeRow.h); each kind reads the
    // part of the default that concerns it.
    virtual void setDeclaredDefault(const QXAttributeDefault& def);

    void setName(const std::string& name) { m_name = name; }
    std::string name() const { return m_name; }
    const std::string& nameRef() const { return m_name; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    void setSaveable(bool saveable) { m_saveable = saveable; }
    bool isSaveable() const { return m_saveable; }
    void setLinkSide(int side) { m_linkSide = side; }
    int linkSide() const { return m_linkSide; }
    int typeCode() const { return m_typeCode; }
    void setParameter(int parameter) { m_parameter = parameter; }
    int parameter() const { return m_parameter; }
    QXModel* owner() const { return m_owner; }
    void setDisplayName(const std::string&) {}

    // Per-state curve lists under "animations" and its relatives.
    static QXCurveMap curvesFromArray(const cocos2d::CCPlistValue& list);
    static QXCurveMap curvesFromArray(cocos2d::CCArray* list) { return curvesFromArray(cocos2d::CCPlistValue(list)); }
    // Null for an empty map.
    static cocos2d::CCArray* curvesToArray(const QXCurveMap& curves);
    static QXCurveMap copyCurves(const QXCurveMap& curves);
    // The state's curve, or null.
    static QXAnimationCurve* curveOfState(const QXCurveMap& curves, int state);
    // The state's curve at the time; 0 without a curve.
    static float curveValueAt(const QXCurveMap& curves, int state, float time);
    // Key frames of the state's curve; empty without a curve.
    static std::vector<int> curveKeyFrames(const QXCurveMap& curves, int state);
    // Adds a key to the state's curve, which is created when the state has none.
    static void addCurvePoint(QXCurveMap& curves, int state, float value, float time);
    // Copies every key of the source into the target; null when either is missing or the
    // source is empty.
    static cocos2d::CCDictionary* mergeDictionary(cocos2d::CCDictionary* target, cocos2d::CCDictionary* source);

protected:
    QXModel* m_owner;
    std::string m_name;
    bool m_visible = true;
    int m_linkSide = 0;
    int m_typeCode;
    int m_parameter;
    bool m_saveable = true;
};
