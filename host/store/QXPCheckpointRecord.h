#pragma once
#include <string>
#include "base/CCGeometry.h"

// Where a world resumes: the checkpoint in game-field coordinates, the offset the scene keeps
// with it (its camera point), the level value of the checkpoint's section and the section id.
// A zero checkpoint point means there is none.
struct QXPCheckpointRecord {
    cocos2d::CCPoint checkpointPoint;
    cocos2d::CCPoint cameraPoint;
    float levelValue = 0.0f;
    int sectionId = 0;
};

// The process-wide checkpoint table, by scene key, in insertion order. Records stay at their
// address until the table is cleared (which every checkpoint load does).
QXPCheckpointRecord* checkpointRecordForKey(const std::string& key);
// The record of the running scene (see setCurrentSceneKeySource), or null when none runs.
QXPCheckpointRecord* currentCheckpointRecord();
void clearCheckpointRecords();

// The checkpoint text of the player store.
std::string saveCheckpoints();
void loadCheckpoints(const std::string& text);
