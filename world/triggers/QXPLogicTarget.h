#pragma once
#include <string>
#include "cocos2d.h"

// What a logic trigger changes on a unit besides its body and node: the pending position and
// rotation operations the unit applies on its next update, and a linear mover's move vector.
// The unit kind implements it.
class QXPLogicTarget {
public:
    virtual ~QXPLogicTarget() = default;
    // `operation` is "kAdd", "kMultiply" or "kReplace"; the rotation is in degrees.
    virtual void setPendingX(float amount, const std::string& operation) = 0;
    virtual void setPendingY(float amount, const std::string& operation) = 0;
    virtual void setPendingRotation(float amount, const std::string& operation) = 0;
    // Design pixels per 1/32 s.
    virtual void setLinearMoveVector(const cocos2d::CCPoint& moveVector) = 0;
};
