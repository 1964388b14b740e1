#pragma once
// Attribute declarations as tables. A model class lists its attributes once, one row each, in
// declaration order; its constructor declares the rows through a QXAttributeSlots member,
// which keeps a pointer to every declared attribute so typed getters reach it directly.
// See model/README.md for the pattern.
#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include "model/attributes/QXPAttribute.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeColor.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributePoint.h"
#include "model/attributes/QXPAttributeString.h"

class QXModel;

// The default of one row; each kind takes the part that concerns it (setDeclaredDefault).
struct QXAttributeDefault {
    enum Kind : unsigned char { kNone, kNumber, kPoint, kText, kFlag, kKey, kColor };
    Kind kind = kNone;
    float a = 0.0f; // number, point x, colour r
    float b = 0.0f; // number's default variation, point y, colour g
    float c = 0.0f; // colour b
    float d = 0.0f; // colour a
    int i = 0;      // key code, flag
    const char* text = nullptr;
};

// Row defaults, by kind.
namespace qxdef {
constexpr QXAttributeDefault none() { return QXAttributeDefault{}; }
// Float: default value and, when not 0, default variation.
constexpr QXAttributeDefault number(float value, float variation = 0.0f)
{
    return QXAttributeDefault{QXAttributeDefault::kNumber, value, variation, 0.0f, 0.0f, 0, nullptr};
}
constexpr QXAttributeDefault point(float x, float y)
{
    return QXAttributeDefault{QXAttributeDefault::kPoint, x, y, 0.0f, 0.0f, 0, nullptr};
}
// String: the default text. Enum: the first item's key, which becomes the selection.
constexpr QXAttributeDefault text(const char* value)
{
    return QXAttributeDefault{QXAttributeDefault::kText, 0.0f, 0.0f, 0.0f, 0.0f, 0, value};
}
// Boolean: the default value. Reference kinds read it as their own flag (a sprite
// attribute's sprite flag, an animation attribute's looped flag).
constexpr QXAttributeDefault flag(bool value)
{
    return QXAttributeDefault{QXAttributeDefault::kFlag, 0.0f, 0.0f, 0.0f, 0.0f, value ? 1 : 0, nullptr};
}
// Key: a key code in the Qt::Key numbering.
constexpr QXAttributeDefault key(int code)
{
    return QXAttributeDefault{QXAttributeDefault::kKey, 0.0f, 0.0f, 0.0f, 0.0f, code, nullptr};
}
constexpr QXAttributeDefault color(float r, float g, float b, float a)
{
    return QXAttributeDefault{QXAttributeDefault::kColor, r, g, b, a, 0, nullptr};
}
}

// Row flags.
enum : unsigned int {
    kQXAttrHidden = 1u << 0,      // declared hidden (hide())
    kQXAttrNotSaveable = 1u << 1, // writes no "visible" and no connections dictionary
};

// One attribute declaration.
struct QXAttributeDecl {
    int slot;          // the class's own slot enum value; must equal the row's index (logged if not)
    const char* name;  // the data key, misspellings included
    int type;          // type code (QXAttributeType)
    int random;        // variation flag: the attribute's parameter
    const char* group; // name of a group attribute declared earlier in this model, or nullptr
    int linkSide;      // action attributes: 1 input side, 0 output side
    QXAttributeDefault def;
    unsigned int flags;

    constexpr QXAttributeDecl(int slot_, const char* name_, int type_, int random_, const char* group_,
                              int linkSide_, QXAttributeDefault def_ = QXAttributeDefault{},
                              unsigned int flags_ = 0)
        : slot(slot_), name(name_), type(type_), random(random_), group(group_), linkSide(linkSide_),
          def(def_), flags(flags_)
    {
    }
};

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
