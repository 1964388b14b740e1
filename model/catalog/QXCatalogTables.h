#pragma once
// Helpers shared by the catalog's declaration tables: the enum key lists that sit beside an
// attribute table, and typed reads of reference attributes.
#include <initializer_list>
#include <string>
#include <vector>
#include <type_traits>
#include "model/attributes/QXAttributeTable.h"
#include "model/flow/QXModelCompound.h"
#include "model/QXModelController.h"

class QXModel;
class QXModelAnimation;
class QXModelPolygon;
class QXModelSound;
class QXModelSpriteContainer;

// The keys an enum attribute offers, in declaration order. Offering them selects the first key
// only while nothing is selected, so a row whose default names another key keeps it.
struct QXEnumItems {
    int slot;
    std::initializer_list<const char*> keys;
};

template <size_t N, size_t M>
void qxDeclareEnumItems(const QXAttributeSlots<N>& slots, const QXEnumItems (&items)[M])
{
    for (const QXEnumItems& row : items) {
        for (const char* key : row.keys) {
            slots.enumAttr(row.slot)->addItem(key, key);
        }
    }
}

// What a reference attribute holds, when it is of the class the reader needs; a model of any
// other class reads as none. The attribute must be of the matching kind.
QXModelAnimation* qxAnimationIn(QXPAttribute* animationAttribute);
QXModelSpriteContainer* qxAnimationSourceIn(QXPAttribute* animationAttribute);
QXModelSound* qxSoundIn(QXPAttribute* soundAttribute);
QXModelSpriteContainer* qxSpriteIn(QXPAttribute* spriteAttribute);
QXModelPolygon* qxShapeIn(QXPAttribute* shapeAttribute);

// How an "Affected asset" key chooses assets: "-1" (where the key allows it) all of them, a
// whole decimal number the asset of that id, anything else ("None", empty text, other text)
// none. An asset read without "id" has id 0, which "None" must not match.
class QXAffectedAsset {
public:
    static QXAffectedAsset parse(const std::string& key, bool allowAll);
    bool matchesAll() const { return m_all; }
    bool matchesNone() const { return !m_all && !m_one; }
    bool matches(unsigned int assetId) const { return m_all || (m_one && assetId == m_id); }

private:
    bool m_all = false;
    bool m_one = false;
    unsigned int m_id = 0;
};

// The clone of the catalog classes: a new model of the class T (its default constructor gives
// the name the registry creator gives), registered at the end of its class list, with the
// source's components cloned first when `withComponents`, then the source's values.
template <class T>
T* qxCloneRegistered(T* source, bool withComponents)
{
    T* copy = new T();
    QXModelController::sharedInstance()->addModel(copy, -1);
    if constexpr (std::is_base_of<QXModelCompound, T>::value) {
        if (withComponents) {
            copy->copyComponentsFrom(source);
        }
    }
    copy->copyFrom(source);
    return copy;
}

// The decimal ids of every registered obstacle asset, in the controller's order.
std::vector<std::string> qxObstacleIdKeys();
