/*
 * Runs deferred work in the order it was pushed, skipping an entry once earlier work in the same
 * batch has destroyed an object it names.
 */
#include "physics/QXPostStepQueue.h"

#include <algorithm>

void QXPostStepQueue::push(std::function<void()> work, const void* subjectA, const void* subjectB,
                           const void* subjectC)
{
    m_entries.push_back(Entry{std::move(work), {subjectA, subjectB, subjectC}});
}

void QXPostStepQueue::run()
{
    if (m_running) {
        return;
    }
    // Taking the batch out first lets running work push or drop entries without disturbing this
    // loop.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_running = true;
    m_destroyedWhileRunning.clear();
    for (Entry& entry : entries) {
        const bool stale =
            std::any_of(m_destroyedWhileRunning.begin(), m_destroyedWhileRunning.end(),
                        [&entry](const void* gone) { return entry.uses(gone); });
        if (!stale) {
            entry.work();
        }
    }
    m_destroyedWhileRunning.clear();
    m_running = false;
}

void QXPostStepQueue::dropEntriesOf(const void* subject)
{
    if (!subject) {
        return;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [subject](const Entry& e) { return e.uses(subject); }),
                    m_entries.end());
    // The batch being run has left m_entries, so the erase above can't reach it; run() checks this
    // list before each entry instead.
    if (m_running) {
        m_destroyedWhileRunning.push_back(subject);
    }
}
