#pragma once
// One textured, uniformly coloured draw of the effect objects (lights, trails, flags) with
// "ShaderPositionTexture_uColor": positions and texture coordinates as float pairs.
#include "base/CCGeometry.h"

class QXModelSpriteContainer;
namespace cocos2d {
class CCGLProgram;
class CCTexture2D;
}

// The texture of its own that an effect draws a container with (null without one). The
// effects' "Texture" attributes do not pass the texture flag to their container, so the
// container is marked here: an effect that draws it needs that texture.
cocos2d::CCTexture2D* qxEffectTexture(QXModelSpriteContainer* container);

void qxDrawTextured(cocos2d::CCGLProgram* program, int colorLocation, unsigned int mode,
                    const cocos2d::CCPoint* vertices, const cocos2d::CCPoint* texCoords, int count,
                    const cocos2d::CCTexture2D* texture, float r, float g, float b, float a);
