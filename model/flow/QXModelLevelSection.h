#pragma once
#include <vector>
#include "model/QXModel.h"

class QXModelLinker;
class QXModelObject;
class QXPAttributeFloat;

// A stretch of level: its placed objects, the joints between them and its streaming values.
class QXModelLevelSection : public QXModel {
public:
    QXModelLevelSection();
    ~QXModelLevelSection() override;

    bool isInitSection() const { return m_initSection; }
    bool isMuted() const { return m_muted; }
    bool isSolo() const { return m_solo; }
    int cooldownLeft() const { return m_cooldownLeft; }
    void setCooldownLeft(int cooldown) { m_cooldownLeft = cooldown; }
    // The distance at which the scene last queued the section (run time, not stored).
    float placementDistance() const { return m_placementDistance; }
    void setPlacementDistance(float distance) { m_placementDistance = distance; }
    int parentScreenId() const { return m_parentScreenId; }
    void setParentScreenId(int id) { m_parentScreenId = id; }
    int indexInScreen() const { return m_indexInScreen; }

    // Retaining lists of QXModelObject and QXModelLinker.
    cocos2d::CCArray* children() const { return m_children; }
    cocos2d::CCArray* childLinkers() const { return m_childLinkers; }
    void addChild(QXModelObject* child);
    void addChildLinker(QXModelLinker* linker);

    float startDistance() const;
    float endDistance() const;
    float width() const;
    float playCooldown() const;
    QXPAttributeFloat* startDistanceAttribute() const { return m_startDistance; }
    QXPAttributeFloat* endDistanceAttribute() const { return m_endDistance; }
    QXPAttributeFloat* widthAttribute() const { return m_width; }
    QXPAttributeFloat* playCooldownAttribute() const { return m_playCooldown; }

    // Also disables or enables every child.
    void setDisabled(bool disabled) override;
    void dropModelLinks() override;
    QXModel* clone() override;
    // A registered deep copy placed right after this section: its children cloned and the
    // joints between copied children. When excluding characters, characters and everything
    // joined to them through linkers stay out.
    QXModelLevelSection* duplicate(bool excludeCharacters);
    // The enabled sections of that screen in registry order.
    static std::vector<QXModelLevelSection*> sectionsOfScreen(int screenId);

    void initWithEntry(const cocos2d::CCPlistValue& entry) override;
    cocos2d::CCDictionary* getDictionary() override;
    void initConnectionsWithDictionary(cocos2d::CCDictionary* entry) override;
    cocos2d::CCDictionary* getConnectionsDictionary() override;

private:
    bool m_initSection = false;
    bool m_muted = false;
    bool m_solo = false;
    int m_cooldownLeft = 0;
    float m_placementDistance = 0.0f;
    cocos2d::CCArray* m_children;
    cocos2d::CCArray* m_childLinkers;
    int m_parentScreenId = -1;
    int m_indexInScreen = 0;
    QXPAttributeFloat* m_startDistance = nullptr;
    QXPAttributeFloat* m_endDistance = nullptr;
    QXPAttributeFloat* m_width = nullptr;
    QXPAttributeFloat* m_playCooldown = nullptr;
};
