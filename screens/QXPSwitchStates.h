#pragma once
#include <cstddef>

class QXModel;

// The process-wide on states of switch buttons, by the switch model's id. A switch button built
// for a model in the map takes the stored state. The navigator clears it whenever it builds a
// new node, and so does the restart from a checkpoint.
namespace QXPSwitchStates {
bool has(const QXModel* model);
// False for a model not in the map.
bool isOn(const QXModel* model);
void set(const QXModel* model, bool on);
void clear();
// Every stored state becomes its negation (a move that forces the switch buttons over).
void toggleAll();
std::size_t size();
}  // namespace QXPSwitchStates
