#pragma once
#include <cstdint>
#include "runtime/QXComponent.h"
#include "world/QXPObjectAsset.h"

class QXModelComponentHealth;
class QXPAnimationObject;

// Hit points with a damage cooldown (real time) and a delayed defeat: once health reaches 0 and
// the countdown of "Death Delay" ends, the owner enters state 4 on its next update. Each damage
// taken plays the damage animation once as the owner's state child 0.
//
// Ownership: the model is not owned; the damage animation is retained.
class QXComponentHealth : public QXComponent, public QXPDamageable {
public:
    QXComponentHealth() = default;
    ~QXComponentHealth() override;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;
    void ownerStateChanged() override;

    // False, with no effect, inside the cooldown of the previous damage.
    bool applyDamage(int amount, float cooldown);
    void startCountdown();
    void onDamageAnimationFinished();

    // QXPDamageable, for the asset's damage rule.
    void applyDamage(float damage, float delay) override { applyDamage(static_cast<int>(damage), delay); }
    float health() const override { return static_cast<float>(m_health); }
    void startDeathCountdown() override { startCountdown(); }

    int hitPoints() const { return m_health; }
    int lives() const { return m_lives; }
    bool isCountingDown() const { return m_countingDown; }
    float countdown() const { return m_countdown; }
    QXPAnimationObject* damageAnimation() const { return m_damageAnimation; }

    // The cooldown clock, in milliseconds of a monotonic clock; tests may replace it (null
    // restores the steady clock).
    using Clock = int64_t (*)();
    static void setClock(Clock clock);

private:
    QXModelComponentHealth* m_model = nullptr;
    QXPAnimationObject* m_damageAnimation = nullptr;
    int m_health = 0;
    int m_lives = 0;
    bool m_countingDown = false;
    float m_countdown = 0.0f;
    int64_t m_cooldownEnd = 0;
    bool m_shown = false;
};
