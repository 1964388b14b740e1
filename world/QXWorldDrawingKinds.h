#pragma once
// Puts the world's drawing kinds into the runtime object factory, by model class name:
// "QXModelObjectAssetLight", "QXModelObjectAssetTrail", "QXModelObjectAssetFlag" and
// "QXModelObjectAssetParticles". The application calls it once at start (again is harmless).
// Background layers are built by the gameplay scene itself, not through the factory.
void qxRegisterWorldDrawingKinds();
