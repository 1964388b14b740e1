#pragma once
#include <cstddef>
#include <functional>
#include <vector>

// Work that could not touch the world during a step. `QXPhysicsWorld` runs it right after
// `Step`. Each entry names the Box2D objects it uses (bodies, fixtures, joints), so destroying
// one drops the entries that would use it afterwards.
class QXPostStepQueue {
public:
    void push(std::function<void()> work, const void* subjectA = nullptr,
              const void* subjectB = nullptr, const void* subjectC = nullptr);
    // Runs the entries queued so far, in order; entries queued while running wait for the
    // next call.
    void run();
    // Forgets the entries that use `subject` (it is being destroyed), also while running.
    void dropEntriesOf(const void* subject);
    size_t size() const { return m_entries.size(); }
    bool running() const { return m_running; }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::function<void()> work;
        const void* subjects[3];
        bool uses(const void* subject) const
        {
            return subject &&
                   (subjects[0] == subject || subjects[1] == subject || subjects[2] == subject);
        }
    };
    std::vector<Entry> m_entries;
    std::vector<const void*> m_destroyedWhileRunning;
    bool m_running = false;
};
