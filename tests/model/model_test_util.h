/*
 * Lets a model test build its data as text, run it through the real reader and look at the result
 * in a known state. Small functions return plist fragments that nest into each other; modelFile()
 * wraps them as a whole file for TempDir to store, while parse() turns a single dictionary into a
 * CCDictionary in memory. ModelTest works on the one shared controller, so its SetUp() must have
 * run before a test creates a test class by name. A fixture that overrides SetUp() or TearDown()
 * has to call these too.
 */
#pragma once
// Helpers of the model tests: a scratch folder, plist text, a log capture and small test models.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "cocos2d.h"
#include "model/attributes/QXAttributeTable.h"
#include "model/QXDataAccess.h"
#include "model/flow/QXModelComponent.h"
#include "model/flow/QXModelCompound.h"
#include "model/QXModelController.h"

namespace qxtest {

// A fresh folder under the system temp folder, removed at the end.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp() writes the final name over the X characters, so the pattern must be a writable
        // array. The returned pointer points into it, and m_path takes a copy before the array
        // goes away.
        char pattern[] = "/tmp/qxmodel-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? made : "/tmp";
    }
    ~TempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file when write() returns.
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::string m_path;
};

// The text goes in unescaped: a "<" or "&" must be passed as an XML entity.
inline std::string str(const std::string& text) { return "<string>" + text + "</string>"; }
inline std::string kv(const std::string& key, const std::string& valueXml)
{
    return "<key>" + key + "</key>" + valueXml;
}
// Joins the pairs as they are, so one element may hold several kv() results added together.
inline std::string dict(const std::vector<std::string>& pairs)
{
    std::string out = "<dict>";
    for (const std::string& p : pairs) {
        out += p;
    }
    return out + "</dict>";
}
inline std::string array(const std::vector<std::string>& values)
{
    std::string out = "<array>";
    for (const std::string& v : values) {
        out += v;
    }
    return out + "</array>";
}
// A model file: a root dictionary whose "ROOT" holds the entries.
inline std::string modelFile(const std::vector<std::string>& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" +
           dict({kv("ROOT", array(entries))}) + "</plist>\n";
}
// Expects a complete <dict> element, as dict() returns it, since only the plist tag is added here.
inline cocos2d::CCDictionary* parse(const std::string& dictXml)
{
    std::string doc = "<plist version=\"1.0\">" + dictXml + "</plist>";
    return cocos2d::CCDictionary::createWithContentsOfData(doc.data(), doc.size(), "test");
}

// Collects debugLog lines while alive.
class LogCapture {
public:
    LogCapture()
    {
        // The sink holds this object's address, so the capture must stay where it was built.
        // Captures do not nest: the end of an inner one clears the sink for the outer one too.
        setDebugLogSink([this](const char* line) { lines.emplace_back(line); });
    }
    ~LogCapture() { setDebugLogSink(nullptr); }
    bool contains(const std::string& part) const
    {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

// A compound test model with one attribute of most value kinds, declared from a table.
class QXTestModel : public QXModelCompound {
public:
    // SlotCount comes last so that it equals the number of slots and sizes the slot table below.
    enum Slot { Group, Speed, Offset, Enabled, Label, Mode, Tint, Binding, SlotCount };
    explicit QXTestModel(const std::string& className = "QXTestModel") : QXModelCompound(className, "Test")
    {
        static const QXAttributeDecl rows[] = {
            {Group, "Motion", kQXAttrGroup, 0, nullptr, 0},
            {Speed, "Speed", kQXAttrFloat, 1, "Motion", 0, qxdef::number(2.0f, 0.5f)},
            {Offset, "Offset", kQXAttrPoint, 0, "Motion", 0, qxdef::point(1.0f, -1.0f)},
            {Enabled, "Enabled", kQXAttrBoolean, 0, nullptr, 0, qxdef::flag(true)},
            {Label, "Label", kQXAttrString, 0, nullptr, 0, qxdef::text("hello"), kQXAttrHidden},
            {Mode, "Mode", kQXAttrEnum, 0, nullptr, 0, qxdef::text("kModeA")},
            {Tint, "Tint", kQXAttrColor, 0, nullptr, 0, qxdef::color(255.0f, 128.0f, 0.0f, 255.0f)},
            {Binding, "Binding", kQXAttrKey, 0, nullptr, 0, qxdef::key(65), kQXAttrNotSaveable},
        };
        slots.declare(this, rows);
    }
    QXAttributeSlots<SlotCount> slots;
};

class QXTestComponent : public QXModelComponent {
public:
    QXTestComponent() : QXModelComponent("QXTestComponent") {}
};

// Gives each test a clean controller with the test classes registered, and puts the class
// registry back afterwards.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller()->clean();
        controller()->registerClass("QXTestModel", qxCreateModel<QXTestModel>);
        // A second class name for the same C++ type, for tests that need two classes.
        controller()->registerClass("QXTestOther", []() -> QXModel* { return new QXTestModel("QXTestOther"); });
        controller()->registerClass("QXTestComponent", qxCreateModel<QXTestComponent>);
    }
    void TearDown() override
    {
        controller()->clean();
        controller()->resetClassRegistry();
        // The file utilities are shared by the whole process, so a root set by one test would
        // still apply in the next.
        cocos2d::CCFileUtils::sharedFileUtils()->setResourceRoot("");
    }
    static QXModelController* controller() { return QXModelController::sharedInstance(); }
};

} // namespace qxtest
