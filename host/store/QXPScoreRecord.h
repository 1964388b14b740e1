#pragma once
#include <functional>
#include <memory>
#include <string>

// One measure of a world: the run in progress, its best and its sum over all runs, and the
// copy committed at the last checkpoint or completed world (which may carry a copy in turn).
// Copies are deep.
template <typename T>
class QXPScoreValue {
public:
    QXPScoreValue() = default;
    QXPScoreValue(const QXPScoreValue& other) { *this = other; }
    QXPScoreValue& operator=(const QXPScoreValue& other)
    {
        if (this != &other) {
            current = other.current;
            best = other.best;
            total = other.total;
            if (!other.saved) {
                saved.reset();
            } else if (saved) {
                *saved = *other.saved;
            } else {
                saved = std::make_unique<QXPScoreValue>(*other.saved);
            }
        }
        return *this;
    }
    QXPScoreValue(QXPScoreValue&&) = default;
    QXPScoreValue& operator=(QXPScoreValue&&) = default;

    T current = 0;
    T best = 0;
    T total = 0;
    std::unique_ptr<QXPScoreValue> saved;
};

// Distance, points and coins of one world, or of the whole game under the empty key.
class QXPScoreRecord {
public:
    // Commits: each value's saved copy (created zeroed when missing) takes its current value.
    void saveValues();
    // Rolls back: each current value becomes its saved copy's, 0 without a copy.
    void restoreValues();

    QXPScoreValue<float> distance;
    QXPScoreValue<int> points;
    QXPScoreValue<int> coins;
};

// The process-wide score table. Records stay at their address until the table is cleared or a
// score load drops their key.
QXPScoreRecord* scoreRecordForKey(const std::string& key);
// The record of the running scene; the whole-game record when no scene runs.
QXPScoreRecord* currentSceneScoreRecord();
void clearScoreRecords();

// The scene that runs, as the navigator knows it: its scene key, "" when there is none.
// Until a source is set no scene runs.
void setCurrentSceneKeySource(std::function<std::string()> source);
std::string currentSceneKey();

// The score text of the player store.
std::string saveScores();
// Reads a score text stored under `versionText` into the table. An empty stored version under
// a game that has one means the older six-number layout (a record that turns out longer makes
// the whole text read in the current layout); any other version, the current layout. With keep false the
// running values of keys already in the table carry over; with keep true they start at 0 and
// keys missing from the text stay. `currentVersion` only decides whether the change of editor
// version is logged: scores of another version are read all the same.
void loadScoresForVersion(const std::string& versionText, const std::string& currentVersion,
                          const std::string& text, bool keep);
// The same against the running game's editor version.
void loadScores(const std::string& versionText, const std::string& text, bool keep);
