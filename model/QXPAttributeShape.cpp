#include "model/QXPAttributeShape.h"
