/*
 * Gives the effects their two shared drawing steps: getting a container's texture, and issuing one
 * draw with a texture and a single colour. The draw sets up its program, texture and attributes on
 * each call, so callers need not prepare any of these.
 */
#include "world/fx/QXFxDraw.h"

#include "model/resources/QXModelSpriteContainer.h"
#include "render/CCGLProgram.h"
#include "render/CCRenderer.h"
#include "render/CCTexture2D.h"
#include "render/ccGLStateCache.h"

using namespace cocos2d;

static_assert(sizeof(CCPoint) == 2 * sizeof(float), "points are handed to the renderer as float pairs");

CCTexture2D* qxEffectTexture(QXModelSpriteContainer* container)
{
    if (!container) {
        return nullptr;
    }
    // Set before the texture is requested, so that the request already sees the flag.
    if (!container->textureFlag()) {
        container->setTextureFlag(true);
    }
    return container->texture();
}

// Both arrays need `count` entries, and `colorLocation` must come from this same `program`. A null
// texture binds name 0, which is GL's way of having none bound.
void qxDrawTextured(CCGLProgram* program, int colorLocation, unsigned int mode, const CCPoint* vertices,
                    const CCPoint* texCoords, int count, const CCTexture2D* texture, float r, float g, float b,
                    float a)
{
    if (!program || count <= 0) {
        return;
    }
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(texture ? texture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    program->setUniformLocationWith4f(colorLocation, r, g, b, a);
    ccRenderer()->drawArrays(mode, 0, count);
    CC_INCREMENT_GL_DRAWS(1);
}
