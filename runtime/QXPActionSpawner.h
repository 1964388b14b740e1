#pragma once

// A spawner unit bound to a game action: it spawns while the action is held. The unit
// registers itself with the input controller and removes itself before it goes.
class QXPActionSpawner {
public:
    virtual ~QXPActionSpawner() = default;
    virtual void setSpawning(bool spawning) = 0;
};
