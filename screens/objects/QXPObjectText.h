#pragma once
#include <string>
#include "runtime/QXPObject.h"
#include "screens/QXPUiObject.h"

class QXModelObjectLabel;

// A label model shown as a bitmap-font text: fixed, a score of a record, or the loading
// counter. It replays the model's curves on the screen's track and fades out after the
// model's "Autohide" time.
//
// Ownership: the model is a plain pointer (the screen model keeps it alive); the label node is
// its child (tag 123), owned by the node tree.
class QXPObjectText : public QXPObject, public QXPUiObject {
public:
    static constexpr int kLabelTag = 123;
    static constexpr float kFadeSeconds = 2.0f;

    // Autoreleased; null for a null model.
    static QXPObjectText* create(QXModelObjectLabel* model);

    void update(float dt) override;
    void reset() override { m_time = 0.0f; }
    QXModelObject* model() override;
    void setAnimationTrack(int track) override { m_track = track; }
    void resetObject() override { reset(); }

    cocos2d::CCLabelBMFont* label() const;
    bool faded() const { return m_faded; }
    float time() const { return m_time; }

    // The text a score label shows for that record choice ("World", "Score Type", "Amount").
    static std::string scoreText(const std::string& world, const std::string& scoreType, const std::string& amount);

private:
    explicit QXPObjectText(QXModelObjectLabel* model);

    QXModelObjectLabel* m_model;
    float m_time = 0.0f;
    bool m_faded = false;
    int m_track = 0;
};
