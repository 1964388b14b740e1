// Placeholder until the SDL2 window backend exists: no window can be made.
#include "platform/CCViewBackend.h"

NS_CC_BEGIN

CCViewBackend* ccCreatePlatformViewBackend()
{
    return nullptr;
}

NS_CC_END
