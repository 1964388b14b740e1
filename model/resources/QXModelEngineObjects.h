#pragma once
#include "base/CCGeometry.h"

// The director's visible size and origin, in design points.
void qxVisibleArea(cocos2d::CCSize* size, cocos2d::CCPoint* origin);
