#pragma once
#include <functional>
#include <string>

// The process-wide lock map: lock-button name -> locked, in insertion order. A reference from
// `lockedStateForName` stays valid until the map is emptied (a lock-state load or a progress
// reset); holders re-fetch theirs when the listeners are called.
bool& lockedStateForName(const std::string& name);
bool hasLockedState(const std::string& name);
size_t lockStateCount();

// Listeners told after the map was emptied or refilled, in registration order. The owner only
// identifies an entry for removal. A listener must not add or remove listeners while called.
void addLockListener(const void* owner, std::function<void()> action);
void removeLockListeners(const void* owner);
void notifyLockListeners();
// Empties the map, then tells every listener (the progress reset).
void resetLockStates();

// The lock-state text of the player store: "<name>:<1 or 0>" per entry, ";" between entries.
std::string lockStatesString();
// Empties the map, reads the text's entries in order (a non-zero flag is locked), then tells
// every listener once.
void loadLockStates(const std::string& text);
