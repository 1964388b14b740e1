/*
 * Keeps a checkpoint record for each scene key and converts the whole table to and from one
 * string. Records are reached by key or through the current scene's key; saving walks them in
 * table order, and loading replaces the table's contents.
 */
#include "host/store/QXPCheckpointRecord.h"

#include "host/store/QXPRecordText.h"
#include "host/store/QXPScoreRecord.h"

using namespace qxp_record_text;

namespace {

struct CheckpointSlot {
    QXPCheckpointRecord record;
    CachedText<6> text;
};

QXPInsertionOrderedTable<CheckpointSlot>& checkpointTable()
{
    static QXPInsertionOrderedTable<CheckpointSlot> table;
    return table;
}

}  // namespace

// Asking for an unknown key adds a record for it, which the next save then writes out. The pointer
// leads into the table, so changes through it are changes to the stored record.
QXPCheckpointRecord* checkpointRecordForKey(const std::string& key)
{
    return &checkpointTable().findOrInsert(key).record;
}

QXPCheckpointRecord* currentCheckpointRecord()
{
    // An empty key means no current scene; returning null here avoids adding a record under an
    // empty name.
    std::string key = currentSceneKey();
    return key.empty() ? nullptr : checkpointRecordForKey(key);
}

void clearCheckpointRecords()
{
    checkpointTable().clear();
}

std::string saveCheckpoints()
{
    auto& table = checkpointTable();
    std::string out;
    out.reserve(table.size() * 64);
    for (auto* entry : table.order()) {
        const std::string* key = &entry->first;
        CheckpointSlot& slot = entry->second;
        const QXPCheckpointRecord& r = slot.record;
        // Separators go between records only, so the text neither starts nor ends with one.
        if (!out.empty()) {
            out += ';';
        }
        // These are the same six numbers that the text below is made of; a field added to one must
        // be added to the other.
        const CachedText<6>::Values values = {bitsOf(r.checkpointPoint.x), bitsOf(r.checkpointPoint.y),
                                              bitsOf(r.cameraPoint.x), bitsOf(r.cameraPoint.y),
                                              bitsOf(r.levelValue), bitsOf(r.sectionId)};
        slot.text.append(out, values, [&](std::string& text) {
            appendName(text, *key);
            text += ':';
            for (float f : {r.checkpointPoint.x, r.checkpointPoint.y, r.cameraPoint.x, r.cameraPoint.y,
                            r.levelValue}) {
                appendNumber(text, f);
                text += ' ';
            }
            appendNumber(text, r.sectionId);
        });
    }
    return out;
}

void loadCheckpoints(const std::string& text)
{
    auto& table = checkpointTable();
    // Emptied before parsing, so an empty text leaves no checkpoints.
    table.clear();
    std::string key, values;
    for (const std::string& record : splitRecords(text)) {
        // A record that cannot be split is skipped and the rest still load.
        if (!splitNameAndValues(record, &key, &values)) {
            continue;
        }
        // Starts afresh for each record, so no values carry over. The reading order must match the
        // writing order in saveCheckpoints.
        QXPCheckpointRecord r;
        NumberReader in(values);
        in >> r.checkpointPoint.x >> r.checkpointPoint.y >> r.cameraPoint.x >> r.cameraPoint.y >>
            r.levelValue >> r.sectionId;
        table.findOrInsert(key).record = r;
    }
}
