#include "model/QXPAttributePath.h"
