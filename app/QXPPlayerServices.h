#pragma once

// Connects the layers at start: the screens' services (ads, platform services, the shared input
// controller), the screens as the input controller sees them (the running screen for the
// keypad, the screen a key-bound button sits on), and the platform services and ad networks
// that the application delegate starts when loading ends. Call once, before the loop.
void qxConnectPlayerServices();
