#include "model/QXPAttributeSound.h"
