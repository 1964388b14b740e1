/*
 * Forwards each call to the renderer current at that moment. Only the key is stored, so the device
 * program is looked up anew each time and no handle outlives a change of renderer.
 */
#include "render/CCGLProgram.h"

#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

GLuint CCGLProgram::getProgram() const { return ccRenderer()->programForKey(m_key.c_str()); }
void CCGLProgram::use() { ccRenderer()->useProgram(getProgram()); }
GLint CCGLProgram::getUniformLocationForName(const char* name) const
{
    return ccRenderer()->getUniformLocation(getProgram(), name);
}
// Uniforms go to the program in use, so call use() first, and call this again after the matrix
// stacks change.
void CCGLProgram::setUniformsForBuiltins()
{
    kmMat4 mvp;
    kmGLGetMVPMatrix(&mvp);
    ccRenderer()->uniformMatrix4fv(getUniformLocationForName(kCCUniformMVPMatrix_s), mvp.mat);
}
void CCGLProgram::setUniformLocationWith1i(GLint location, GLint value) { ccRenderer()->uniform1i(location, value); }
void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    ccRenderer()->uniform4f(location, f1, f2, f3, f4);
}
void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, unsigned int count)
{
    // Matrix i starts 16 * i floats in: with location 5 and count 2, floats 0-15 go to 5 and
    // floats 16-31 to 6.
    for (unsigned int i = 0; i < count; ++i) {
        ccRenderer()->uniformMatrix4fv(location + static_cast<GLint>(i), matrix + 16 * i);
    }
}

NS_CC_END
