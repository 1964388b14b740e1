#include "model/QXPAttributeSprite.h"
