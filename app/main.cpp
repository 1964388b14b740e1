// Process entry. For now it reads the game's general settings, loads the whole data folder
// through the incremental loader and prints what it loaded; the window and the game loop come
// with the host layer.
#include <cstdio>
#include <string>
#include "cocos2d.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"

USING_NS_CC;

int main()
{
    QXModelController* controller = QXModelController::sharedInstance();
    controller->clean();
    controller->loadData("data/QXModelGeneralSettings.0.attributes.xml", 0);
    if (!QXModelGeneralSettings::sharedInstance()) {
        debugLog("ERROR! Unable to read data/QXModelGeneralSettings.0.attributes.xml");
        QXModelController::purgeSharedInstance();
        return 1;
    }

    do {
        controller->setRefreshEnabled(false, true);
        // Each step stands for one frame: drain what it autoreleased.
        CCPoolManager::sharedPoolManager()->pop();
    } while (!controller->loadStep("data"));
    controller->setRefreshEnabled(true, true);
    debugLog("End loading XML");

    std::string perClass;
    unsigned int classes = 0;
    for (const std::string& name : controller->classNames()) {
        size_t count = controller->modelsOfClassRef(name).size();
        if (count > 0) {
            perClass += " " + name + "=" + std::to_string(count);
            ++classes;
        }
    }
    const QXModelLoadReport& report = controller->loadReport();
    std::printf("Loaded \"%s\": %zu models in %u classes, %u entries skipped, %u connections skipped,"
                " %zu unreadable files:%s\n",
                QXModelGeneralSettings::sharedInstance()->applicationName().c_str(), controller->modelCount(),
                classes, report.skippedEntries, report.skippedConnections, report.brokenFiles.size(),
                perClass.c_str());

    QXModelController::purgeSharedInstance();
    CCPoolManager::sharedPoolManager()->finalize();
    return 0;
}
