// Model registry: class table, registration by id and class, ids, clean and the refresh switch.
#include "model_test_util.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"

// Exercises the shared model controller through small registries that each test builds for itself,
// mostly from QXTestModel. Models get in through createModel, which also registers them, or
// through addModel after being made with new or constructModel. Ownership follows registration: a
// registered model belongs to the registry until clean or removal, and a refused or removed one
// has to be released by the test. Ids are set by reading an entry with an "id", which is how the
// tests provoke clashes, moves and counter wrap.
USING_NS_CC;
using namespace qxtest;

namespace {

using Controller = ModelTest;

// Order matters as well as the count: the names are checked at both ends and at two places between
// them, so inserting a class near the front shifts the later ones and fails.
TEST_F(Controller, ClassRegistryListsTheSixtyEightClassesInOrder)
{
    // The exact count below holds only for the built-in list, so names registered earlier have to
    // be dropped first.
    controller()->resetClassRegistry();
    const std::vector<std::string>& names = controller()->classNames();
    ASSERT_EQ(names.size(), 68u);
    EXPECT_EQ(names.front(), "QXModelAnimation");
    EXPECT_EQ(names[3], "QXModelGeneralSettings");
    EXPECT_EQ(names[32], "QXModelObjectAsset");
    EXPECT_EQ(names.back(), "QXModelObjectSwipeControl");
    EXPECT_TRUE(controller()->hasCreator("QXModelGeneralSettings"));
    EXPECT_EQ(controller()->createModel("QXNoSuchClass"), nullptr);

    // Re-registering a name replaces its creator and keeps its place.
    controller()->registerClass("QXModelAtlas", qxCreateModel<QXTestModel>);
    // Index 1 and the size of 68 together show that the name was neither moved to the end nor
    // listed twice.
    EXPECT_EQ(controller()->classNames()[1], "QXModelAtlas");
    EXPECT_EQ(controller()->classNames().size(), 68u);
    EXPECT_TRUE(controller()->hasCreator("QXModelAtlas"));
}

// The class list grows from {a} to {b, a} with index 0, then to {b, a, c}, because 57 lies past
// the end and is treated as the end.
TEST_F(Controller, AddModelPlacesByIndexAndRefusesATakenId)
{
    QXModel* a = controller()->createModel("QXTestModel");
    QXModel* b = new QXTestModel();
    controller()->addModel(b, 0);
    QXModel* c = new QXTestModel();
    controller()->addModel(c, 57);
    EXPECT_EQ(controller()->modelsOfClass("QXTestModel"), (std::vector<QXModel*>{b, a, c}));
    EXPECT_EQ(controller()->indexOfModelInClass(c), 2);
    EXPECT_EQ(controller()->firstModelOfClass("QXTestModel"), b);
    EXPECT_EQ(controller()->firstModelOfClass("QXTestOther"), nullptr);

    // Takes over the id of a while still unregistered. Nothing objects at that point; the clash is
    // found only when addModel is called.
    QXTestModel* clash = new QXTestModel();
    clash->initWithDictionary(parse(dict({kv("id", str(std::to_string(a->id())))})));
    controller()->addModel(clash, -1);
    EXPECT_EQ(controller()->modelById(a->id()), a);
    EXPECT_EQ(controller()->modelsOfClass("QXTestModel").size(), 3u);
    // The lookup goes by the model itself and not by its id, so -1 is returned although that id is
    // registered.
    EXPECT_EQ(controller()->indexOfModelInClass(clash), -1);
    clash->release(); // never registered: still the caller's
}

// Removal must compare the model and not just its id, or a stranger with a copied id would push
// out the registered model.
TEST_F(Controller, RemoveModelLeavesAnotherModelsEntryAlone)
{
    QXModel* registered = controller()->createModel("QXTestModel");
    QXTestModel* stranger = new QXTestModel();
    stranger->initWithDictionary(parse(dict({kv("id", str(std::to_string(registered->id())))})));
    controller()->removeModel(stranger);
    EXPECT_EQ(controller()->modelById(registered->id()), registered);
    EXPECT_EQ(controller()->modelsOfClass("QXTestModel").size(), 1u);
    stranger->release();
}

// Reading a new id into a registered model moves its entry. Here a goes from 1 to 500, which frees
// 1 and lifts the counter; the later move onto the id of b is refused, and a stays at 500.
TEST_F(Controller, ChangeModelIdMovesOnlyOntoAFreeId)
{
    QXModel* a = controller()->createModel("QXTestModel");
    QXModel* b = controller()->createModel("QXTestModel");
    unsigned int bId = b->id();
    a->initWithDictionary(parse(dict({kv("id", str("500"))})));
    EXPECT_EQ(controller()->modelById(500), a);
    EXPECT_EQ(controller()->modelById(1), nullptr);
    EXPECT_GE(controller()->idCounter(), 500u);

    LogCapture log;
    a->initWithDictionary(parse(dict({kv("id", str(std::to_string(bId)))})));
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(a->id(), 500u);
    EXPECT_EQ(controller()->modelById(500), a);
    EXPECT_EQ(controller()->modelById(bId), b);
}

// Registering a model whose id came from data pushes the counter past that id: after 40 the next
// new model gets 41.
TEST_F(Controller, CounterStaysAboveRegisteredIds)
{
    QXTestModel* stored = new QXTestModel();
    stored->initWithDictionary(parse(dict({kv("id", str("40"))})));
    controller()->addModel(stored, -1);
    QXModel* later = controller()->createModel("QXTestModel");
    EXPECT_EQ(later->id(), 41u);
    EXPECT_EQ(controller()->modelById(41), later);

    // A data id at the top of the range makes the counter wrap; it still skips taken ids.
    controller()->clean();
    // The largest id comes last. One more than 4294967295 wraps to 0 in a 32-bit unsigned int, 0
    // and 1 are taken, so the next model gets 2.
    for (const char* id : {"0", "1", "4294967295"}) {
        QXTestModel* model = new QXTestModel();
        model->initWithDictionary(parse(dict({kv("id", str(id))})));
        controller()->addModel(model, -1);
    }
    QXModel* wrapped = controller()->createModel("QXTestModel");
    EXPECT_EQ(wrapped->id(), 2u);
    EXPECT_EQ(controller()->modelById(2), wrapped);
    EXPECT_EQ(controller()->modelCount(), 4u);
}

TEST_F(Controller, CleanReleasesModelsAndResetsState)
{
    QXModel* m = controller()->createModel("QXTestModel");
    // The extra reference keeps m readable after clean. The count is then 1, which shows that the
    // registry gave up exactly its own reference.
    m->retain();
    // Turned off first, so that the checks after clean can tell a reset from a value that never
    // changed.
    controller()->setRefreshEnabled(false, false);
    EXPECT_FALSE(QXModelController::refreshMirror());
    controller()->clean();
    EXPECT_EQ(m->retainCount(), 1u);
    m->release();
    EXPECT_TRUE(controller()->modelsOfClass("QXTestModel").empty());
    EXPECT_EQ(controller()->modelCount(), 0u);
    EXPECT_TRUE(controller()->isRefreshEnabled());
    EXPECT_TRUE(QXModelController::refreshMirror());
    // Class registrations survive clean, while the id counter starts again, so the next model has
    // id 1.
    EXPECT_TRUE(controller()->hasCreator("QXTestModel"));
    EXPECT_EQ(controller()->createModel("QXTestModel")->id(), 1u);
}

// One emitter is registered beforehand and one is not. Adding the particles model registers the
// loose one without listing the other twice; removing it takes out both, even the one that was
// registered on its own.
TEST_F(Controller, ParticlesBringTheirEmittersIntoAndOutOfTheRegistry)
{
    QXModel* particles = controller()->constructModel("QXModelObjectAssetParticles");
    auto* list = dynamic_cast<QXPAttributeParticlesEmitters*>(particles->attributeNamed("Emitters"));
    ASSERT_NE(list, nullptr);
    QXModel* registered = controller()->createModel("QXModelObjectAssetParticlesEmitter");
    QXModel* loose = controller()->constructModel("QXModelObjectAssetParticlesEmitter");
    list->addEmitter(registered);
    list->addEmitter(loose);

    controller()->addModel(particles, -1);
    EXPECT_EQ(controller()->modelById(loose->id()), loose);
    EXPECT_EQ(controller()->modelsOfClass("QXModelObjectAssetParticlesEmitter"),
              (std::vector<QXModel*>{registered, loose}));

    controller()->removeModel(particles);
    EXPECT_EQ(controller()->modelById(particles->id()), nullptr);
    EXPECT_EQ(controller()->modelById(loose->id()), nullptr);
    EXPECT_EQ(controller()->modelById(registered->id()), nullptr);
    EXPECT_TRUE(controller()->modelsOfClass("QXModelObjectAssetParticlesEmitter").empty());
    // Removed models belong to the caller again.
    particles->release();
    loose->release();
    registered->release();
}

TEST_F(Controller, RefreshSwitchChangesOnlyOnADifferentValue)
{
    // Repeats the value expected at the start, which must leave refresh on. The later calls change
    // it, and the static mirror has to follow the instance each time.
    controller()->setRefreshEnabled(true, true);
    EXPECT_TRUE(controller()->isRefreshEnabled());
    controller()->setRefreshEnabled(false, true);
    EXPECT_FALSE(controller()->isRefreshEnabled());
    EXPECT_FALSE(QXModelController::refreshMirror());
    controller()->setRefreshEnabled(true, true);
    EXPECT_TRUE(QXModelController::refreshMirror());
}

TEST_F(Controller, EditorVersionReadsThreeNumbers)
{
    // Missing settings and an empty text both give 2.0.0. Otherwise reading stops at the first
    // part that is not a number and the rest become 0: "3.x.7" gives 3.0.0, so the 7 is not used.
    struct Case {
        const char* text; // null: no general settings
        int major, minor, patch;
    } cases[] = {
        {nullptr, 2, 0, 0}, {"1.4.2", 1, 4, 2}, {"", 2, 0, 0}, {"3.x.7", 3, 0, 0}, {"5", 5, 0, 0}, {"1.9", 1, 9, 0},
    };
    for (const Case& c : cases) {
        // Removes the settings of the previous case and restarts the ids, so the new settings
        // model gets id 1, the same id its entry carries.
        controller()->clean();
        if (c.text) {
            QXModel* settings = controller()->createModel("QXModelGeneralSettings");
            settings->initWithDictionary(parse(dict({kv("id", str("1")), kv("_ewVersion", str(c.text))})));
        }
        // No case expects a negative number, so an output that was left unset shows up as -1.
        int major = -1, minor = -1, patch = -1;
        controller()->editorVersion(major, minor, patch);
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "none");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "none");
        EXPECT_EQ(patch, c.patch) << (c.text ? c.text : "none");
    }
}

// The template argument is the class the caller expects, and the text is a tag that appears in the
// log line. A registered model of another class gives null and a log line; an unknown id gives
// null as well.
TEST_F(Controller, TypedLookupRejectsAnotherClass)
{
    QXModel* m = controller()->createModel("QXTestModel");
    QXModel* c = controller()->createModel("QXTestComponent");
    LogCapture log;
    EXPECT_EQ(controller()->modelById<QXModelComponent>(m->id(), "QXTest"), nullptr);
    EXPECT_TRUE(log.contains("[QXTest] - object type id mismatch"));
    EXPECT_EQ(controller()->modelById<QXModelComponent>(c->id(), "QXTest"), c);
    EXPECT_EQ(controller()->modelById<QXModel>(12345, "QXTest"), nullptr);
}

} // namespace
