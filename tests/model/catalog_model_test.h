#pragma once
// Fixture of the asset, unit, placed-asset and component model tests.
#include "model_test_util.h"

namespace qxtest {

class CatalogModelTest : public ModelTest {
protected:
    // A new model of the class, registered as the loader would register it.
    template <class T>
    T* made(const char* className)
    {
        return static_cast<T*>(controller()->createModel(className));
    }
};

} // namespace qxtest
