/*
 * Holds the scores of the process by key and turns them into text and back. A save walks the table
 * and reuses the cached text of each record whose numbers are unchanged. A load parses the whole
 * text into a separate map before it touches the table, then drops missing keys if asked and moves
 * the results in. The running value is not written itself; only best, total and the saved copy
 * reach the text.
 */
#include "host/store/QXPScoreRecord.h"

#include <algorithm>
#include <unordered_map>

#include "base/DebugLog.h"
#include "host/store/QXPProgressCatalog.h"
#include "host/store/QXPRecordText.h"

using namespace qxp_record_text;

namespace {

// Six numbers per value: best, total, whether a copy is kept, and the copy's three.
constexpr size_t kRecordNumbers = 18;

// The cached text sits beside its record. Map nodes do not move on a rehash, so pointers from
// scoreRecordForKey survive later insertions.
struct ScoreSlot {
    QXPScoreRecord record;
    CachedText<kRecordNumbers> text;
};

using ScoreTable = std::unordered_map<std::string, ScoreSlot>;
using ParsedScores = std::unordered_map<std::string, QXPScoreRecord>;

ScoreTable& scoreTable()
{
    static ScoreTable table = [] {
        ScoreTable t;
        t.max_load_factor(1.0f);
        t.rehash(8);
        return t;
    }();
    return table;
}

std::function<std::string()>& sceneKeySource()
{
    static std::function<std::string()> source;
    return source;
}

// Written in place of the empty key, because parseScores skips records with an empty name.
const char kGlobalKey[] = "<qxp_score_global>";

// Copies only the running value. With current 120 and best 300, a new copy holds 120, 0 and 0.
template <typename T>
void saveCopy(QXPScoreValue<T>& value)
{
    if (!value.saved) {
        value.saved = std::make_unique<QXPScoreValue<T>>();
    }
    value.saved->current = value.current;
}

// The copy stays in place, so a second restore returns to the same value. Best and total are not
// rolled back.
template <typename T>
void restoreCopy(QXPScoreValue<T>& value)
{
    value.current = value.saved ? value.saved->current : 0;
}

// Best 10, total 25 and a copy of 4, 0, 0 give "10 25 1 4 0 0"; without a copy the text is "10 25
// 0". A copy inside the copy is not written.
template <typename T>
void appendValue(std::string& out, const QXPScoreValue<T>& value)
{
    appendNumber(out, value.best);
    out += ' ';
    appendNumber(out, value.total);
    if (value.saved) {
        out += " 1 ";
        appendNumber(out, value.saved->current);
        out += ' ';
        appendNumber(out, value.saved->best);
        out += ' ';
        appendNumber(out, value.saved->total);
    } else {
        out += " 0";
    }
}

// Must cover every number appendValue prints, or a change to the omitted one would leave stale
// cached text. The pointer is passed by reference, so each call continues where the last one
// stopped.
template <typename T>
void packValue(uint32_t*& out, const QXPScoreValue<T>& value)
{
    *out++ = bitsOf(value.best);
    *out++ = bitsOf(value.total);
    *out++ = value.saved ? 1 : 0;
    *out++ = value.saved ? bitsOf(value.saved->current) : 0;
    *out++ = value.saved ? bitsOf(value.saved->best) : 0;
    *out++ = value.saved ? bitsOf(value.saved->total) : 0;
}

CachedText<kRecordNumbers>::Values packRecord(const QXPScoreRecord& record)
{
    // Three values of six numbers fill all 18 places, so none stays uninitialized.
    CachedText<kRecordNumbers>::Values values;
    uint32_t* out = values.data();
    packValue(out, record.distance);
    packValue(out, record.points);
    packValue(out, record.coins);
    return values;
}

// The reader stays failed after the first bad number, so the numbers behind it, including those of
// later values, keep their zeros.
template <typename T>
void readValue(NumberReader& in, QXPScoreValue<T>& value)
{
    int hasCopy = 0;
    in >> value.best >> value.total >> hasCopy;
    if (in.ok() && hasCopy != 0) {
        value.saved = std::make_unique<QXPScoreValue<T>>();
        in >> value.saved->current >> value.saved->best >> value.saved->total;
    }
}

// Best and total are raised to at least the running value: best 100, total 400 and current 150
// become best 150, total 400.
template <typename T>
void carryCurrent(QXPScoreValue<T>& value, T current)
{
    value.current = current;
    value.best = std::max(value.best, current);
    value.total = std::max(value.total, current);
}

// Parses the whole text into `parsed`. In the older layout, false as soon as a record shows
// the current layout's length.
bool parseScores(const std::string& text, bool olderLayout, bool keep, ParsedScores* parsed)
{
    const ScoreTable& running = scoreTable();
    std::string key, values;
    for (const std::string& record : splitRecords(text)) {
        if (!splitNameAndValues(record, &key, &values) || key.empty()) {
            continue;
        }
        if (key == kGlobalKey) {
            key.clear();
        }
        QXPScoreRecord score;
        NumberReader in(values);
        if (olderLayout) {
            // Six numbers have five blanks between them. The shortest record of the current layout
            // has nine numbers and eight blanks, so more than five tells them apart.
            if (std::count(values.begin(), values.end(), ' ') > 5) {
                return false;
            }
            in >> score.distance.best >> score.distance.total >> score.points.best >>
                score.points.total >> score.coins.best >> score.coins.total;
        } else {
            readValue(in, score.distance);
            readValue(in, score.points);
            readValue(in, score.coins);
        }
        auto before = running.find(key);
        // With keep set, the running values stay at the 0 they were created with.
        if (!keep && before != running.end()) {
            const QXPScoreRecord& old = before->second.record;
            carryCurrent(score.distance, old.distance.current);
            carryCurrent(score.points, old.points.current);
            carryCurrent(score.coins, old.coins.current);
        }
        (*parsed)[key] = std::move(score);
    }
    return true;
}

}  // namespace

void QXPScoreRecord::saveValues()
{
    saveCopy(distance);
    saveCopy(points);
    saveCopy(coins);
}

void QXPScoreRecord::restoreValues()
{
    restoreCopy(distance);
    restoreCopy(points);
    restoreCopy(coins);
}

QXPScoreRecord* scoreRecordForKey(const std::string& key)
{
    // An unknown key gets a zeroed record, so the result is never null, but the lookup also adds
    // that key to the next saved text.
    return &scoreTable()[key].record;
}

QXPScoreRecord* currentSceneScoreRecord()
{
    return scoreRecordForKey(currentSceneKey());
}

void clearScoreRecords()
{
    scoreTable().clear();
}

void setCurrentSceneKeySource(std::function<std::string()> source)
{
    sceneKeySource() = std::move(source);
}

std::string currentSceneKey()
{
    return sceneKeySource() ? sceneKeySource()() : std::string();
}

std::string saveScores()
{
    std::string out;
    out.reserve(scoreTable().size() * 64);
    bool first = true;
    // Not a const loop, because append may refresh the slot's cached text.
    for (auto& entry : scoreTable()) {
        if (!first) {
            out += ';';
        }
        first = false;
        const QXPScoreRecord& record = entry.second.record;
        // The function runs only when the packed numbers differ from the cached ones. The key
        // needs no comparison, as a slot belongs to one key.
        entry.second.text.append(out, packRecord(record), [&](std::string& text) {
            if (entry.first.empty()) {
                text += kGlobalKey;
            } else {
                appendName(text, entry.first);
            }
            text += ':';
            appendValue(text, record.distance);
            text += ' ';
            appendValue(text, record.points);
            text += ' ';
            appendValue(text, record.coins);
        });
    }
    return out;
}

void loadScoresForVersion(const std::string& versionText, const std::string& currentVersion,
                          const std::string& text, bool keep)
{
    // When both versions are empty, the current layout is read.
    bool olderLayout = versionText != currentVersion && versionText.empty();
    if (versionText != currentVersion && !versionText.empty()) {
        // Progress outlives game updates: the layout has not changed since versions were stored.
        debugLog("[QXPScoreRecord] - scores stored by editor version %s, read for version %s",
                 versionText.c_str(), currentVersion.c_str());
    }
    ParsedScores parsed;
    if (!parseScores(text, olderLayout, keep, &parsed)) {
        // The failed attempt may already have stored records read in the older layout.
        parsed.clear();
        parseScores(text, false, keep, &parsed);
    }

    // Records of surviving keys are updated in place, so pointers to them stay good.
    ScoreTable& table = scoreTable();
    if (!keep) {
        for (auto it = table.begin(); it != table.end();) {
            // Erasing destroys the record, so pointers to a dropped key die here.
            it = parsed.count(it->first) ? std::next(it) : table.erase(it);
        }
    }
    for (auto& entry : parsed) {
        // The slot's cached text is left alone; the next save compares the numbers and remakes it
        // if they changed.
        table[entry.first].record = std::move(entry.second);
    }
}

void loadScores(const std::string& versionText, const std::string& text, bool keep)
{
    loadScoresForVersion(versionText, modelProgressCatalog()->editorVersionText(), text, keep);
}
