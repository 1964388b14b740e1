/*
 * Holds the switch states in one map shared by the whole process, keyed by model id, so two model
 * objects with the same id share a state.
 */
#include "screens/QXPSwitchStates.h"

#include <unordered_map>
#include "model/QXModel.h"

namespace {

std::unordered_map<unsigned int, bool>& states()
{
    static std::unordered_map<unsigned int, bool> map;
    return map;
}

}  // namespace

namespace QXPSwitchStates {

bool has(const QXModel* model)
{
    return model && states().count(model->id()) != 0;
}

bool isOn(const QXModel* model)
{
    if (!model)
        return false;
    auto found = states().find(model->id());
    // Uses find because operator[] would insert an entry, and has would then report a model that
    // was never set.
    return found != states().end() && found->second;
}

void set(const QXModel* model, bool on)
{
    if (model)
        states()[model->id()] = on;
}

void clear()
{
    states().clear();
}

void toggleAll()
{
    for (auto& entry : states())
        entry.second = !entry.second;
}

std::size_t size()
{
    return states().size();
}

}  // namespace QXPSwitchStates
