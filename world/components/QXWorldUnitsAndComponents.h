#pragma once
// Registers the runtime components with the component factory (by component model class) and
// the unit kind with the runtime object factory. Called from the world's registration; again is
// harmless.
void qxRegisterWorldUnitsAndComponents();
