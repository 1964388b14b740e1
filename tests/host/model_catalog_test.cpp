/*
 * Checks the progress catalog, which answers questions about characters, refillable power-ups and
 * application settings from the models held by the shared controller. Each test fills the
 * controller with a few models, asks modelProgressCatalog() and compares the answers. The
 * fixture's helpers build those models, and the controller is emptied before and after each test
 * because it outlives them.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "host/store/QXPProgressCatalog.h"
#include "model/QXModel.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelScreen.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeString.h"

USING_NS_CC;

namespace {

// Characters are read by class and attribute name, so plain models carrying the attribute
// stand in for them here.
class ModelCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { QXModelController::sharedInstance()->clean(); }
    void TearDown() override { QXModelController::sharedInstance()->clean(); }

    QXModel* add(const std::string& className)
    {
        QXModel* model = new QXModel(className, "Model");
        QXModelController::sharedInstance()->addModel(model, -1);
        return model;
    }
    // Makes a character with its purchase method set. The attribute is added by name, since a
    // plain QXModel does not carry it by itself.
    QXModel* character(const char* method)
    {
        QXModel* model = add("QXModelAssetCharacter");
        static_cast<QXPAttributeEnum*>(model->addAttribute("Purchase Method", kQXAttrEnum))->setValue(method);
        return model;
    }
    // Makes a power-up button whose action is the id of a power-up model written as text, and puts
    // it on a screen unless told otherwise.
    QXModel* powerupButton(const std::string& function, float maxRefill, bool onScreen = true)
    {
        QXModelController* controller = QXModelController::sharedInstance();
        auto* button = static_cast<QXModelObjectButtonPowerup*>(controller->createModel("QXModelObjectButtonPowerup"));
        // kAction is an index of the base class and kMaxRefill one of the derived class, so each
        // is looked up through a pointer of its own class.
        auto* base = static_cast<QXModelObjectButton*>(button);
        static_cast<QXPAttributeEnum*>(base->attribute(QXModelObjectButton::kAction))->setValue(function);
        static_cast<QXPAttributeFloat*>(button->attribute(QXModelObjectButtonPowerup::kMaxRefill))->setValue(maxRefill);
        if (onScreen) {
            // The screen is made on first use and shared by later buttons of the same test.
            // GoogleTest builds a new fixture for each test, so the pointer never refers to a
            // screen that an earlier clean() removed.
            if (!m_screen) {
                m_screen = static_cast<QXModelScreen*>(controller->createModel("QXModelScreen"));
            }
            m_screen->addChild(button);
        }
        return button;
    }
    QXModelScreen* m_screen = nullptr;
};

TEST_F(ModelCatalogTest, ReadsCharactersAndPowerupButtonsByName)
{
    character("kInGameCurrency");
    character("kFree");
    add("QXModelAssetCharacter");  // no method at all
    QXModel* shield = add("QXModelAssetPowerup");
    QXModel* magnet = add("QXModelAssetPowerup");
    powerupButton(std::to_string(shield->id()), 2.9f);
    powerupButton(std::to_string(magnet->id()), 0.0f);  // not refillable
    powerupButton("987654", 3.0f);                       // names no model
    powerupButton(std::to_string(magnet->id()), 1e30f);  // clamped, not undefined
    powerupButton(std::to_string(shield->id()), 5.0f, false);  // on no screen

    QXPProgressCatalog* catalog = modelProgressCatalog();
    EXPECT_EQ(catalog->characterCount(), 3);
    EXPECT_FALSE(catalog->isCharacterFree(0));
    EXPECT_TRUE(catalog->isCharacterFree(1));
    EXPECT_FALSE(catalog->isCharacterFree(2));
    // Index 3 is one past the last of the three characters and must answer false.
    EXPECT_FALSE(catalog->isCharacterFree(3));

    std::vector<QXPProgressCatalog::Refill> refills = catalog->refillablePowerups();
    // Two of the five buttons count. Those with a zero refill, an unknown id or no screen are left
    // out, and the rest keep the order in which they were created.
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills[0].powerupId, shield->id());
    // The fraction is cut off, not rounded: 2.9 gives 2. The off-screen button for the same
    // power-up asks for 5 and must not change this.
    EXPECT_EQ(refills[0].maxRefill, 2);
    EXPECT_EQ(refills[1].powerupId, magnet->id());
    // 1e30 does not fit an int, and converting it directly would be undefined, so the largest int
    // is expected.
    EXPECT_EQ(refills[1].maxRefill, 2147483647);
}

TEST_F(ModelCatalogTest, ReadsTheGeneralSettings)
{
    QXPProgressCatalog* catalog = modelProgressCatalog();
    // Without a settings model the version is an empty string. The same catalog pointer is asked
    // again further down, so it must look the model up at each call instead of remembering this
    // answer.
    EXPECT_EQ(catalog->editorVersionText(), "");
    QXModel* model = QXModelController::sharedInstance()->createModel("QXModelGeneralSettings");
    auto* settings = dynamic_cast<QXModelGeneralSettings*>(model);
    ASSERT_NE(settings, nullptr);
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(std::to_string(settings->id())), "id");
    entry->setObject(CCString::create("1.4.2"), "_ewVersion");
    settings->initWithDictionary(entry);
    // Set after initWithDictionary, so reading the entry cannot replace the name.
    static_cast<QXPAttributeString*>(settings->attributeNamed("Application Name"))->setValue("Sky Hopper");

    EXPECT_EQ(catalog->editorVersionText(), "1.4.2");
    EXPECT_EQ(catalog->applicationName(), "Sky Hopper");
    // No director loop runs in this test, so the autoreleased dictionary and strings are let go by
    // hand.
    CCPoolManager::sharedPoolManager()->finalize();
}

}  // namespace
