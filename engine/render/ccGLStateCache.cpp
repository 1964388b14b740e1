/*
 * Thin wrappers that pass state changes to the current renderer and keep no copy of the state;
 * only the draw counter is stored here.
 */
#include "render/ccGLStateCache.h"

NS_CC_BEGIN

unsigned int g_uNumberOfDraws = 0;

void ccGLUseProgram(GLuint program) { ccRenderer()->useProgram(program); }
void ccGLBindTexture2D(GLuint texture) { ccRenderer()->bindTexture2D(texture); }
void ccGLBlendFunc(GLenum src, GLenum dst) { ccRenderer()->blendFunc(src, dst); }
void ccGLBlendResetToCache() { ccRenderer()->blendFunc(CC_BLEND_SRC, CC_BLEND_DST); }
void ccGLEnableVertexAttribs(unsigned int flags) { ccRenderer()->enableVertexAttribs(flags); }

NS_CC_END
