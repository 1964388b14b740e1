#pragma once
#include "model/QXModel.h"

class QXModelObject;

// A composed animation: object models (usually images) as frames, kept in ascending z depth.
class QXModelAnimation : public QXModel {
public:
    QXModelAnimation();
    ~QXModelAnimation() override;

    int frameCount() const;
    // None out of range.
    QXModelObject* frameAt(int index) const;
    cocos2d::CCArray* frames() const { return m_frames; }
    // Appends (retained), then sorts by ascending z depth; equal depths keep their order.
    void addFrame(QXModelObject* frame);
    // Removes every frame model from the registry, then empties the list.
    void removeAllFrames();

    bool isLooped() const { return m_looped; }
    void setLooped(bool looped) { m_looped = looped; }
    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(float speed) { m_animationSpeed = speed; }

    void update(float dt) override;
    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;
    void remove() override;
    void dropModelLinks() override;
    // Copies every frame too.
    QXModel* clone() override;

private:
    void sortFrames();

    float m_animationSpeed = 1.0f;
    float m_duration = 0.0f;
    cocos2d::CCArray* m_frames;
    bool m_looped = true;
};
