#include "model/QXModelLoader.h"

#include "base/CCPlistDocument.h"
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
    if (pass == QXLoadPass::Done) {
        return std::string();
    }
    std::string name = className + "." + std::to_string(index);
    if (shortName) {
        return name + ".xml";
    }
    return name + (pass == QXLoadPass::Attributes ? ".attributes.xml" : ".connections.xml");
}

QXLoadPass QXModelLoadState::nextPass()
{
    if (pass == QXLoadPass::Done) {
        return pass;
    }
    className = kFirstClass;
    index = 0;
    finished.clear();
    pass = pass == QXLoadPass::Attributes ? QXLoadPass::Connections : QXLoadPass::Done;
    if (pass == QXLoadPass::Done) {
        progress = 100;
    }
    return pass;
}

void QXModelLoader::reset()
{
    m_state = QXModelLoadState();
    m_report = QXModelLoadReport();
    m_errorText.clear();
}

bool QXModelLoader::loadStep(const std::string& folder)
{
    if (m_state.pass == QXLoadPass::Done) {
        m_controller.clean();
    }
    double classCount = static_cast<double>(m_controller.classNames().size());
    double finished = static_cast<double>(m_state.finished.size());
    m_state.progress = qxTruncToInt((classCount > 0 ? finished / classCount * 50.0 : 0.0) +
                                    static_cast<int>(m_state.pass) * 50);

    // The long name first, then the short one; the first file that exists but cannot be read is
    // reported when neither loads.
    std::string unreadable;
    for (bool shortName : {false, true}) {
        std::string path = folder + "/" + m_state.fileName(shortName);
        QXLoadResult result = loadFile(path, m_state.pass);
        if (result == QXLoadResult::Loaded) {
            ++m_state.index;
            return false;
        }
        if (result == QXLoadResult::Unreadable && unreadable.empty()) {
            unreadable = std::move(path);
        }
    }

    // The class's sequence has ended at this index.
    if (!unreadable.empty()) {
        m_report.brokenFiles.push_back(std::move(unreadable));
    }
    m_state.finished.insert(m_state.className);
    for (const std::string& name : m_controller.classNames()) {
        if (!m_state.finished.count(name)) {
            m_state.className = name;
            m_state.index = 0;
            return false;
        }
    }
    if (m_state.nextPass() != QXLoadPass::Done) {
        return false;
    }
    // A damaged file silently drops the later files of its class; say which one it was.
    for (const std::string& path : m_report.brokenFiles) {
        debugLog("[QXModelController] load data - file sequence ended at unreadable file: %s", path.c_str());
    }
    return true;
}

QXLoadResult QXModelLoader::loadFile(const std::string& path, QXLoadPass pass, const std::string& fileClass)
{
    CCPlistDocument document;
    CCPlistDocument::Status status = document.readFile(path.c_str());
    if (status == CCPlistDocument::Status::Missing) {
        return QXLoadResult::Missing;
    }
    debugLog("[QXModelController] load data(%d) for class from file: %s", static_cast<int>(pass), path.c_str());
    if (status != CCPlistDocument::Status::Loaded || !document.parse(path.c_str())) {
        debugLog("[QXModelController] load data - fail");
        m_errorText = "Unable to load data";
        return QXLoadResult::Unreadable;
    }
    applyRoot(document.root(), pass, fileClass.empty() ? m_state.className : fileClass, path.c_str());
    return QXLoadResult::Loaded;
}

void QXModelLoader::applyRoot(const CCPlistValue& root, QXLoadPass pass, const std::string& fileClass,
                              const char* source)
{
    CCPlistValue entries = root.arrayForKey("ROOT");
    if (!entries && source && pass == QXLoadPass::Attributes) {
        debugLog("[QXModelController] load data - %s: %s; nothing read from it", source,
                 root.valueForKey("ROOT") ? "\"ROOT\" is not an array" : "no \"ROOT\" in its root dictionary");
    }
    if (!entries || pass == QXLoadPass::Done) {
        return;
    }
    const std::string& expectedClass = registeredClassOfFile(fileClass);
    for (CCPlistCursor c(entries); c.next();) {
        const CCPlistValue& entry = c.value();
        if (pass == QXLoadPass::Attributes) {
            applyAttributesEntry(entry);
        } else {
            applyConnectionsEntry(entry, expectedClass);
        }
    }
}

void QXModelLoader::applyAttributesEntry(const CCPlistValue& entry)
{
    CCPlistValue className = entry.nonEmptyText("className");
    if (!className) {
        ++m_report.skippedEntries;
        return;
    }
    const std::string name = className.string();
    unsigned int id = entry.valueForKey("id").uintValue();
    QXModel* holder = m_controller.modelById(id);
    if (holder && holder->isFromData()) {
        ++m_report.skippedEntries;
        return;
    }
    if (!m_controller.hasCreator(name)) {
        ++m_report.skippedEntries;
        return;
    }
    if (holder) {
        // A model made at run time holds a counter id that the data also uses: the data entry
        // wins (it can be loaded, checked above) and the run-time model moves to a fresh id.
        unsigned int oldId = holder->id();
        holder->setIdDirect(m_controller.nextModelId());
        if (!m_controller.changeModelId(holder, oldId)) {
            ++m_report.skippedEntries;
            return;
        }
    }
    QXModel* model = m_controller.constructModel(name);
    model->initWithEntry(entry);
    model->setFromData(true);
    m_controller.addModel(model, -1);
    if (m_controller.modelById(model->id()) != model) {
        // Its id was taken while it read its entry; nobody else holds it.
        ++m_report.skippedEntries;
        model->release();
    }
}

void QXModelLoader::applyConnectionsEntry(const CCPlistValue& entry, const std::string& expectedClass)
{
    QXModel* model = entry.isDict() ? m_controller.modelById(entry.valueForKey("id").uintValue()) : nullptr;
    // An entry of another class's file must not attach to a model that merely shares its id.
    if (!model || model->classNameRef() != expectedClass) {
        ++m_report.skippedConnections;
        return;
    }
    // Connections readers take trees; a document entry becomes one here (a tree entry is
    // handed on as it is).
    model->initConnectionsWithDictionary(entry.toDictionary());
}
