#pragma once
#include "cocos2d.h"

class QXModelObject;

// Small drawing functions shared by the gameplay world and the screens.

// Object models in ascending "zDepth" (strict weak order).
bool compareZOrder(const QXModelObject* a, const QXModelObject* b);

// The foot of the perpendicular from (px, py) to the line through (x1, y1) and (x2, y2).
// x1 is nudged by 0.00001 so that a vertical line keeps a finite slope.
cocos2d::CCPoint closestPointOnLine(float x1, float y1, float x2, float y2, float px, float py);

// A sprite of `size` showing one colour (r, g, b, a, not premultiplied): a 1 x 1 RGBA8888
// texture stretched over the size. Autoreleased.
cocos2d::CCSprite* createColorSprite(const cocos2d::CCSize& size, GLubyte r, GLubyte g, GLubyte b,
                                     GLubyte a);

// Perlin's one-dimensional gradient noise, about [-1, 1]: 0 at every integer, continuous
// between. Tables are drawn from the C library's generator at the first call. Any finite x is
// accepted (negative and huge ones included); a non-finite x gives 0.
double noise1(double x);
