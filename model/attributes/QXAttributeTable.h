#pragma once
// Attribute declarations as tables. A model class lists its attributes once, one row each, in
// declaration order; its constructor declares the rows through a QXAttributeSlots member,
// which keeps a pointer to every declared attribute so typed getters reach it directly.
// See model/README.md for the pattern.
#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include "model/attributes/QXAttributeRow.h"
#include "model/attributes/QXPAttribute.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeString.h"

class QXModel;

// Declares the rows on the model in order and stores each new attribute in out[row].
void qxDeclareAttributes(QXModel* model, const QXAttributeDecl* rows, size_t count, QXPAttribute** out);

// The attributes one class level declared, by its slot enum. The model's attribute array owns
// them; the pointers stay valid for the model's lifetime (moving or renaming keeps them).
template <size_t N>
class QXAttributeSlots {
public:
    template <size_t M>
    void declare(QXModel* model, const QXAttributeDecl (&rows)[M])
    {
        static_assert(M == N, "the table needs one row per slot");
        qxDeclareAttributes(model, rows, M, m_attributes.data());
    }

    QXPAttribute* operator[](size_t slot) const { return m_attributes[slot]; }

    template <class T>
    T* as(size_t slot) const
    {
        assert(m_attributes[slot] && m_attributes[slot]->typeCode() == T::kTypeCode && "slot of another kind");
        return static_cast<T*>(m_attributes[slot]);
    }

    QXPAttributeFloat* floatAttr(size_t slot) const { return as<QXPAttributeFloat>(slot); }
    QXPAttributePoint* pointAttr(size_t slot) const { return as<QXPAttributePoint>(slot); }
    QXPAttributeBoolean* boolAttr(size_t slot) const { return as<QXPAttributeBoolean>(slot); }
    QXPAttributeString* stringAttr(size_t slot) const { return as<QXPAttributeString>(slot); }
    QXPAttributeEnum* enumAttr(size_t slot) const { return as<QXPAttributeEnum>(slot); }
    QXPAttributeKey* keyAttr(size_t slot) const { return as<QXPAttributeKey>(slot); }
    QXPAttributeColor* colorAttr(size_t slot) const { return as<QXPAttributeColor>(slot); }

    float floatValue(size_t slot) const { return floatAttr(slot)->value(); }
    const cocos2d::CCPoint& pointValue(size_t slot) const { return pointAttr(slot)->value(); }
    bool boolValue(size_t slot) const { return boolAttr(slot)->value(); }
    const std::string& stringValue(size_t slot) const { return stringAttr(slot)->valueRef(); }
    const std::string& enumValue(size_t slot) const { return enumAttr(slot)->value(); }
    int keyValue(size_t slot) const { return keyAttr(slot)->value(); }

private:
    std::array<QXPAttribute*, N> m_attributes{};
};
