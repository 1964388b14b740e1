/*
 * Keeps two indexes over the same models, one by id and one by exact class name, and changes them
 * before running the hooks, so that a refresh sees the new state. Creators come from the class
 * table; a model built by one is handed to addModel, which files it, raises the id counter and
 * triggers the refreshes tied to its class. Removal reverses the filing but leaves the reference
 * with the caller, while clean empties the registry and releases the models. The refresh switch
 * holds back the class refreshes but not the registration of particle emitters.
 */
#include "model/QXModelController.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include "model/QXModelGeneralSettings.h"

USING_NS_CC;

namespace {
QXModelController* s_sharedController = nullptr;
bool s_refreshMirror = true;
const std::vector<QXModel*> kNoModels;
}

QXModelController* QXModelController::sharedInstance()
{
    if (!s_sharedController) {
        // The result of new can be dropped because the constructor stores itself in
        // s_sharedController.
        new QXModelController();
    }
    return s_sharedController;
}

void QXModelController::purgeSharedInstance()
{
    delete s_sharedController;
}

QXModelController::QXModelController()
{
    s_sharedController = this;
    registerClasses();
}

QXModelController::~QXModelController()
{
    // Runs while s_sharedController is still set: a model that asks for sharedInstance() as it is
    // torn down must find this controller, or a new one would be created.
    clean();
    if (s_sharedController == this) {
        s_sharedController = nullptr;
    }
}

void QXModelController::registerClass(const std::string& className, QXModelCreator creator)
{
    if (m_creators.find(className) == m_creators.end()) {
        m_classOrder.push_back(className);
    }
    m_creators[className] = creator;
}

void QXModelController::registerClasses()
{
    size_t count = 0;
    const QXModelClassRow* rows = qxModelClassTable(&count);
    for (size_t i = 0; i < count; ++i) {
        registerClass(rows[i].name, rows[i].create);
    }
}

void QXModelController::resetClassRegistry()
{
    m_creators.clear();
    m_classOrder.clear();
    registerClasses();
}

bool QXModelController::hasCreator(const std::string& className) const
{
    auto it = m_creators.find(className);
    return it != m_creators.end() && it->second;
}

QXModel* QXModelController::constructModel(const std::string& className) const
{
    auto it = m_creators.find(className);
    if (it == m_creators.end() || !it->second) {
        return nullptr;
    }
    return it->second();
}

QXModel* QXModelController::createModel(const std::string& className)
{
    QXModel* model = constructModel(className);
    if (model) {
        addModel(model, -1);
    }
    return model;
}

// Counts up past registered ids: with the counter at 4 and ids 5 and 6 in use it returns 7. Such a
// run can lie ahead once the unsigned counter has wrapped past 4294967295.
unsigned int QXModelController::nextModelId()
{
    do {
        ++m_idCounter;
    } while (m_byId.count(m_idCounter));
    return m_idCounter;
}

void QXModelController::raiseIdCounter(unsigned int id)
{
    m_idCounter = std::max(m_idCounter, id);
}

void QXModelController::addModel(QXModel* model, int index)
{
    if (!model || m_byId.count(model->id())) {
        return;
    }
    m_byId[model->id()] = model;
    std::vector<QXModel*>& list = m_byClass[model->classNameRef()];
    // The cast turns -1 into 4294967295, so one comparison sends negative indexes, the index equal
    // to the size and larger ones to the append branch.
    if (static_cast<unsigned int>(index) < list.size()) {
        list.insert(list.begin() + index, model);
    } else {
        list.push_back(model);
    }
    // A stored id must not be handed out again by the counter.
    raiseIdCounter(model->id());
    runHooks(model, true);
}

void QXModelController::removeModel(QXModel* model)
{
    if (!model) {
        return;
    }
    auto it = m_byId.find(model->id());
    // Another model's entry under the same id stays untouched.
    if (it == m_byId.end() || it->second != model) {
        return;
    }
    m_byId.erase(it);
    auto cls = m_byClass.find(model->classNameRef());
    if (cls != m_byClass.end()) {
        auto at = std::find(cls->second.begin(), cls->second.end(), model);
        if (at != cls->second.end()) {
            cls->second.erase(at);
        }
    }
    runHooks(model, false);
}

// Called after the model already carries its new id, which is why the old one is passed in. The
// class lists are untouched, as they do not depend on ids.
bool QXModelController::changeModelId(QXModel* model, unsigned int oldId)
{
    if (!model) {
        return false;
    }
    auto it = m_byId.find(oldId);
    if (it == m_byId.end() || it->second != model) {
        return false;
    }
    unsigned int id = model->id();
    if (id == oldId) {
        return true;
    }
    if (m_byId.count(id)) {
        debugLog("[QXModelController] change model id %u to %u refused: the id is taken", oldId, id);
        model->setIdDirect(oldId);
        return false;
    }
    // The iterator must be used before the insertion below, which may rehash the map and make it
    // invalid.
    m_byId.erase(it);
    m_byId[id] = model;
    raiseIdCounter(id);
    return true;
}

QXModel* QXModelController::modelById(unsigned int id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void QXModelController::logTypeMismatch(const char* tag)
{
    debugLog("[%s] - object type id mismatch", tag ? tag : "QXModelController");
}

std::vector<QXModel*> QXModelController::modelsOfClass(const std::string& className) const
{
    return modelsOfClassRef(className);
}

const std::vector<QXModel*>& QXModelController::modelsOfClassRef(const std::string& className) const
{
    auto it = m_byClass.find(className);
    return it == m_byClass.end() ? kNoModels : it->second;
}

QXModel* QXModelController::firstModelOfClass(const std::string& className) const
{
    const std::vector<QXModel*>& list = modelsOfClassRef(className);
    return list.empty() ? nullptr : list.front();
}

int QXModelController::indexOfModelInClass(QXModel* model) const
{
    if (!model) {
        return -1;
    }
    const std::vector<QXModel*>& list = modelsOfClassRef(model->classNameRef());
    auto it = std::find(list.begin(), list.end(), model);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void QXModelController::editorVersion(int& major, int& minor, int& patch) const
{
    major = 2;
    minor = 0;
    patch = 0;
    QXModelGeneralSettings* settings = QXModelGeneralSettings::sharedInstance();
    if (!settings || !settings->editorVersionText()) {
        return;
    }
    std::istringstream in(settings->editorVersionText()->m_sString);
    // The classic locale has no digit grouping; under a global locale that groups with dots,
    // "1.234" could be read as one number. Each ignore(1) skips the separator, so "2.1" gives 2, 1
    // and the preset patch 0.
    in.imbue(std::locale::classic());
    int value = 0;
    if (!(in >> value)) {
        return;
    }
    major = value;
    in.ignore(1);
    if (!(in >> value)) {
        return;
    }
    minor = value;
    in.ignore(1);
    if (!(in >> value)) {
        return;
    }
    patch = value;
}

void QXModelController::clean()
{
    debugLog("[QXModelController] -- Cleaning");
    // A copy of the pointers is needed because the maps are emptied first. From then on
    // removeModel finds no entry for these models, so nothing their teardown triggers can disturb
    // the loops below.
    std::vector<QXModel*> models;
    models.reserve(m_byId.size());
    for (const auto& entry : m_byId) {
        models.push_back(entry.second);
    }
    m_byClass.clear();
    m_byId.clear();
    m_idCounter = 0;
    m_loader.reset();
    // Links first, while the registry still holds every model: models that hold each other in
    // a ring (groups listing each other, a scene among its own children) would otherwise keep
    // each other alive.
    for (QXModel* model : models) {
        model->dropModelLinks();
    }
    for (QXModel* model : models) {
        model->release();
    }
    CCPoolManager::sharedPoolManager()->finalize();
    if (!m_refreshEnabled) {
        m_refreshEnabled = true;
        s_refreshMirror = true;
    }
}

// Asking for the current state does nothing, even with refreshNow set. Changes made while the
// switch is off are not recorded, so switching on with refreshNow runs the whole set of refreshes.
void QXModelController::setRefreshEnabled(bool enabled, bool refreshNow)
{
    if (enabled == m_refreshEnabled) {
        return;
    }
    m_refreshEnabled = enabled;
    s_refreshMirror = enabled;
    if (enabled && refreshNow) {
        for (int i = 0; i < static_cast<int>(QXModelRefresh::Count); ++i) {
            qxRunModelRefresh(static_cast<QXModelRefresh>(i));
        }
    }
}

bool QXModelController::refreshMirror()
{
    return s_refreshMirror;
}

void QXModelController::runHooks(QXModel* model, bool added)
{
    const std::string& cls = model->classNameRef();
    // Handled before the switch is tested, because this maintains the registry itself: emitters
    // enter and leave together with their particles model even while refreshes are off. An emitter
    // whose id is already registered is left alone on adding.
    if (cls == "QXModelObjectAssetParticles") {
        for (QXModel* emitter : qxParticlesEmitters(model)) {
            if (added && !modelById(emitter->id())) {
                addModel(emitter, -1);
            } else if (!added) {
                removeModel(emitter);
            }
        }
        return;
    }
    if (!m_refreshEnabled) {
        return;
    }
    if (cls == "QXNodeScene") {
        qxRunModelRefresh(QXModelRefresh::LabelWorldItems);
    } else if (cls == "QXModelObjectLockButton") {
        qxRunModelRefresh(QXModelRefresh::UnlockerButtonItems);
    } else if (cls == "QXModelAssetCharacter") {
        qxRunModelRefresh(QXModelRefresh::UnlockerCharacterItems);
        qxRunModelRefresh(QXModelRefresh::CharacterUnlockButtons);
    } else if (cls == "QXModelAssetPowerup") {
        qxRunModelRefresh(QXModelRefresh::PowerupButtonChoices);
        qxRunModelRefresh(QXModelRefresh::PurchaseButtonChoices);
    }
}
