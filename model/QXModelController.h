#pragma once
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/DebugLog.h"
#include "model/QXModel.h"
#include "model/QXModelLoader.h"

// Builds a new, unregistered model with one reference.
using QXModelCreator = QXModel* (*)();

template <class T>
QXModel* qxCreateModel()
{
    return new T();
}

// One row of the class registry; a null creator names a class whose model does not exist yet.
struct QXModelClassRow {
    const char* name;
    QXModelCreator create;
};

// The 68 registrations, in registry order (QXModelClassRegistry.cpp).
const QXModelClassRow* qxModelClassTable(size_t* count);

// Class refreshes, run by name from the add and remove hooks and all at once, in this order,
// when refresh is switched back on.
enum class QXModelRefresh {
    UINodes,
    LabelWorldItems,
    UnlockerButtonItems,
    UnlockerCharacterItems,
    PowerupButtonChoices,
    PurchaseButtonChoices,
    CharacterUnlockButtons,
    Count
};
// Runs one refresh; nothing for a refresh whose class does not exist yet.
void qxRunModelRefresh(QXModelRefresh refresh);
// The emitter models of a particles object model (QXModelObjectAssetParticles).
std::vector<QXModel*> qxParticlesEmitters(QXModel* particles);

// The one model registry of the process: creates models by class name, finds them by id and by
// class, hands out ids and loads the data folder. Registered models are owned by the registry
// (it keeps the creator's reference and releases it in `clean`).
class QXModelController {
public:
    static QXModelController* sharedInstance();
    // Cleans and deletes the shared controller (end of process, tests).
    static void purgeSharedInstance();
    virtual ~QXModelController();

    // A later registration of the same name replaces the creator and keeps the place.
    void registerClass(const std::string& className, QXModelCreator creator);
    void registerClasses();
    // Back to exactly the built-in registrations (tests register classes of their own).
    void resetClassRegistry();
    // Every registered name in registry order, also those without a creator yet.
    const std::vector<std::string>& classNames() const { return m_classOrder; }
    bool hasCreator(const std::string& className) const;
    // A new unregistered model of the class, or null for a class without a creator.
    QXModel* constructModel(const std::string& className) const;
    // constructModel, then addModel(model, -1). Returns the model even when its id was taken,
    // in which case the caller owns it.
    QXModel* createModel(const std::string& className);

    // Registers the model under its id and in its class list at the index (-1 or past the end
    // appends). Nothing when its id is taken.
    void addModel(QXModel* model, int index);
    // Only when the model's id entry is this very model. Does not release the model.
    void removeModel(QXModel* model);
    // Moves the registry entry from the old id to the model's current id when the old id is
    // registered to this model. Refused, with a log line, when the current id is held by another
    // model; the model then gets its old id back.
    bool changeModelId(QXModel* model, unsigned int oldId);

    QXModel* modelById(unsigned int id) const;
    // The registered model when it is a T (subclasses included); a model of another class
    // counts as none and logs "[tag] - object type id mismatch".
    template <class T>
    T* modelById(unsigned int id, const char* tag) const
    {
        QXModel* model = modelById(id);
        if (!model) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(model);
        if (!typed) {
            logTypeMismatch(tag);
        }
        return typed;
    }
    // Exact class name, subclasses not included.
    std::vector<QXModel*> modelsOfClass(const std::string& className) const;
    std::vector<QXModel*> modelsOfClass(const cocos2d::CCString* className) const
    {
        return modelsOfClass(className ? className->m_sString : std::string());
    }
    // The same without a copy; valid until the registry changes.
    const std::vector<QXModel*>& modelsOfClassRef(const std::string& className) const;
    QXModel* firstModelOfClass(const std::string& className) const;
    int indexOfModelInClass(QXModel* model) const;
    size_t modelCount() const { return m_byId.size(); }

    // From the general settings' "_ewVersion"; 2.0.0 without settings or readable numbers.
    void editorVersion(int& major, int& minor, int& patch) const;

    // Releases every registered model and resets ids, error text and loader state.
    void clean();
    void setRefreshEnabled(bool enabled, bool refreshNow);
    bool isRefreshEnabled() const { return m_refreshEnabled; }
    // The process-wide mirror of the refresh switch.
    static bool refreshMirror();

    // The counter's next id (every model constructor takes one). Never a registered id, also
    // when data ids near the top of the range have made the counter wrap.
    unsigned int nextModelId();
    unsigned int idCounter() const { return m_idCounter; }
    // Raises the counter to at least the id, so that later constructions do not take it.
    void raiseIdCounter(unsigned int id);

    // Loading, forwarded to the loader (QXModelLoader.h), which holds the load state and report.
    // Loads at most one file of the data folder; true on the call that completes the load.
    bool loadStep(const std::string& folder) { return m_loader.loadStep(folder); }
    // One model file; pass 0 attributes, else connections. 0 loaded, 1 missing, 2 unreadable.
    int loadData(const std::string& path, int pass)
    {
        return static_cast<int>(m_loader.loadFile(path, pass == 0 ? QXLoadPass::Attributes : QXLoadPass::Connections));
    }
    // Applies a file's "ROOT" entries; `fileClass` is the class whose file it is (the loader's
    // current class when omitted).
    void applyDictionary(cocos2d::CCDictionary* dictionary, int pass)
    {
        applyDictionary(dictionary, pass, m_loader.state().className);
    }
    void applyDictionary(cocos2d::CCDictionary* dictionary, int pass, const std::string& fileClass)
    {
        m_loader.applyDictionary(dictionary, pass == 0 ? QXLoadPass::Attributes : QXLoadPass::Connections, fileClass);
    }
    int loadingProgress() const { return m_loader.progress(); }
    const QXModelLoadState& loadState() const { return m_loader.state(); }
    const QXModelLoadReport& loadReport() const { return m_loader.report(); }
    // "Unable to load data" after an unreadable file, else empty.
    const std::string& errorText() const { return m_loader.errorText(); }
    QXModelLoader& loader() { return m_loader; }

private:
    QXModelController();
    void runHooks(QXModel* model, bool added);
    static void logTypeMismatch(const char* tag);

    std::unordered_map<std::string, QXModelCreator> m_creators;
    std::vector<std::string> m_classOrder;
    std::unordered_map<std::string, std::vector<QXModel*>> m_byClass;
    std::unordered_map<unsigned int, QXModel*> m_byId;
    unsigned int m_idCounter = 0;
    QXModelLoader m_loader{*this};
    bool m_refreshEnabled = true;
};
