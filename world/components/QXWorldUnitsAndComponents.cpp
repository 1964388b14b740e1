/*
 * Fills the component factory from a table that pairs model class names with creator functions,
 * then lets the units register themselves.
 */
#include "world/components/QXWorldUnitsAndComponents.h"

#include "world/components/QXComponentHealth.h"
#include "world/components/QXComponentIsoJump.h"
#include "world/components/QXComponentMotor.h"
#include "world/components/QXComponentMove.h"
#include "world/components/QXComponentRotationMapper.h"
#include "world/components/QXComponentSlide.h"

namespace {

// Gives each component class a plain function of one signature, so its address fits the table's
// `create` column.
template <class T>
QXComponent* make()
{
    return new T();
}

struct ComponentRow {
    const char* modelClass;
    QXComponent::Creator create;
};

// A new component type needs a row here, with its model's class name as the key.
const ComponentRow kComponents[] = {
    {"QXModelComponentMotor", &make<QXComponentMotor>},
    {"QXModelComponentIsoJump", &make<QXComponentIsoJump>},
    {"QXModelComponentSlide", &make<QXComponentSlide>},
    {"QXModelComponentMove", &make<QXComponentMove>},
    {"QXModelComponentRotationMapper", &make<QXComponentRotationMapper>},
    {"QXModelComponentHealth", &make<QXComponentHealth>},
};

}  // namespace

// Declared by hand, so name and parameters must match the definition or linking fails.
void qxRegisterWorldUnits();

void qxRegisterWorldUnitsAndComponents()
{
    for (const ComponentRow& row : kComponents) {
        QXComponent::registerCreator(row.modelClass, row.create);
    }
    qxRegisterWorldUnits();
}
