#pragma once

// Puts the logic trigger, gatekeeper, screen jump, teleport, mirror and path into the runtime
// object factory under their placed-asset model classes, and gives the scene's teleport queue the
// node of a teleport.
void qxRegisterWorldTriggers();
