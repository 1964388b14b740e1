#include "model/QXPAttributeAsset.h"
