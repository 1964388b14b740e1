/*
 * Pairs an insertion-ordered list with a hash index of list iterators, giving quick lookup by name
 * without losing the order. Both containers must change together, since each index entry points at
 * a list node.
 */
#include "model/catalog/QXLockMap.h"

QXLockMap& QXLockMap::shared()
{
    static QXLockMap map;
    return map;
}

bool& QXLockMap::lockedStateForName(const std::string& name)
{
    auto found = m_index.find(name);
    if (found != m_index.end())
        return found->second->second;
    m_entries.emplace_back(name, true);
    auto last = std::prev(m_entries.end());
    m_index.emplace(name, last);
    return last->second;
}

const bool* QXLockMap::find(const std::string& name) const
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &found->second->second;
}

void QXLockMap::clear()
{
    m_index.clear();
    m_entries.clear();
    // Advances even if the map was already empty, so a changed number means a clear took place,
    // not that flags were lost.
    ++m_generation;
}

bool& lockedStateForName(const std::string& name)
{
    return QXLockMap::shared().lockedStateForName(name);
}
