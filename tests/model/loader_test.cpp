// The incremental two-pass loader over small data folders.
#include "model_test_util.h"
#include "model/QXModelGeneralSettings.h"

// Writes small data folders into a temporary directory, runs the loader over them step by step and
// checks the models, the error text, the log and the load report. The first pass creates models
// from attributes files and the second links them from connections files; within a pass the load
// state walks class by class and, for each class, through file indexes from 0 up. The fixture's
// loadAll does not clean the controller itself, so models made by a test beforehand are still
// there when loading starts, and some tests depend on that.
USING_NS_CC;
using namespace qxtest;

namespace {

class Loader : public ModelTest {
protected:
    // Calls loadStep until it completes; returns the number of calls.
    int loadAll(std::vector<int>* progress = nullptr)
    {
        // Counting starts at 1 so that the result is the number of calls made. If loading never
        // completes the result is -1, which matches no expected count.
        for (int calls = 1; calls < 100000; ++calls) {
            bool done = controller()->loadStep(dir.path());
            if (progress) {
                progress->push_back(controller()->loadingProgress());
            }
            if (done) {
                return calls;
            }
        }
        return -1;
    }
    std::vector<std::string> namesOf(const char* className)
    {
        // The names keep the order in which modelsOfClass lists the models, so comparisons with a
        // vector check order as well as content.
        std::vector<std::string> names;
        for (QXModel* m : controller()->modelsOfClass(className)) {
            names.push_back(m->name());
        }
        return names;
    }
    static std::string entry(const char* className, const char* id, const char* name)
    {
        // An attribute is stored as a dictionary of its own, which is why the name sits one level
        // down under "value" while className and id are plain text.
        return dict({kv("className", str(className)), kv("id", str(id)), kv("Name", dict({kv("value", str(name))}))});
    }
    TempDir dir;
};

TEST_F(Loader, EmptyFolderTakesOneCallPerClassAndPass)
{
    std::vector<int> progress;
    int classes = static_cast<int>(controller()->classNames().size());
    int calls = loadAll(&progress);
    // Each class costs one call per pass, the one that finds no file with index 0. With 60 classes
    // that would be 120 calls.
    EXPECT_EQ(calls, 2 * classes);
    EXPECT_EQ(controller()->loadState().pass, QXLoadPass::Done);
    ASSERT_EQ(static_cast<int>(progress.size()), calls);
    // Progress is computed at the start of each call.
    EXPECT_EQ(progress[0], 0);
    // The entry at index classes belongs to the first call of the second pass, when half of the
    // calls are done.
    EXPECT_EQ(progress[static_cast<size_t>(classes)], 50);
    // The last call moves the state to Done, which sets the progress to 100.
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(progress[static_cast<size_t>(classes) - 1], 49);
    EXPECT_EQ(controller()->modelCount(), 0u);
    EXPECT_TRUE(controller()->errorText().empty());
}

TEST_F(Loader, FileNamesPerPass)
{
    QXModelLoadState state;
    state.className = "QXModelSound";
    state.index = 2;
    // The flag picks the short name, which is the same in both passes; without it the name carries
    // the suffix of the current pass.
    EXPECT_EQ(state.fileName(false), "QXModelSound.2.attributes.xml");
    EXPECT_EQ(state.fileName(true), "QXModelSound.2.xml");
    EXPECT_EQ(state.nextPass(), QXLoadPass::Connections);
    // Changing the pass starts the walk again at the settings class and, as the next file name
    // shows, sets the index from 2 back to 0.
    EXPECT_EQ(state.className, "QXModelGeneralSettings");
    state.className = "QXModelSound";
    EXPECT_EQ(state.fileName(false), "QXModelSound.0.connections.xml");
    EXPECT_EQ(state.nextPass(), QXLoadPass::Done);
    EXPECT_EQ(state.progress, 100);
    // Done is a resting state: it has no file name, and asking for the next pass stays there.
    EXPECT_EQ(state.fileName(false), "");
    EXPECT_EQ(state.nextPass(), QXLoadPass::Done);
}

TEST_F(Loader, SequenceEndsAtTheFirstMissingIndex)
{
    dir.write("QXTestModel.0.attributes.xml", modelFile({entry("QXTestModel", "3", "zero")}));
    // Index 1 is left out, so this file is never reached although it is valid.
    dir.write("QXTestModel.2.attributes.xml", modelFile({entry("QXTestModel", "4", "two")}));
    int calls = loadAll();
    // In the attributes pass QXTestModel takes two calls, one for file 0 and one that finds index
    // 1 missing. The other classes, and the connections pass, still take one call each.
    EXPECT_EQ(calls, 2 * static_cast<int>(controller()->classNames().size()) + 1);
    EXPECT_EQ(namesOf("QXTestModel"), (std::vector<std::string>{"zero"}));
}

TEST_F(Loader, ShortNameServesBothPasses)
{
    // Model 3 names component 4 before the entry that creates it. That works because the first
    // pass reads the whole file for its models and the second reads it again for the links.
    dir.write("QXTestModel.0.xml", modelFile({dict({kv("className", str("QXTestModel")), kv("id", str("3")),
                                                    kv("components", array({str("4")}))}),
                                              dict({kv("className", str("QXTestComponent")), kv("id", str("4"))})}));
    loadAll();
    auto* m = dynamic_cast<QXTestModel*>(controller()->modelById(3));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->components(), (std::vector<QXModel*>{controller()->modelById(4)}));
}

TEST_F(Loader, UnreadableFileEndsItsSequenceVisibly)
{
    dir.write("QXTestModel.0.attributes.xml", modelFile({entry("QXTestModel", "3", "zero")}));
    // The text breaks off inside the array, so the file exists but does not parse. File 2 is valid
    // and must still be left out, since the sequence ends here.
    dir.write("QXTestModel.1.attributes.xml", "<plist><dict><key>ROOT</key><array>");
    dir.write("QXTestModel.2.attributes.xml", modelFile({entry("QXTestModel", "4", "two")}));
    LogCapture log;
    loadAll();
    EXPECT_EQ(namesOf("QXTestModel"), (std::vector<std::string>{"zero"}));
    EXPECT_EQ(controller()->errorText(), "Unable to load data");
    EXPECT_TRUE(log.contains("[QXModelController] load data - fail"));
    ASSERT_EQ(controller()->loadReport().brokenFiles.size(), 1u);
    EXPECT_EQ(controller()->loadReport().brokenFiles[0], dir.file("QXTestModel.1.attributes.xml"));
    EXPECT_TRUE(log.contains("file sequence ended at unreadable file: " + dir.file("QXTestModel.1.attributes.xml")));
}

// A readable file without a "ROOT" array yields nothing, with one line per file saying why.
TEST_F(Loader, FileWithoutARootArraySaysWhichAndWhy)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // The key differs from the expected one only in case, so the lookup is case-sensitive.
    dir.write("QXTestModel.0.attributes.xml", head + dict({kv("Root", array({entry("QXTestModel", "3", "a")}))}) + "</plist>");
    dir.write("QXTestModel.1.attributes.xml", head + dict({kv("ROOT", dict({}))}) + "</plist>");
    dir.write("QXTestModel.2.attributes.xml", modelFile({entry("QXTestModel", "4", "two")}));
    LogCapture log;
    loadAll();
    // Unlike a file that does not parse, one without a usable array does not end the sequence:
    // file 2 is still read.
    EXPECT_EQ(namesOf("QXTestModel"), (std::vector<std::string>{"two"}));
    auto linesAbout = [&](const std::string& file) {
        int n = 0;
        // Each log line that contains the path followed by a colon adds one, so the total shows
        // that a file is reported once and not once per pass or entry.
        for (const std::string& line : log.lines) n += line.find(dir.file(file) + ":") != std::string::npos;
        return n;
    };
    EXPECT_EQ(linesAbout("QXTestModel.0.attributes.xml"), 1);
    EXPECT_EQ(linesAbout("QXTestModel.1.attributes.xml"), 1);
    EXPECT_TRUE(log.contains(dir.file("QXTestModel.0.attributes.xml") + ": no \"ROOT\" in its root dictionary"));
    EXPECT_TRUE(log.contains(dir.file("QXTestModel.1.attributes.xml") + ": \"ROOT\" is not an array"));
    EXPECT_TRUE(controller()->loadReport().brokenFiles.empty());
}

TEST_F(Loader, SkipsEntriesItCannotUse)
{
    controller()->registerClass("QXTestUnbuilt", nullptr); // named in the registry, no model yet
    // Six of the eight entries are skipped: a repeated id, an unknown class, a class without a
    // creator, a missing className, a className that is not text, and an element that is not a
    // dictionary. The last entry shows that loading goes on after them.
    dir.write("QXTestModel.0.attributes.xml", modelFile({
        entry("QXTestModel", "3", "first"),
        entry("QXTestModel", "3", "duplicate"),
        entry("QXNoSuchClass", "5", "unknown"),
        entry("QXTestUnbuilt", "6", "not built"),
        dict({kv("id", str("7"))}),
        dict({kv("className", dict({})), kv("id", str("8"))}),
        str("not an entry"),
        entry("QXTestModel", "9", "last"),
    }));
    // Neither entry can be applied: no model has the id 404, and the other entry has no id. They
    // count as skipped connections, apart from the skipped entries.
    dir.write("QXTestModel.0.connections.xml", modelFile({dict({kv("id", str("404"))}), dict({})}));
    // A "ROOT" key inside an entry is nothing special, and the file below whose "ROOT" is text has
    // no entries to count. The six skipped entries of the first file remain the total.
    dir.write("QXTestOther.0.attributes.xml", modelFile({dict({kv("className", str("QXTestOther")),
                                                               kv("ROOT", str("x"))})}));
    dir.write("QXTestComponent.0.attributes.xml", "<plist><dict><key>ROOT</key><string>x</string></dict></plist>");
    loadAll();
    EXPECT_EQ(namesOf("QXTestModel"), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(controller()->modelById(5), nullptr);
    EXPECT_EQ(controller()->loadReport().skippedEntries, 6u);
    EXPECT_EQ(controller()->loadReport().skippedConnections, 2u);
}

TEST_F(Loader, ConnectionsEntryAppliesOnlyToAModelOfItsFilesClass)
{
    dir.write("QXTestModel.0.attributes.xml", modelFile({entry("QXTestModel", "3", "model")}));
    dir.write("QXTestOther.0.attributes.xml", modelFile({entry("QXTestOther", "3", "same id"),
                                                         entry("QXTestComponent", "4", "part")}));
    // The id 3 exists, but it belongs to a QXTestModel while this file is for QXTestOther. The id
    // alone is not enough, so component 4 stays unattached.
    dir.write("QXTestOther.0.connections.xml", modelFile({dict({kv("id", str("3")), kv("components", array({str("4")}))})}));
    loadAll();
    auto* m = dynamic_cast<QXTestModel*>(controller()->modelById(3));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->className(), "QXTestModel");
    EXPECT_TRUE(m->components().empty());
}

TEST_F(Loader, DataEntryWinsOverARunTimeModelWithTheSameId)
{
    // Made before loading, so it holds id 1 when the stored entry with the same id arrives.
    QXModel* runtime = controller()->createModel("QXTestOther"); // counter id 1
    ASSERT_EQ(runtime->id(), 1u);
    dir.write("QXTestModel.0.attributes.xml", modelFile({entry("QXTestModel", "1", "stored"),
                                                         entry("QXTestModel", "2", "second")}));
    // This clash is between two stored entries; the one read first keeps the id and this one is
    // not created.
    dir.write("QXTestOther.0.attributes.xml", modelFile({entry("QXTestOther", "2", "clash with data")}));
    loadAll();
    EXPECT_EQ(controller()->modelById(1)->name(), "stored");
    // The run-time model is registered again under a fresh id, so code that holds the pointer can
    // go on using it.
    EXPECT_EQ(controller()->modelById(runtime->id()), runtime);
    EXPECT_GT(runtime->id(), 2u);
    // An id held by a model from the data is not taken over.
    EXPECT_EQ(controller()->modelById(2)->name(), "second");
    // Test is the default name of the model made at run time; the stored entry of this class did
    // not become a second one.
    EXPECT_EQ(namesOf("QXTestOther"), (std::vector<std::string>{"Test"}));

    // An entry that cannot be loaded leaves the run-time model where it is.
    unsigned int held = runtime->id();
    // The entry claims the id of the run-time model but has a class that cannot be built. The
    // model must not be moved aside before it is known that the entry can take its place.
    const std::string unknown = entry("QXNoSuchClass", std::to_string(held).c_str(), "x");
    controller()->applyDictionary(parse(dict({kv("ROOT", array({unknown}))})), 0, "QXNoSuchClass");
    EXPECT_EQ(runtime->id(), held);
    EXPECT_EQ(controller()->modelById(held), runtime);
}

TEST_F(Loader, GeneralSettingsReadAtStartUpAreNotReadTwice)
{
    dir.write("QXModelGeneralSettings.0.attributes.xml",
              modelFile({dict({kv("className", str("QXModelGeneralSettings")), kv("id", str("1")),
                               kv("Application Name", dict({kv("value", str("Game"))}))})}));
    controller()->clean();
    // loadData returns 0 when the file was loaded and, as checked further down, 1 when it is
    // missing.
    ASSERT_EQ(controller()->loadData(dir.file("QXModelGeneralSettings.0.attributes.xml"), 0), 0);
    QXModelGeneralSettings* first = QXModelGeneralSettings::sharedInstance();
    ASSERT_NE(first, nullptr);
    loadAll();
    // loadAll meets the same settings file again, yet the instance from start-up stays the only
    // one and keeps its address.
    EXPECT_EQ(controller()->modelsOfClass("QXModelGeneralSettings").size(), 1u);
    EXPECT_EQ(QXModelGeneralSettings::sharedInstance(), first);
    EXPECT_EQ(controller()->loadData(dir.file("missing.xml"), 0), 1);

    // A call after completion starts over: every model is released and the settings come again.
    first->retain();
    controller()->loadStep(dir.path());
    EXPECT_EQ(first->retainCount(), 1u);
    first->release();
    EXPECT_EQ(controller()->loadState().pass, QXLoadPass::Attributes);
    // The settings class comes first in the walk, so the single call that cleared the controller
    // has already read them again.
    ASSERT_NE(QXModelGeneralSettings::sharedInstance(), nullptr);
    EXPECT_EQ(QXModelGeneralSettings::sharedInstance()->applicationName(), "Game");
}

TEST_F(Loader, ReadsAFolderWrittenByPythonPlistlib)
{
    std::string command = "python3 '" QX_TEST_DIR "/model/make_fixture.py' '" + dir.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    loadAll();

    QXModelGeneralSettings* s = QXModelGeneralSettings::sharedInstance();
    ASSERT_NE(s, nullptr);
    // The two escaped bytes are one accented letter in UTF-8, and the ampersand and angle brackets
    // have to be escaped in the XML, so this covers both encoding and entities.
    EXPECT_EQ(s->applicationName(), "Fixture \xc3\xa9 & <Game>");
    EXPECT_EQ(s->gravity(), ccp(0, -30.5f));
    EXPECT_TRUE(s->fixedRotation());
    EXPECT_FALSE(s->forcedMovement());
    EXPECT_EQ(s->jumpKey(), 75);
    EXPECT_EQ(s->orientation(), 0);
    EXPECT_EQ(s->screenAdjustment(), 1);
    EXPECT_EQ(s->objectFrameEdgeState(1), 3);
    EXPECT_NE(qxDictionaryForKey(s->platformSpecificValues(), "ios"), nullptr);
    int major = 0, minor = 0, patch = 0;
    controller()->editorVersion(major, minor, patch);
    // Folds the three numbers into one comparison: 1, 4 and 2 give 100 + 40 + 2 = 142.
    EXPECT_EQ(major * 100 + minor * 10 + patch, 142);

    EXPECT_EQ(namesOf("QXTestModel"), (std::vector<std::string>{"first", "short"}));
    auto* first = dynamic_cast<QXTestModel*>(controller()->modelById(5));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->slots.floatValue(QXTestModel::Speed), 7.25f);
    EXPECT_FLOAT_EQ(first->slots.floatAttr(QXTestModel::Speed)->valueAtTime(0.5f, 1), 5.0f);
    QXModel* part = controller()->modelById(8);
    // The short-named file gave id 9 the component in the connections pass, taking it from 5.
    auto* shortModel = dynamic_cast<QXTestModel*>(controller()->modelById(9));
    ASSERT_NE(shortModel, nullptr);
    EXPECT_EQ(shortModel->components(), (std::vector<QXModel*>{part}));
    EXPECT_TRUE(first->components().empty());
    EXPECT_EQ(controller()->modelById(11), nullptr);
    EXPECT_EQ(controller()->loadReport().skippedEntries, 3u);
    // lastIdNumber keeps run-time ids clear of the editor's.
    EXPECT_GT(controller()->createModel("QXTestModel")->id(), 20u);
}

} // namespace
