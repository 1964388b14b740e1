// Placeholder until the GL backend exists: no device renderer, the null one stays in use.
#include "render/CCRenderer.h"

NS_CC_BEGIN

CCRenderer* ccCreatePlatformRenderer()
{
    return nullptr;
}

NS_CC_END
