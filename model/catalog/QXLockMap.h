#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

// The process-wide lock map: one locked flag per lock-button name ("Name" of the button model).
// A name met for the first time is entered locked. Entries are list nodes, so a reference to a
// flag survives every later insert; `clear` invalidates all of them, and whoever clears or
// refills the map tells the lock listeners afterwards so that they look their flags up again.
// Iteration is in insertion order, which is the order of the stored lock-state text.
class QXLockMap {
public:
    using Entry = std::pair<std::string, bool>;  // name, locked
    using Entries = std::list<Entry>;

    static QXLockMap& shared();

    // The flag of that name, entered as locked when absent. Valid until `clear`.
    bool& lockedStateForName(const std::string& name);
    // The flag of that name without entering it; null when absent.
    const bool* find(const std::string& name) const;
    bool contains(const std::string& name) const { return m_index.count(name) != 0; }
    // Sets the flag, entering the name first when absent.
    void setLocked(const std::string& name, bool locked) { lockedStateForName(name) = locked; }

    void clear();
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Read-only view in insertion order.
    const Entries& entries() const { return m_entries; }
    // Counts the clears, so that a holder of a flag reference can tell that it went stale.
    unsigned generation() const { return m_generation; }

private:
    Entries m_entries;
    std::unordered_map<std::string, Entries::iterator> m_index;
    unsigned m_generation = 0;
};

// Shorthand for QXLockMap::shared().lockedStateForName(name).
bool& lockedStateForName(const std::string& name);
