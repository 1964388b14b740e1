#pragma once
#include "render/CCRenderer.h"

NS_CC_BEGIN

void ccGLUseProgram(GLuint program);
void ccGLBindTexture2D(GLuint texture);
void ccGLBlendFunc(GLenum src, GLenum dst);
void ccGLBlendResetToCache();
// Exactly the flagged attributes (kCCVertexAttribFlag_*) are enabled afterwards.
void ccGLEnableVertexAttribs(unsigned int flags);

// Draw calls issued, counted per frame by the director.
extern unsigned int g_uNumberOfDraws;
#define CC_INCREMENT_GL_DRAWS(__n__) (cocos2d::g_uNumberOfDraws += (__n__))

NS_CC_END
