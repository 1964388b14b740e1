// The loader reads each model file in place through views of a parsed document; the same bytes
// read as a CCDictionary tree and applied through applyDictionary must give the very same models.
#include <map>
#include <set>
#include <sys/stat.h>
#include "model_test_util.h"
#include "base/CCPlistDocument.h"

// Loads a folder twice and compares what the controller holds afterwards. Each run starts with
// clean(), so the models of the first run are gone by the time the second ends; snapshot therefore
// turns them into text keyed by id, and expectTheSameBothWays compares the two maps and the skip
// counts. The later tests work below the folder level: they hold CCPlistDocument views against
// CCDictionary trees on odd and refused input, log lines included, and check what loadFile returns
// for an absent path and for a directory. The fixture folders are written by Python scripts, so
// python3 must be on the path.
USING_NS_CC;
using namespace qxtest;

namespace {

const std::string kDemo = std::string(QX_SOURCE_DIR) + "/demo/data";

// A tree as text, keys in their order.
std::string text(CCObject* object)
{
    // Quotes keep a string apart from the other forms: an empty string gives "" while a null
    // pointer gives null. An array holding the string a and an empty dictionary comes out as
    // ["a",{},].
    if (CCString* s = dynamic_cast<CCString*>(object)) {
        return "\"" + s->m_sString + "\"";
    }
    if (CCArray* a = dynamic_cast<CCArray*>(object)) {
        std::string out = "[";
        for (CCObject* element : a->data()) {
            out += text(element) + ",";
        }
        return out + "]";
    }
    if (CCDictionary* d = dynamic_cast<CCDictionary*>(object)) {
        std::string out = "{";
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(d, element)
        {
            out += element->key() + "=" + text(element->getObject()) + ";";
        }
        return out + "}";
    }
    // A null pointer fails each cast above and ends here. An object of another type becomes a bare
    // question mark, so two such objects compare equal whatever they hold.
    return object ? "?" : "null";
}

class LoaderPaths : public ModelTest {
protected:
    // Every registered model, written back, by id.
    std::map<unsigned int, std::string> snapshot()
    {
        // Both iterators must belong to one container, so this relies on classNames() returning a
        // reference. The set lets QXModelObject be added below without a second visit if the
        // registry already names it.
        std::set<std::string> classes(controller()->classNames().begin(), controller()->classNames().end());
        classes.insert("QXModelObject");
        std::map<unsigned int, std::string> models;
        for (const std::string& name : classes) {
            for (QXModel* m : controller()->modelsOfClassRef(name)) {
                models[m->id()] = name + " " + text(m->getDictionary()) + " " + text(m->getConnectionsDictionary());
            }
        }
        // Two models under one id would share a map entry, and a model of a class outside the set
        // would be passed over; either way the sizes differ here.
        EXPECT_EQ(models.size(), controller()->modelCount());
        // Releases the autoreleased dictionaries made above. The map holds its own strings, so
        // nothing in it depends on them.
        CCPoolManager::sharedPoolManager()->pop();
        return models;
    }

    void loadByDocument(const std::string& folder)
    {
        controller()->clean();
        // The cap ends the loop if loadStep never reports completion, so a stuck loader cannot
        // hang the test.
        for (int calls = 0; calls < 100000; ++calls) {
            // Set again ahead of each step, so the loop does not depend on a step leaving the
            // setting alone.
            controller()->setRefreshEnabled(false, true);
            bool done = controller()->loadStep(folder);
            // Drains the pool after each step, as the director does at the end of a frame.
            CCPoolManager::sharedPoolManager()->pop();
            if (done) {
                break;
            }
        }
        controller()->setRefreshEnabled(true, true);
    }

    // The files in the loader's order, each read whole as a tree first.
    void loadByTree(const std::string& folder)
    {
        controller()->clean();
        controller()->setRefreshEnabled(false, true);
        // The settings go first and the other classes follow in registry order; the check in the
        // loop keeps the settings from being applied a second time.
        std::vector<std::string> order{"QXModelGeneralSettings"};
        for (const std::string& name : controller()->classNames()) {
            if (name != order.front()) {
                order.push_back(name);
            }
        }
        // All attributes files come before any connections file, because a connection names its
        // target by id and the target may stand in a later file or class.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& name : order) {
                // The index rises until neither file name can be read, so a gap ends the sequence:
                // with files 0 and 2 only file 0 is applied.
                for (int index = 0;; ++index) {
                    std::string base = folder + "/" + name + "." + std::to_string(index);
                    CCDictionary* file = CCDictionary::createWithContentsOfFile(
                        (base + (pass == 0 ? ".attributes.xml" : ".connections.xml")).c_str());
                    // The short name, such as QXTestModel.0.xml, stands in when the name for the
                    // pass is absent. The same file can so be applied in both passes.
                    if (!file) {
                        file = CCDictionary::createWithContentsOfFile((base + ".xml").c_str());
                    }
                    if (!file) {
                        break;
                    }
                    controller()->applyDictionary(file, pass, name);
                    // The tree is autoreleased, so it is gone after this line; applyDictionary has
                    // to be finished with it.
                    CCPoolManager::sharedPoolManager()->pop();
                }
            }
        }
        controller()->setRefreshEnabled(true, true);
    }

    void expectTheSameBothWays(const std::string& folder)
    {
        loadByDocument(folder);
        std::map<unsigned int, std::string> byDocument = snapshot();
        // Copied by value, since the second load replaces the report that the controller holds.
        QXModelLoadReport report = controller()->loadReport();
        loadByTree(folder);
        std::map<unsigned int, std::string> byTree = snapshot();
        // Two empty results would agree with each other and prove nothing.
        ASSERT_FALSE(byDocument.empty()) << folder;
        // Equal sizes, together with finding each id of the first map in the second, mean that
        // both hold the same ids, so one loop is enough.
        EXPECT_EQ(byDocument.size(), byTree.size()) << folder;
        for (const auto& model : byDocument) {
            auto other = byTree.find(model.first);
            ASSERT_NE(other, byTree.end()) << "id " << model.first << " only by document: " << model.second;
            EXPECT_EQ(model.second, other->second) << "id " << model.first;
        }
        EXPECT_EQ(report.skippedEntries, controller()->loadReport().skippedEntries);
        EXPECT_EQ(report.skippedConnections, controller()->loadReport().skippedConnections);
    }

    void runScript(const char* script, const std::string& arguments)
    {
        // The arguments reach the shell as they are, so callers put their own quotes around paths.
        // A failed ASSERT returns from this helper only, not from the test that called it.
        std::string command = std::string("python3 '" QX_TEST_DIR "/model/") + script + "' " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(LoaderPaths, FixtureFoldersGiveTheSameModelsBothWays)
{
    TempDir small, resources;
    runScript("make_fixture.py", "'" + small.path() + "'");
    runScript("make_fixture.py", "--buttons 40 '" + small.file("QXModelObjectButton.0.attributes.xml") + "'");
    runScript("make_resource_fixture.py", "'" + resources.path() + "'");
    expectTheSameBothWays(small.path());
    expectTheSameBothWays(resources.path());
}

TEST_F(LoaderPaths, DemoDataGivesTheSameModelsBothWays)
{
    for (const std::string& name : controller()->classNames()) {
        if (!controller()->hasCreator(name)) {
            GTEST_SKIP() << "the demo loads whole only once every class has a creator";
        }
    }
    expectTheSameBothWays(kDemo);
}

// Odd shapes a hand-edited file can have: the view of the document answers as the tree does,
// and both log the same lines.
TEST_F(LoaderPaths, DocumentViewsAnswerAsTreesDo)
{
    // The fragments cover a key given twice, a key followed by another key, a value without a key,
    // unknown tags in a dictionary and in an array, and a key inside an array.
    const std::string xml =
        "<?xml version=\"1.0\"?><plist><dict>"
        "<key>twice</key><string>first</string><key>twice</key><string>second</string>"
        "<key>lost</key><key>kept</key><integer>7</integer>"
        "<string>no key</string>"
        "<key>odd</key><unknown>x</unknown>"
        "<key>yes</key><true/><key>no</key><false/>"
        "<key>escaped</key><string>a &amp; b &lt;c&gt;</string>"
        "<key>empty</key><string></string>"
        "<key>list</key><array><string>{1,2}</string><key>k</key><dict><key>in</key><real>2.5</real></dict>"
        "<bogus/></array>"
        "</dict></plist>";
    LogCapture treeLog;
    CCDictionary* tree = CCDictionary::createWithContentsOfData(xml.data(), xml.size(), "odd");
    // Copied before the second capture starts, so the lines of the tree can be compared with those
    // of the document.
    std::vector<std::string> treeLines = treeLog.lines;
    ASSERT_NE(tree, nullptr);

    LogCapture documentLog;
    CCPlistDocument document;
    document.setData(xml.data(), xml.size());
    ASSERT_TRUE(document.parse("odd"));
    EXPECT_EQ(documentLog.lines, treeLines);
    EXPECT_EQ(treeLines.size(), 3u);

    // One set of expectations runs over both sources: a CCPlistValue can wrap a tree as well as
    // point into a document.
    const CCPlistValue views[] = {CCPlistValue(tree), document.root()};
    for (const CCPlistValue& root : views) {
        // The later of two equal keys wins. The key that has no value of its own is dropped and
        // does not take the 7 that belongs to the next one.
        EXPECT_STREQ(root.valueForKey("twice").text(), "second");
        EXPECT_FALSE(root.valueForKey("lost"));
        EXPECT_EQ(root.valueForKey("kept").intValue(), 7);
        EXPECT_FALSE(root.valueForKey("odd"));
        EXPECT_TRUE(root.valueForKey("yes").boolValue());
        EXPECT_STREQ(root.valueForKey("no").text(), "0");
        EXPECT_STREQ(root.valueForKey("escaped").text(), "a & b <c>");
        // An empty string is present as text, yet nonEmptyText treats it like an absent one.
        EXPECT_TRUE(root.valueForKey("empty").isText());
        EXPECT_FALSE(root.nonEmptyText("empty"));
        EXPECT_FALSE(root.dictForKey("kept"));
        std::vector<CCPlistValue::Kind> kinds;
        // The cursor passes over the stray key and the unknown tag, so four children of the array
        // leave two values.
        for (CCPlistCursor c(root.arrayForKey("list")); c.next();) {
            kinds.push_back(c.value().kind());
        }
        EXPECT_EQ(kinds, (std::vector<CCPlistValue::Kind>{CCPlistValue::Kind::Text, CCPlistValue::Kind::Dict}));
    }
    // The document's tree is the tree.
    EXPECT_EQ(text(document.root().toObject()), text(tree));

    // Text in another encoding is converted out of the buffer; the views still see it whole.
    std::string utf16 = "\xff\xfe";
    // A zero after each byte makes little-endian UTF-16 behind the two-byte mark: the character a
    // becomes 61 00. This works because the source text is plain ASCII.
    for (char c : xml) {
        utf16 += c;
        utf16 += '\0';
    }
    CCPlistDocument converted;
    converted.setData(utf16.data(), utf16.size());
    ASSERT_TRUE(converted.parse("utf-16"));
    EXPECT_EQ(text(converted.root().toObject()), text(tree));
}

TEST_F(LoaderPaths, DocumentsRefuseWhatTreesRefuse)
{
    const std::string deep = std::string("<plist><dict><key>a</key>") + [] {
        std::string open, close;
        // The arrays alone exceed the depth limit by one, before the enclosing dictionary is
        // counted.
        for (int i = 0; i < kPlistMaxDepth + 1; ++i) {
            open += "<array>";
            close += "</array>";
        }
        return open + close;
    }() + "</dict></plist>";
    // The three inputs are nested too deep, have an array as root, and break off before the
    // closing tags. Each must give no root and exactly one log line on either path.
    for (const std::string& xml : {deep, std::string("<plist><array/></plist>"), std::string("<plist><dict>")}) {
        LogCapture treeLog;
        EXPECT_EQ(CCDictionary::createWithContentsOfData(xml.data(), xml.size(), "bad"), nullptr);
        std::vector<std::string> treeLines = treeLog.lines;
        LogCapture documentLog;
        CCPlistDocument document;
        document.setData(xml.data(), xml.size());
        EXPECT_FALSE(document.parse("bad"));
        EXPECT_FALSE(document.root());
        EXPECT_EQ(documentLog.lines, treeLines);
        EXPECT_EQ(treeLines.size(), 1u);
    }
}

TEST_F(LoaderPaths, AMissingFileIsQuietAndAFolderIsUnreadable)
{
    TempDir dir;
    LogCapture log;
    // An absent file is how a sequence normally ends, so it leaves neither a log line nor an error
    // text.
    EXPECT_EQ(controller()->loader().loadFile(dir.file("none.xml"), QXLoadPass::Attributes, "QXTestModel"),
              QXLoadResult::Missing);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(controller()->errorText().empty());
    // A directory under the file's name exists but cannot be read as a file, which must be told
    // apart from an absent one.
    ASSERT_EQ(mkdir(dir.file("QXTestModel.0.attributes.xml").c_str(), 0755), 0);
    EXPECT_EQ(controller()->loader().loadFile(dir.file("QXTestModel.0.attributes.xml"), QXLoadPass::Attributes,
                                              "QXTestModel"),
              QXLoadResult::Unreadable);
    EXPECT_TRUE(log.contains("[QXModelController] load data - fail"));
    EXPECT_EQ(controller()->errorText(), "Unable to load data");
}

} // namespace
