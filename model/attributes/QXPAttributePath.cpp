#include "model/attributes/QXPAttributePath.h"
