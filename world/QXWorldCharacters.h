#pragma once
// Puts the character and the powerup into the runtime object factory, by placed-model class:
// "QXModelObjectAssetCharacter" and "QXModelObjectAssetPowerup" (through the asset object's
// kind registration, which applies the character selection and the appearance chance). Called
// from the world's registration (again is harmless).
void qxRegisterWorldCharacters();
