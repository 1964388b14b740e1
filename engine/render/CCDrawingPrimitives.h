#pragma once
#include "base/ccTypes.h"

NS_CC_BEGIN

// Simple shapes in the current matrices with "ShaderPosition_uColor".
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
// Outline in the current draw colour.
void ccDrawRect(CCPoint origin, CCPoint destination);
// Filled in `color`; the current draw colour is left as it was.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
void ccDrawPoly(const CCPoint* vertices, unsigned int count, bool closePolygon);
void ccDrawSolidPoly(const CCPoint* vertices, unsigned int count, ccColor4F color);

NS_CC_END
