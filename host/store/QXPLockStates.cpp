#include "host/store/QXPLockStates.h"

#include <vector>

#include "host/store/QXPRecordText.h"

using namespace qxp_record_text;

namespace {

struct LockListener {
    const void* owner;
    std::function<void()> action;
};

QXPInsertionOrderedTable<bool>& lockTable()
{
    static QXPInsertionOrderedTable<bool> table;
    return table;
}

std::vector<LockListener>& listeners()
{
    static std::vector<LockListener> list;
    return list;
}

}  // namespace

bool& lockedStateForName(const std::string& name)
{
    return lockTable().findOrInsert(name, true);
}

bool hasLockedState(const std::string& name)
{
    return lockTable().find(name) != nullptr;
}

size_t lockStateCount()
{
    return lockTable().size();
}

void addLockListener(const void* owner, std::function<void()> action)
{
    if (action) {
        listeners().push_back({owner, std::move(action)});
    }
}

void removeLockListeners(const void* owner)
{
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end();) {
        it = it->owner == owner ? list.erase(it) : std::next(it);
    }
}

void notifyLockListeners()
{
    auto& list = listeners();
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].action();
    }
}

void resetLockStates()
{
    lockTable().clear();
    notifyLockListeners();
}

std::string lockStatesString()
{
    auto& table = lockTable();
    std::string out;
    out.reserve(table.size() * 24);
    bool first = true;
    for (const std::string* name : table.order()) {
        if (!first) {
            out += ';';
        }
        first = false;
        appendName(out, *name);
        out += table.at(*name) ? ":1" : ":0";
    }
    return out;
}

void loadLockStates(const std::string& text)
{
    auto& table = lockTable();
    table.clear();
    std::string name, flag;
    for (const std::string& record : splitRecords(text)) {
        if (!splitNameAndValues(record, &name, &flag)) {
            continue;
        }
        int locked = 0;
        NumberReader(flag) >> locked;
        table.findOrInsert(name) = locked != 0;
    }
    notifyLockListeners();
}
