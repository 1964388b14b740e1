#include "model/QXPAttributeAnimation.h"
