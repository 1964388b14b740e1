#pragma once
#include "render/kmMat4.h"

// The engine's two matrix stacks, kept on the CPU: every draw reads projection x modelview
// from here. Each operation multiplies current x M. Each stack holds 128 levels (nested visits
// of deep trees); pushes beyond that are refused, and their pops then leave the stack alone.
#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701

constexpr int kKmGLStackDepth = 128;

void kmGLMatrixMode(unsigned int mode);
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* m);
void kmGLMultMatrix(const kmMat4* m);
void kmGLTranslatef(float x, float y, float z);
// Degrees, counter-clockwise positive.
void kmGLRotatef(float degrees, float x, float y, float z);
void kmGLScalef(float x, float y, float z);
void kmGLGetMatrix(unsigned int mode, kmMat4* out);
// Projection x modelview.
void kmGLGetMVPMatrix(kmMat4* out);
// Both stacks back to one identity entry (tests and director resets).
void kmGLFreeAll();
