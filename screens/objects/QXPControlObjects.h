#pragma once

// Registers the text, image, loading bar, touch controls, tilt control, event observer and
// character selector with the UI object factory by model class name, and the image node as the
// runtime's image creator. The application calls it once at start; calling it again replaces
// the same rows.
void registerControlObjects();
