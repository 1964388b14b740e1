#pragma once
// The incremental two-pass loader of the data folder: one file per call, so the loading screen
// can draw between calls. The model controller owns one and forwards its loading calls to it.
#include <set>
#include <string>
#include <vector>
#include "base/CCDictionary.h"
#include "base/CCPlistValue.h"

class QXModelController;

enum class QXLoadPass { Attributes = 0, Connections = 1, Done = 2 };

enum class QXLoadResult {
    Loaded = 0,
    Missing = 1,   // the file does not exist; quiet, since the loader probes names
    Unreadable = 2 // it exists but cannot be read or parsed; logged
};

// Where the incremental loader stands.
struct QXModelLoadState {
    std::string className = "QXModelGeneralSettings";
    int index = 0;
    std::set<std::string> finished;
    QXLoadPass pass = QXLoadPass::Attributes;
    int progress = 0;

    // "<class>.<index>.attributes.xml" / ".connections.xml", or ".xml" when short; empty when done.
    std::string fileName(bool shortName) const;
    QXLoadPass nextPass();
};

// What a load skipped, for the summary line and for tests.
struct QXModelLoadReport {
    unsigned int skippedEntries = 0;     // attributes-pass entries left out
    unsigned int skippedConnections = 0; // connections-pass entries left out
    // Unreadable files that ended their class's sequence, with the pass they ended.
    std::vector<std::string> brokenFiles;
};

class QXModelLoader {
public:
    explicit QXModelLoader(QXModelController& controller) : m_controller(controller) {}

    // Loads at most one file of the folder; true on the call that completes the load. A call
    // after that cleans the controller and starts over.
    bool loadStep(const std::string& folder);
    // Reads one model file, opened once, and applies its entries read in place from the parsed
    // document. `fileClass` is the class whose file it is (the current class when empty).
    QXLoadResult loadFile(const std::string& path, QXLoadPass pass, const std::string& fileClass = std::string());
    // Applies the "ROOT" entries of a parsed file, given as a view of its root dictionary or
    // as a tree; both go through the same reading code.
    // A root without a "ROOT" array applies nothing; when `source` names its file, the
    // attributes pass logs that file and what was wrong.
    void applyRoot(const cocos2d::CCPlistValue& root, QXLoadPass pass, const std::string& fileClass,
                   const char* source = nullptr);
    void applyDictionary(cocos2d::CCDictionary* root, QXLoadPass pass, const std::string& fileClass)
    {
        applyRoot(cocos2d::CCPlistValue(root), pass, fileClass);
    }

    const QXModelLoadState& state() const { return m_state; }
    const QXModelLoadReport& report() const { return m_report; }
    int progress() const { return m_state.progress; }
    // "Unable to load data" after an unreadable file, else empty.
    const std::string& errorText() const { return m_errorText; }
    // Back to the start of a load, with an empty report and error text.
    void reset();

private:
    void applyAttributesEntry(const cocos2d::CCPlistValue& entry);
    void applyConnectionsEntry(const cocos2d::CCPlistValue& entry, const std::string& expectedClass);

    QXModelController& m_controller;
    QXModelLoadState m_state;
    QXModelLoadReport m_report;
    std::string m_errorText;
};
