/*
 * Keeps the shared lock map and its saved text in step, and runs registered actions after bulk
 * changes. A load or reset finishes changing the map before the first action runs, so listeners
 * see the final state and not a half-filled map. Single changes made directly on the map do not
 * pass through here.
 */
#include "host/store/QXPLockStates.h"

#include <vector>

#include "host/store/QXPRecordText.h"

using namespace qxp_record_text;

namespace {

struct LockListener {
    const void* owner;
    std::function<void()> action;
};

std::vector<LockListener>& listeners()
{
    static std::vector<LockListener> list;
    return list;
}

}  // namespace

void addLockListener(const void* owner, std::function<void()> action)
{
    // An empty function is dropped, since calling it in notifyLockListeners would throw.
    if (action) {
        listeners().push_back({owner, std::move(action)});
    }
}

void removeLockListeners(const void* owner)
{
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end();) {
        // erase returns the next element, which keeps the iterator valid.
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
    QXLockMap::shared().clear();
    notifyLockListeners();
}

std::string lockStatesString()
{
    const QXLockMap& map = QXLockMap::shared();
    std::string out;
    out.reserve(map.size() * 24);
    bool first = true;
    for (const QXLockMap::Entry& entry : map.entries()) {
        if (!first) {
            out += ';';
        }
        first = false;
        appendName(out, entry.first);
        out += entry.second ? ":1" : ":0";
    }
    return out;
}

void loadLockStates(const std::string& text)
{
    QXLockMap& map = QXLockMap::shared();
    map.clear();
    std::string name, flag;
    for (const std::string& record : splitRecords(text)) {
        if (!splitNameAndValues(record, &name, &flag)) {
            continue;
        }
        // An unreadable flag leaves this at 0, so the entry loads as unlocked.
        int locked = 0;
        NumberReader(flag) >> locked;
        map.setLocked(name, locked != 0);
    }
    notifyLockListeners();
}
