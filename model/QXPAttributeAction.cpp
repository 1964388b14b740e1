#include "model/QXPAttributeAction.h"
