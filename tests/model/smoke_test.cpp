/*
 * Checks that the controller can build the settings model from its class name, with its attribute
 * count and default keys in place, and that clean() leaves no shared settings instance behind.
 */
#include <gtest/gtest.h>
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"

TEST(ModelSmoke, GeneralSettingsDeclaresItsTable)
{
    QXModelController::sharedInstance()->clean();
    QXModel* model = QXModelController::sharedInstance()->createModel("QXModelGeneralSettings");
    auto* settings = dynamic_cast<QXModelGeneralSettings*>(model);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->attributeCount(), 47);
    EXPECT_EQ(settings->jumpKey(), 74);
    EXPECT_EQ(settings->moveUpKey(), 0x01000013);
    QXModelController::sharedInstance()->clean();
    EXPECT_EQ(QXModelGeneralSettings::sharedInstance(), nullptr);
}
