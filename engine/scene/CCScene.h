#pragma once
#include "scene/CCNode.h"

NS_CC_BEGIN

// The root of what the director draws; sized to the win size, anchor ignored for position.
class CCScene : public CCNode {
public:
    static CCScene* create();
    bool init() override;
};

NS_CC_END
