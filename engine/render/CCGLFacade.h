#pragma once
// The raw GL calls game code makes (lights, trails, flags, the physics debug draw), routed to
// the current renderer. They live in the engine namespace; a file that includes real GL
// headers (a GL backend) must not include this one.
#include "render/CCRenderer.h"

NS_CC_BEGIN

GLint glGetUniformLocation(GLuint program, const char* name);
void glUseProgram(GLuint program);
void glUniform1i(GLint location, GLint value);
void glUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                           GLsizei stride, const GLvoid* pointer);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
void glBlendFunc(GLenum src, GLenum dst);
void glBindTexture(GLenum target, GLuint texture);
void glLineWidth(GLfloat width);

NS_CC_END
