#pragma once
#include <string>
#include "base/CCObject.h"
#include "render/CCRenderer.h"

NS_CC_BEGIN

// A built-in program of the current renderer, named by its key.
class CCGLProgram : public CCObject {
public:
    explicit CCGLProgram(const std::string& key) : m_key(key) {}

    const std::string& key() const { return m_key; }
    // The device program object (0 when the renderer has none).
    GLuint getProgram() const;
    void use();
    // CC_MVPMatrix = projection x modelview from the matrix stacks.
    void setUniformsForBuiltins();
    GLint getUniformLocationForName(const char* name) const;
    void setUniformLocationWith1i(GLint location, GLint value);
    // Every call reaches the device; there is no value cache to skip equal values.
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, unsigned int count);

private:
    std::string m_key;
};

NS_CC_END
