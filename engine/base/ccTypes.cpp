/*
 * Defines the shared colour constants that the header declares extern.
 */
#include "base/ccTypes.h"

NS_CC_BEGIN

const ccColor3B ccWHITE = ccc3(255, 255, 255);
const ccColor3B ccBLACK = ccc3(0, 0, 0);

NS_CC_END
