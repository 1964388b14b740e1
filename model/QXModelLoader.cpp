// The incremental two-pass loader of the data folder: one file per call, so the loading screen
// can draw between calls.
#include "model/QXDataAccess.h"
#include "base/CCFileUtils.h"
#include "model/QXModelController.h"
#include "model/QXNumeric.h"

USING_NS_CC;

namespace {
const char* const kFirstClass = "QXModelGeneralSettings";

// The class under which a file's models are registered: placed-asset files build plain
// object models.
const std::string& registeredClassOfFile(const std::string& fileClass)
{
    static const std::string object = "QXModelObject";
    return fileClass == "QXModelObjectAsset" ? object : fileClass;
}
}

std::string QXModelLoadState::fileName(bool shortName) const
{
    if (pass >= 2) {
        return std::string();
    }
    std::string name = className + "." + std::to_string(index);
    if (shortName) {
        return name + ".xml";
    }
    return name + (pass == 0 ? ".attributes.xml" : ".connections.xml");
}

int QXModelLoadState::nextPass()
{
    if (pass == 2) {
        return pass;
    }
    className = kFirstClass;
    index = 0;
    finished.clear();
    ++pass;
    if (pass == 2) {
        progress = 100;
    }
    return pass;
}

bool QXModelController::loadStep(const std::string& folder)
{
    if (m_state.pass == 2) {
        clean();
    }
    double classCount = static_cast<double>(m_classOrder.size());
    double finished = static_cast<double>(m_state.finished.size());
    m_state.progress = qxTruncToInt((classCount > 0 ? finished / classCount * 50.0 : 0.0) + m_state.pass * 50);

    // The long name first, then the short one; the first file that exists but cannot be read is
    // reported when neither loads.
    std::string unreadable;
    for (bool shortName : {false, true}) {
        std::string path = folder + "/" + m_state.fileName(shortName);
        int result = loadData(path, m_state.pass);
        if (result == 0) {
            ++m_state.index;
            return false;
        }
        if (result == 2 && unreadable.empty()) {
            unreadable = std::move(path);
        }
    }

    // The class's sequence has ended at this index.
    if (!unreadable.empty()) {
        m_report.brokenFiles.push_back(std::move(unreadable));
    }
    m_state.finished.insert(m_state.className);
    for (const std::string& name : m_classOrder) {
        if (!m_state.finished.count(name)) {
            m_state.className = name;
            m_state.index = 0;
            return false;
        }
    }
    if (m_state.nextPass() != 2) {
        return false;
    }
    // A damaged file silently drops the later files of its class; say which one it was.
    for (const std::string& path : m_report.brokenFiles) {
        debugLog("[QXModelController] load data - file sequence ended at unreadable file: %s", path.c_str());
    }
    return true;
}

int QXModelController::loadData(const std::string& path, int pass)
{
    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
        return 1;
    }
    debugLog("[QXModelController] load data(%d) for class from file: %s", pass, path.c_str());
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFile(path.c_str());
    if (!dictionary) {
        debugLog("[QXModelController] load data - fail");
        m_errorText = "Unable to load data";
        return 2;
    }
    applyDictionary(dictionary, pass, m_state.className, path.c_str());
    return 0;
}

void QXModelController::applyDictionary(CCDictionary* dictionary, int pass)
{
    applyDictionary(dictionary, pass, m_state.className);
}

void QXModelController::applyDictionary(CCDictionary* dictionary, int pass, const std::string& fileClass,
                                         const char* source)
{
    CCArray* root = qxArrayForKey(dictionary, "ROOT");
    if (!root) {
        if (source && pass == 0) {
            const bool present = dictionary && dictionary->objectForKey("ROOT");
            debugLog("[QXModelController] load data - %s: %s; nothing read from it", source,
                     present ? "\"ROOT\" is not an array" : "no \"ROOT\" in its root dictionary");
        }
        return;
    }
    const std::string& expectedClass = registeredClassOfFile(fileClass);
    for (unsigned int i = 0; i < root->count(); ++i) {
        CCDictionary* entry = qxDictionaryAt(root, i);
        if (pass == 0) {
            const CCString* className = entry ? qxNonEmptyValue(entry, "className") : nullptr;
            if (!className) {
                ++m_report.skippedEntries;
                continue;
            }
            unsigned int id = entry->valueForKey("id")->uintValue();
            QXModel* holder = modelById(id);
            if (holder && holder->isFromData()) {
                ++m_report.skippedEntries;
                continue;
            }
            if (!hasCreator(className->m_sString)) {
                ++m_report.skippedEntries;
                continue;
            }
            if (holder) {
                // A model made at run time holds a counter id that the data also uses: the data
                // entry wins (it can be loaded, checked above) and the run-time model moves to a
                // fresh id.
                unsigned int oldId = holder->id();
                holder->setIdDirect(nextModelId());
                if (!changeModelId(holder, oldId)) {
                    ++m_report.skippedEntries;
                    continue;
                }
            }
            QXModel* model = constructModel(className->m_sString);
            model->initWithDictionary(entry);
            model->setFromData(true);
            addModel(model, -1);
            if (modelById(model->id()) != model) {
                // Its id was taken while it read its entry; nobody else holds it.
                ++m_report.skippedEntries;
                model->release();
            }
        } else {
            QXModel* model = entry ? modelById(entry->valueForKey("id")->uintValue()) : nullptr;
            // An entry of another class's file must not attach to a model that merely shares its id.
            if (!model || model->classNameRef() != expectedClass) {
                ++m_report.skippedConnections;
                continue;
            }
            model->initConnectionsWithDictionary(entry);
        }
    }
}
