#include "model/QXPAttributeParticlesEmitters.h"
