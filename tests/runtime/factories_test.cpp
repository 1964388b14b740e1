// The runtime object factory and the component factory: creator tables by model class name.
#include "runtime_fixture.h"

#include "model/flow/QXModelComponent.h"

USING_NS_CC;
using namespace qxrt;

namespace {

using Factories = RuntimeTest;

// Lets a test choose the class name, which is the key the component factory looks up.
class TestComponentModel : public QXModelComponent {
public:
    explicit TestComponentModel(const std::string& className) : QXModelComponent(className) {}
};

TEST_F(Factories, ObjectsAreBuiltByTheExactClassName)
{
    // The model's class name goes into the object's name, so the check below can see that the
    // creator was handed the model itself.
    QXPObjectFactory::registerClass("QXModelObjectAssetUnit", [](QXModel* model) -> QXPObject* {
        return TestObject::create("unit of " + model->classNameRef(), kObjectKindUnit);
    });
    // A creator may call the factory again (an instance builds the model it references).
    QXPObjectFactory::registerClass("QXModelObjectInstance", [](QXModel*) -> QXPObject* {
        // This model lives on the stack for the nested call only. That works because the unit
        // creator copies its name into a string and keeps no pointer to it.
        FakeObjectModel target("QXModelObjectAssetUnit");
        return QXPObjectFactory::createFromModel(&target);
    });
    FakeObjectModel unit("QXModelObjectAssetUnit");
    FakeObjectModel instance("QXModelObjectInstance");
    // One letter longer than a registered name, so a prefix match would wrongly build it. The next
    // model has a name that was never registered.
    FakeObjectModel subclassName("QXModelObjectAssetUnitX");
    FakeObjectModel other("QXModelObjectAssetLight");

    auto* built = static_cast<TestObject*>(QXPObjectFactory::createFromModel(&unit));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, "unit of QXModelObjectAssetUnit");
    EXPECT_EQ(built->typeFlags(), kObjectKindUnit);
    EXPECT_NE(QXPObjectFactory::createFromModel(&instance), nullptr);
    EXPECT_EQ(QXPObjectFactory::createFromModel(&subclassName), nullptr);
    EXPECT_EQ(QXPObjectFactory::createFromModel(&other), nullptr);
    EXPECT_EQ(QXPObjectFactory::createFromModel(nullptr), nullptr);
    EXPECT_TRUE(QXPObjectFactory::hasClass("QXModelObjectAssetUnit"));

    // Re-registering replaces; an empty creator or unregistering removes.
    QXPObjectFactory::registerClass("QXModelObjectAssetUnit", [](QXModel*) -> QXPObject* { return nullptr; });
    EXPECT_EQ(QXPObjectFactory::createFromModel(&unit), nullptr);
    QXPObjectFactory::registerClass("QXModelObjectAssetUnit", nullptr);
    EXPECT_FALSE(QXPObjectFactory::hasClass("QXModelObjectAssetUnit"));
    QXPObjectFactory::unregisterClass("QXModelObjectInstance");
    EXPECT_EQ(QXPObjectFactory::createFromModel(&instance), nullptr);
}

TEST_F(Factories, ImagesComeFromTheImageCreatorWhenThereIsOne)
{
    FakeObjectModel image("QXModelObjectImage");
    EXPECT_EQ(QXPObjectFactory::createImage(&image, 1.0f, true), nullptr);
    // Both start with values the call below does not pass (0.5 and false), so a creator that was
    // not run, or got other arguments, shows up.
    float seenSpeed = 0.0f;
    bool seenLoop = true;
    // The lambda holds references to the two locals above. clear() drops it before they go out of
    // scope.
    QXPObjectFactory::setImageCreator([&](QXModelObject*, float speed, bool looped) -> CCNode* {
        seenSpeed = speed;
        seenLoop = looped;
        return TestImage::create("img");
    });
    EXPECT_NE(QXPObjectFactory::createImage(&image, 0.5f, false), nullptr);
    EXPECT_FLOAT_EQ(seenSpeed, 0.5f);
    EXPECT_FALSE(seenLoop);
    QXPObjectFactory::clear();
    EXPECT_EQ(QXPObjectFactory::createImage(&image, 1.0f, true), nullptr);
}

TEST_F(Factories, ComponentsAreBuiltAndInitialisedFromTheirModel)
{
    // The creator returns a bare new object and does not initialise it. The factory calls
    // initWithModel, which is why the call log holds exactly that one entry.
    QXComponent::registerCreator("QXModelComponentMove", []() -> QXComponent* { return new TestComponent("move"); });
    auto* move = keep(new TestComponentModel("QXModelComponentMove"));
    auto* settings = keep(new TestComponentModel("QXModelComponentCharacterGameplaySettings"));
    // Has a registered class name but is not a QXModelComponent, so the null it gives below comes
    // from the model's type and not from a failed lookup.
    auto* notComponent = keep(new FakeObjectModel("QXModelComponentMove"));

    QXComponent* component = QXComponent::createWithModel(move);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(static_cast<TestComponent*>(component)->initModel, static_cast<QXModelComponent*>(move));
    EXPECT_EQ(calls(), std::vector<std::string>{"move.initWithModel"});
    EXPECT_EQ(component->retainCount(), 1u) << "the caller's one reference, not autoreleased";
    EXPECT_FALSE(component->isActive());
    EXPECT_EQ(component->owner(), nullptr);

    EXPECT_EQ(QXComponent::createWithModel(settings), nullptr) << "read directly by its users";
    EXPECT_EQ(QXComponent::createWithModel(notComponent), nullptr);
    EXPECT_EQ(QXComponent::createWithModel(nullptr), nullptr);

    // The owner builds its components in the model's order and owns them.
    TestObject* owner = TestObject::create();
    owner->addComponent(component);
    // The settings model gives null, and addComponent must ignore it: the list below still holds
    // just the one component.
    owner->addComponent(QXComponent::createWithModel(settings));
    EXPECT_EQ(owner->components(), std::vector<QXComponent*>{component});
    EXPECT_EQ(component->owner(), owner);

    // The same model built a component above, so the null now comes from the missing creator.
    QXComponent::unregisterCreator("QXModelComponentMove");
    EXPECT_EQ(QXComponent::createWithModel(move), nullptr);
}

} // namespace
