#include "host/store/QXPCheckpointRecord.h"

#include "host/store/QXPRecordText.h"
#include "host/store/QXPScoreRecord.h"

using namespace qxp_record_text;

namespace {
QXPInsertionOrderedTable<QXPCheckpointRecord>& checkpointTable()
{
    static QXPInsertionOrderedTable<QXPCheckpointRecord> table;
    return table;
}
}  // namespace

QXPCheckpointRecord* checkpointRecordForKey(const std::string& key)
{
    return &checkpointTable().findOrInsert(key);
}

QXPCheckpointRecord* currentCheckpointRecord()
{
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
    for (const std::string* key : table.order()) {
        const QXPCheckpointRecord& r = table.at(*key);
        if (!out.empty()) {
            out += ';';
        }
        appendName(out, *key);
        out += ':';
        for (float f : {r.checkpointPoint.x, r.checkpointPoint.y, r.cameraPoint.x, r.cameraPoint.y, r.levelValue}) {
            appendNumber(out, f);
            out += ' ';
        }
        appendNumber(out, r.sectionId);
    }
    return out;
}

void loadCheckpoints(const std::string& text)
{
    auto& table = checkpointTable();
    table.clear();
    std::string key, values;
    for (const std::string& record : splitRecords(text)) {
        if (!splitNameAndValues(record, &key, &values)) {
            continue;
        }
        QXPCheckpointRecord r;
        NumberReader in(values);
        in >> r.checkpointPoint.x >> r.checkpointPoint.y >> r.cameraPoint.x >> r.cameraPoint.y >>
            r.levelValue >> r.sectionId;
        table.findOrInsert(key) = r;
    }
}
