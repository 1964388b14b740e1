#pragma once
#include <functional>
#include <string>

#include "model/catalog/QXLockMap.h"

// The lock-listener list and the lock-state text of the player store, over the process-wide
// lock map (QXLockMap).

// Listeners told after the map was emptied or refilled, in registration order. The owner only
// identifies an entry for removal. A listener must not add or remove listeners while called.
void addLockListener(const void* owner, std::function<void()> action);
void removeLockListeners(const void* owner);
void notifyLockListeners();
// Empties the map, then tells every listener (the progress reset).
void resetLockStates();

// "<name>:<1 or 0>" per entry in insertion order, ";" between entries.
std::string lockStatesString();
// Empties the map, reads the text's entries in order (a non-zero flag is locked), then tells
// every listener once.
void loadLockStates(const std::string& text);
