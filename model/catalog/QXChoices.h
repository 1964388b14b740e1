#pragma once
// Choice lists of enum attributes. An enum keeps only its selected key, so offering choices
// matters to an editor alone; what the player relies on is that a refresh hands back the key
// the model held.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "model/attributes/QXPAttributeEnum.h"

class QXModel;

// Remembers the key, empties it, lets `offer` add the choices, then gives the key back.
void qxRefreshChoices(QXPAttributeEnum* attribute, const std::function<void()>& offer);
// Offers each key as its own label.
void qxOfferKeys(QXPAttributeEnum* attribute, std::initializer_list<const char*> keys);
// Offers one choice per registered model of the class, in class order: label its name, key
// its id as "%d".
void qxOfferModelIds(QXPAttributeEnum* attribute, const std::string& className);
// The enum's key read as a decimal integer (0 for empty or non-numeric text).
int qxEnumInt(const QXPAttributeEnum* attribute);
// True while the controller's refresh switch is on.
bool qxRefreshEnabled();
// The registry's list of exactly that class; valid until the registry changes.
const std::vector<QXModel*>& qxModelsOfClassRef(const std::string& className);
// The registered models of exactly that class that are T, in class order.
template <class T>
std::vector<T*> qxModelsOf(const std::string& className)
{
    std::vector<T*> typed;
    for (QXModel* model : qxModelsOfClassRef(className)) {
        if (T* t = dynamic_cast<T*>(model))
            typed.push_back(t);
    }
    return typed;
}
// Runs the refresh on every such model; nothing while the refresh switch is off.
template <class T>
void qxRefreshEach(const std::string& className, void (T::*refresh)())
{
    if (!qxRefreshEnabled())
        return;
    for (T* model : qxModelsOf<T>(className))
        (model->*refresh)();
}
