/*
 * Keeps the creators in one map that is built on first use, so classes registering during static
 * initialisation find it ready whatever order they run in.
 */
#include "screens/QXPUiObjectFactory.h"

#include <unordered_map>

namespace {

std::unordered_map<std::string, QXPUiObjectFactory::Row>& table()
{
    static std::unordered_map<std::string, QXPUiObjectFactory::Row> rows;
    return rows;
}

}  // namespace

void QXPUiObjectFactory::registerClass(const std::string& className, QXPUiPlacement placement,
                                       QXPUiObjectCreator create)
{
    table()[className] = Row{placement, std::move(create)};
}

void QXPUiObjectFactory::unregisterClass(const std::string& className)
{
    table().erase(className);
}

void QXPUiObjectFactory::clear()
{
    table().clear();
}

const QXPUiObjectFactory::Row* QXPUiObjectFactory::rowFor(const std::string& className)
{
    auto found = table().find(className);
    // A row with an empty creator counts as missing, so the caller can invoke what it gets.
    return found == table().end() || !found->second.create ? nullptr : &found->second;
}
