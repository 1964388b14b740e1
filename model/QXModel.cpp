/*
 * Implements the base data model as an ordered, reference-counted array of typed attributes, plus
 * the table-driven function that declares them. Reading an entry first collects its values by
 * attribute index through the class's name table, then hands them to the attributes; writing walks
 * the same array into a dictionary. Connections are read and written by separate calls. The model
 * controller supplies ids and is told when an id changes, a clone is added or a model is removed.
 */
#include "model/QXModel.h"

#include <algorithm>
#include "model/attributes/QXAttributeTable.h"
#include "model/QXDataAccess.h"
#include "model/QXModelController.h"
#include "model/QXAttributeNameTable.h"
#include "model/attributes/QXPAttributeGroup.h"
#include "model/attributes/QXPAttributeString.h"

USING_NS_CC;

QXModel::QXModel(const std::string& className, const std::string& name)
    : m_className(className), m_attributes(new CCArray())
{
    m_id = QXModelController::sharedInstance()->nextModelId();
    // The whole array at once for a class read before, rather than growing it level by level.
    m_attributes->initWithCapacity(static_cast<unsigned int>(QXAttributeNameTable::attributeCountOf(className)));
    // Declared before anything a subclass adds, so it starts at index 0. The array owns the
    // attribute; this member is a plain pointer to it.
    m_nameAttribute = static_cast<QXPAttributeString*>(addAttribute("Name", kQXAttrString, 0, nullptr, 0));
    m_nameAttribute->setValue(name);
}

QXModel::~QXModel()
{
    m_attributes->release();
}

void QXModel::update(float dt)
{
    for (CCObject* attribute : m_attributes->data()) {
        attribute->update(dt);
    }
}

// Creates the attribute, appends it to the flat array and, if a group is given, also makes it a
// child of that group. Grouped attributes therefore still have an index of their own in the model.
QXPAttribute* QXModel::addAttribute(const std::string& name, int type, int parameter, QXPAttributeGroup* group,
                                    int linkSide)
{
    QXPAttribute* attribute = QXPAttribute::createAttribute(this, type, parameter);
    if (!attribute) {
        return nullptr;
    }
    attribute->setName(name);
    attribute->setLinkSide(linkSide);
    m_attributes->addObject(attribute);
    // The array has retained the attribute, so the creation reference is given up here.
    attribute->release();
    if (group) {
        group->addChild(attribute);
    }
    return attribute;
}

QXPAttribute* QXModel::attributeAt(int index) const
{
    if (index < 0 || index >= attributeCount()) {
        return nullptr;
    }
    return static_cast<QXPAttribute*>(m_attributes->data()[static_cast<size_t>(index)]);
}

// With repeated names the one with the lowest index wins, which may be a group heading.
QXPAttribute* QXModel::attributeNamed(const std::string& name) const
{
    for (CCObject* object : m_attributes->data()) {
        QXPAttribute* attribute = static_cast<QXPAttribute*>(object);
        if (attribute->nameRef() == name) {
            return attribute;
        }
    }
    return nullptr;
}

unsigned int QXModel::indexOfAttribute(QXPAttribute* attribute) const
{
    return m_attributes->indexOfObject(attribute);
}

void QXModel::moveAttribute(QXPAttribute* attribute, int index)
{
    if (!attribute || !m_attributes->containsObject(attribute)) {
        return;
    }
    // The array may hold the only reference: keep the attribute alive across the move.
    attribute->retain();
    m_attributes->removeObject(attribute);
    int count = attributeCount();
    // The clamp uses the count after removal: with 5 attributes, index 9 becomes 4 and appends,
    // and index -1 becomes 0.
    int at = std::max(0, std::min(index, count));
    m_attributes->insertObject(attribute, static_cast<unsigned int>(at));
    attribute->release();
}

std::string QXModel::name() const
{
    return m_nameAttribute->value();
}

void QXModel::initWithEntry(const CCPlistValue& entry)
{
    if (!entry.isDict()) {
        return;
    }
    unsigned int id = entry.valueForKey("id").uintValue();
    if (id != m_id) {
        unsigned int oldId = m_id;
        // The new id is stored before the controller is told, which is why the old one is passed
        // along.
        m_id = id;
        QXModelController::sharedInstance()->changeModelId(this, oldId);
    }
    // The entry's keys once, each to the attributes of its name; then the attributes read,
    // last to first. A repeated key counts with its last value.
    const QXAttributeNameTable& names = QXAttributeNameTable::of(this);
    const int count = attributeCount();
    // Up to 64 attributes use this stack buffer; a model with 65 or more takes the heap vector.
    // Either way, slot i belongs to attribute i.
    CCPlistValue local[64];
    std::vector<CCPlistValue> more;
    CCPlistValue* values = local;
    if (count > 64) {
        more.resize(static_cast<size_t>(count));
        values = more.data();
    }
    bool any = false;
    for (CCPlistCursor c(entry); c.next();) {
        // Every attribute sharing the key's name gets the same value, so a heading and the
        // attribute after it both receive it.
        for (int i = names.first(c.key(), c.keyLength()); i >= 0; i = names.nextOf(i)) {
            // An attribute's value must be a dictionary; anything else counts as absent.
            values[i] = c.value().isDict() ? c.value() : CCPlistValue();
            any = true;
        }
    }
    if (!any) {
        return;
    }
    // The count was taken before any attribute read its value, so attributeAt is checked for null
    // in case the list has become shorter.
    for (int i = count - 1; i >= 0; --i) {
        // Attributes without a usable value are skipped and keep what they hold.
        if (!values[i]) {
            continue;
        }
        if (QXPAttribute* attribute = attributeAt(i)) {
            attribute->initWithValue(values[i]);
        }
    }
}

CCDictionary* QXModel::getDictionary()
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::createWithFormat("%u", m_id), "id");
    dict->setObject(CCString::create(m_className), "className");
    for (CCObject* object : m_attributes->data()) {
        QXPAttribute* attribute = static_cast<QXPAttribute*>(object);
        CCDictionary* value = attribute->getDictionary();
        // Attributes with nothing to store leave no key. Where two of the same name both have
        // content, the later one replaces the earlier.
        if (value && value->count() > 0) {
            dict->setObject(value, attribute->nameRef());
        }
    }
    return dict;
}

CCDictionary* QXModel::getConnectionsDictionary()
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::createWithFormat("%u", m_id), "id");
    for (CCObject* object : m_attributes->data()) {
        QXPAttribute* attribute = static_cast<QXPAttribute*>(object);
        CCDictionary* value = attribute->getConnectionsDictionary();
        if (value && value->count() > 0) {
            dict->setObject(value, attribute->nameRef());
        }
    }
    return dict;
}

void QXModel::initConnectionsWithDictionary(CCDictionary* entry)
{
    if (!entry) {
        return;
    }
    // Goes last to first like initWithEntry, but looks each name up in the entry, so attributes of
    // the same name read the same dictionary.
    for (int i = attributeCount() - 1; i >= 0; --i) {
        QXPAttribute* attribute = attributeAt(i);
        if (CCDictionary* value = qxDictionaryForKey(entry, attribute->nameRef())) {
            attribute->initConnectionsWithDictionary(value);
        }
    }
}

void QXModel::remove()
{
    // Leaves the registry first, so the model is already unregistered while its attributes unlink.
    QXModelController::sharedInstance()->removeModel(this);
    // Unlinking can change the array (an animation attribute removes its model): walk a copy.
    std::vector<CCObject*> attributes = m_attributes->data();
    for (CCObject* object : attributes) {
        static_cast<QXPAttribute*>(object)->unlink();
    }
}

// The copy gets its own id from the constructor, and copyFrom touches attributes only, so the id
// stays distinct from this model's. It is registered before the values are copied.
QXModel* QXModel::clone()
{
    QXModelController* controller = QXModelController::sharedInstance();
    QXModel* copy = controller->constructModel(m_className);
    if (!copy) {
        // Without a registry creator for the class, a plain model stands in. It has only the Name
        // attribute, so only index 0 can be copied.
        copy = new QXModel(m_className, "");
    }
    controller->addModel(copy, -1);
    copy->copyFrom(this);
    return copy;
}

// Pairs attributes by index and kind, not by name. If index 3 is a string here and a group there,
// this model's attribute 3 keeps its value and the loop goes on.
void QXModel::copyFrom(QXModel* other)
{
    if (!other || other == this) {
        return;
    }
    for (int i = 0; i < attributeCount(); ++i) {
        QXPAttribute* mine = attributeAt(i);
        QXPAttribute* theirs = other->attributeAt(i);
        // Per-node attribute lists and copies across classes can differ in length and kind.
        if (theirs && theirs->typeCode() == mine->typeCode()) {
            mine->copyFrom(theirs);
        }
    }
}

// Adds one attribute per row, in row order, and stores each pointer in out, which must have room
// for count entries. Problems in a row are logged and do not stop the rows after it. A group has
// to be declared before the rows that name it.
void qxDeclareAttributes(QXModel* model, const QXAttributeDecl* rows, size_t count, QXPAttribute** out)
{
    for (size_t row = 0; row < count; ++row) {
        const QXAttributeDecl& decl = rows[row];
        // A table out of step with its slot enum would hand getters the wrong attribute.
        if (decl.slot != static_cast<int>(row)) {
            // Only logged: the attribute still goes to out[row], not to the slot the row names.
            debugLog("[QXModel] %s: attribute table row %u (\"%s\") has slot %d", model->classNameRef().c_str(),
                     static_cast<unsigned int>(row), decl.name, decl.slot);
        }
        QXPAttributeGroup* group = nullptr;
        if (decl.group) {
            // The latest group of that name declared so far, inherited ones included.
            for (int i = model->attributeCount() - 1; i >= 0 && !group; --i) {
                QXPAttribute* candidate = model->attributeAt(i);
                if (candidate->typeCode() == kQXAttrGroup && candidate->nameRef() == decl.group) {
                    group = static_cast<QXPAttributeGroup*>(candidate);
                }
            }
            if (!group) {
                // The attribute is still declared, just outside any group.
                debugLog("[QXModel] %s: attribute table row \"%s\" names no group \"%s\" declared before it",
                         model->classNameRef().c_str(), decl.name, decl.group);
            }
        }
        QXPAttribute* attribute = model->addAttribute(decl.name, decl.type, decl.random, group, decl.linkSide);
        // Stored before the null check, so a row whose type makes no attribute leaves null in its
        // slot instead of an old value.
        out[row] = attribute;
        if (!attribute) {
            debugLog("[QXModel] %s: attribute table row \"%s\" has type code %d, which makes no attribute",
                     model->classNameRef().c_str(), decl.name, decl.type);
            continue;
        }
        attribute->setDeclaredDefault(decl.def);
        // The two flags are independent bits, so a row can be hidden, not saveable, both or
        // neither.
        if (decl.flags & kQXAttrHidden) {
            attribute->hide();
        }
        if (decl.flags & kQXAttrNotSaveable) {
            attribute->setSaveable(false);
        }
    }
}

// Passes the call to each attribute; the attributes themselves stay in the array until the model
// is destroyed.
void QXModel::dropModelLinks()
{
    for (CCObject* object : m_attributes->data())
        static_cast<QXPAttribute*>(object)->dropModelLinks();
}
