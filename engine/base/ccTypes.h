#pragma once
#include "base/CCGeometry.h"

// GL scalar types, declared exactly as the GL headers do so both can be seen together.
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef void GLvoid;

NS_CC_BEGIN

struct ccColor3B {
    GLubyte r = 0, g = 0, b = 0;
    bool operator==(const ccColor3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const ccColor3B& o) const { return !(*this == o); }
};
inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { ccColor3B c; c.r = r; c.g = g; c.b = b; return c; }

struct ccColor4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { ccColor4B c; c.r = r; c.g = g; c.b = b; c.a = a; return c; }

struct ccColor4F {
    GLfloat r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ccColor4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { ccColor4F c; c.r = r; c.g = g; c.b = b; c.a = a; return c; }
inline ccColor4F ccc4FFromccc3B(ccColor3B c) { return ccc4f(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f); }
inline ccColor4F ccc4FFromccc4B(ccColor4B c) { return ccc4f(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

// Component-wise product, as a parent's displayed colour tints a child's.
inline ccColor3B ccMultiplyColor(const ccColor3B& a, const ccColor3B& b)
{
    return ccc3(static_cast<GLubyte>(a.r * b.r / 255), static_cast<GLubyte>(a.g * b.g / 255),
                static_cast<GLubyte>(a.b * b.b / 255));
}

// The vertex colour of a tinted, faded draw; premultiplied textures scale rgb by the opacity.
inline ccColor4B ccVertexColor(const ccColor3B& color, GLubyte opacity, bool premultiply)
{
    if (!premultiply) {
        return ccc4(color.r, color.g, color.b, opacity);
    }
    return ccc4(static_cast<GLubyte>(color.r * opacity / 255), static_cast<GLubyte>(color.g * opacity / 255),
                static_cast<GLubyte>(color.b * opacity / 255), opacity);
}

extern const ccColor3B ccWHITE;
extern const ccColor3B ccBLACK;

struct ccVertex2F { GLfloat x = 0, y = 0; };
struct ccVertex3F { GLfloat x = 0, y = 0, z = 0; };
struct ccTex2F { GLfloat u = 0, v = 0; };

// One vertex of a textured, coloured quad, interleaved as the sprite program reads it.
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
// Corners in the order top-left, bottom-left, top-right, bottom-right (one triangle strip).
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl, bl, tr, br;
};

// GL blend factors, by value.
struct ccBlendFunc {
    GLenum src;
    GLenum dst;
    bool operator==(const ccBlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const ccBlendFunc& o) const { return !(*this == o); }
};

constexpr GLenum CC_GL_ZERO = 0;
constexpr GLenum CC_GL_ONE = 1;
constexpr GLenum CC_GL_SRC_ALPHA = 0x0302;
constexpr GLenum CC_GL_ONE_MINUS_SRC_ALPHA = 0x0303;
// Premultiplied colours, the state every raw-GL draw expects between node draws.
constexpr ccBlendFunc kCCBlendFuncPremultiplied = {CC_GL_ONE, CC_GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kCCBlendFuncStraight = {CC_GL_SRC_ALPHA, CC_GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kCCBlendFuncAdditive = {CC_GL_SRC_ALPHA, CC_GL_ONE};
#define CC_BLEND_SRC cocos2d::CC_GL_ONE
#define CC_BLEND_DST cocos2d::CC_GL_ONE_MINUS_SRC_ALPHA

enum CCTextAlignment {
    kCCTextAlignmentLeft = 0,
    kCCTextAlignmentCenter = 1,
    kCCTextAlignmentRight = 2,
};

enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
};

enum tCCPositionType {
    kCCPositionTypeFree = 0,
    kCCPositionTypeRelative = 1,
    kCCPositionTypeGrouped = 2,
};

enum ResolutionPolicy {
    kResolutionExactFit = 0,
    kResolutionNoBorder = 1,
    kResolutionShowAll = 2,
    kResolutionFixedHeight = 3,
    kResolutionFixedWidth = 4,
    kResolutionUnKnown,
};

enum {
    kCCNodeTagInvalid = -1,
    kCCActionTagInvalid = -1,
    kCCParticleDurationInfinity = -1,
    kCCLabelAutomaticWidth = -1,
    kCCMenuHandlerPriority = -128,
};

enum ccTouchesMode {
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
};

NS_CC_END
