#pragma once
// One textured, uniformly coloured draw of the effect objects (lights, trails, flags) with
// "ShaderPositionTexture_uColor": positions and texture coordinates as float pairs.
#include "base/CCGeometry.h"

namespace cocos2d {
class CCGLProgram;
class CCTexture2D;
}

void qxDrawTextured(cocos2d::CCGLProgram* program, int colorLocation, unsigned int mode,
                    const cocos2d::CCPoint* vertices, const cocos2d::CCPoint* texCoords, int count,
                    const cocos2d::CCTexture2D* texture, float r, float g, float b, float a);
