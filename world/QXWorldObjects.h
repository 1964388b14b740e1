#pragma once
// Registers the world with the layers below it: the runtime object kinds of the placed-asset
// classes with the runtime object factory, the gameplay scene's builder and the snapshot reset
// with the navigator, and the gameplay world source. The application calls it once at start
// (again is harmless).
void qxRegisterWorldObjects();
