#pragma once
// The rows of attribute declaration tables: a row's default, its flags and the row itself. Plain
// data that includes no attribute kind, so that the kinds (which read a row's default) and the
// table (which names the kinds in its typed getters) need not include each other.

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
