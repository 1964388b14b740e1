#pragma once
#include <string>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCObject.h"
#include "base/CCPlistValue.h"
#include "model/attributes/QXPAttribute.h"

class QXPAttributeGroup;
class QXPAttributeString;

// Base of every data model: class name, registry id, the "Name" attribute and an ordered list
// of typed attributes. A model is created with one reference (its creator's); registering it
// hands that reference to the controller, which releases it in `clean`.
class QXModel : public cocos2d::CCObject {
public:
    // Takes the next id of the controller's counter; does not register the model.
    QXModel(const std::string& className, const std::string& name);
    ~QXModel() override;

    // Calls update on every attribute, in order.
    void update(float dt) override;
    // Reads "id", then every attribute whose name is a key of the entry, last to first. Classes
    // with keys of their own override it and call the base first. The loader hands views of its
    // document; initWithDictionary views a tree and reads it the same way.
    virtual void initWithEntry(const cocos2d::CCPlistValue& entry);
    void initWithDictionary(cocos2d::CCDictionary* entry) { initWithEntry(cocos2d::CCPlistValue(entry)); }
    // "id", "className" and every attribute dictionary that holds a key. Autoreleased.
    virtual cocos2d::CCDictionary* getDictionary();
    // "id" and every non-empty attribute connections dictionary. Autoreleased.
    virtual cocos2d::CCDictionary* getConnectionsDictionary();
    virtual void initConnectionsWithDictionary(cocos2d::CCDictionary* entry);
    virtual void setDisabled(bool disabled) { m_disabled = disabled; }
    // Unregisters the model and unlinks its attributes. The caller owns the model afterwards.
    virtual void remove();
    // A new registered model of the same class, built by the class's registry creator, with
    // this model's values (copyFrom). Classes that clone members as well override it.
    virtual QXModel* clone();
    // Attribute i copies from the other's attribute i where the other has one of the same kind.
    virtual void copyFrom(QXModel* other);
    // Releases the models this one retains through its lists and attributes, so that models
    // holding each other in a ring come apart. The controller's `clean` calls it on every
    // registered model before releasing them; the model is left without links.
    virtual void dropModelLinks();
    virtual void attributeChanged(QXPAttribute*) {}
    virtual void attributeNoticeA(QXPAttribute*) {}
    virtual void attributeNoticeB(QXPAttribute*) {}

    // Declares one attribute; null, declaring nothing, for a type code without a kind.
    QXPAttribute* addAttribute(const std::string& name, int type, int parameter = 0,
                               QXPAttributeGroup* group = nullptr, int linkSide = 0);
    // Null for an index out of range.
    QXPAttribute* attributeAt(int index) const;
    int attributeCount() const { return static_cast<int>(m_attributes->count()); }
    // Searches by name: for set-up code, not for per-frame readers.
    QXPAttribute* attributeNamed(const std::string& name) const;
    unsigned int indexOfAttribute(QXPAttribute* attribute) const;
    // Index clamped to [0, count after removal].
    void moveAttribute(QXPAttribute* attribute, int index);
    cocos2d::CCArray* attributes() const { return m_attributes; }

    std::string className() const { return m_className; }
    const std::string& classNameRef() const { return m_className; }
    bool isClass(const std::string& className) const { return m_className == className; }
    std::string name() const;
    QXPAttributeString* nameAttribute() const { return m_nameAttribute; }
    unsigned int id() const { return m_id; }
    float currentTime() const { return m_currentTime; }
    void setCurrentTime(float time) { m_currentTime = time; }
    bool isDisabled() const { return m_disabled; }

    // Whether the loader created this model from a data-file entry, as opposed to a model
    // made at run time with a counter id.
    bool isFromData() const { return m_fromData; }
    void setFromData(bool fromData) { m_fromData = fromData; }

protected:
    // Stores the id without telling the registry; the controller uses it to move a model.
    friend class QXModelController;
    friend class QXModelLoader;
    void setIdDirect(unsigned int id) { m_id = id; }

private:
    QXPAttributeString* m_nameAttribute = nullptr;
    std::string m_className;
    cocos2d::CCArray* m_attributes;
    unsigned int m_id;
    float m_currentTime = 0.0f;
    bool m_disabled = false;
    bool m_fromData = false;
};
