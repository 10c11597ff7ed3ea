#pragma once
// PlayerController: one character of the arena, the human or a bot (they differ by playerType). It
// holds the character's progress (score, level and the size, speed and throw range they give), its
// hearts, kill streak, skin and colour, its ring of eight weapons and its name plate, and it is
// re-initialised at every spawn. The class is split by concern: PlayerController.cpp (spawn and the
// per-frame step), PlayerProgress.cpp, PlayerHealth.cpp, PlayerAppearance.cpp, PlayerWeapons.cpp,
// PlayerContacts.cpp, PlayerCombat.cpp (hits, death, respawn), PlayerShields.cpp, PlayerThrow.cpp.

#include "common/GameContext.h"
#include "common/GameTypes.h"
#include "common/MatchServices.h"
#include "common/SkillTypes.h"
#include "common/WeaponHolder.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "match/CharacterParts.h"
#include "match/CharacterSettings.h"
#include "match/LevelCfg.h"
#include "shell/ICharacterUpdate.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Rigidbody2D;
class Collider2D;
class SpriteRenderer;
class TextMesh;
class Image;
}  // namespace engine

class BotBrain;
class BaseWeapon;
class PlaySkillManager;
class SkinCtrl;

class PlayerController : public WeaponHolder, public ICharacterUpdate {
  public:
    enum class PlayerType { Player = 0, AI = 1 };
    enum class TeamModeColor { Blue = 0, Red = 1 };
    enum class TagModeColor { Blue = 0, Red = 1, Green = 2, Purple = 3 };

    explicit PlayerController(CharacterSettings settings = {}, CharacterParts parts = {});

    // Identity and links.
    PlayerType playerType = PlayerType::AI;
    int playerIndex = 0;
    std::string name;
    std::string countryCode;
    std::string countrySP;  // logical image path of the flag
    int Rank = 1;
    engine::WeakRef<BotBrain> aiController;
    engine::WeakRef<PlaySkillManager> skillManager;
    TeamModeColor currentTeamModeColor = TeamModeColor::Blue;
    TagModeColor currentTagModeColor = TagModeColor::Blue;
    TagModeColor temporaryTagModeColor = TagModeColor::Blue;
    /// The character's own nodes, filled by its builder.
    CharacterParts parts;

    // Progress.
    int currentScore() const { return _curScore; }
    void SetCurrentScore(int value);
    int curScore() const { return _curScore; }
    int maxScore = 0;
    int curLevel() const { return _curLevel; }
    void SetCurLevel(int value);
    const LevelCfg* curLevelATB = nullptr;
    int UpToNextLevelNeedScore = 0;
    int SliderMinValue = 0;
    float SliderExpValueToNext() const { return expFill_; }
    void SetSliderExpValueToNext(float value);
    int GetCoins = 0;
    int killCounter = 0;
    int ContinuKillCount() const { return contineKillCount; }
    void SetContinuKillCount(int value);
    float timeAlive = 0.0f;

    void EatFood(int xp);
    void CheckInfo();

    /// This character's pool of experience food it drops on death.
    std::vector<engine::WeakRef<engine::GameObject>> myXpFoods;
    /// The pellet being swallowed, if any.
    engine::WeakRef<engine::GameObject> eatingFoodTarget;

    // Contacts (PlayerContacts.cpp): food, experience food, hearts and pick-ups are eaten on touch.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// Pushes the character away from the contact point with an impulse of `force`, without a spin.
    void BouncingEffect(const engine::Collision2D& collision, float force);
    /// The suction skill's area took `other`: food, hearts and experience food are eaten and pulled in.
    void InSucker(engine::Collider2D& other);
    /// Where the last weapon touched: most of the way from the weapon to this character.
    glm::vec3 glowPos{0.0f};
    /// Grants what a mystery item holds: mostly a skill, sometimes a weather effect.
    void SetSkill_Effect();
    /// Takes a pellet: swallowed over 0.5 s (it shrinks and is drawn toward this character), then
    /// switched off.
    void SwallowFood(engine::GameObject& food);
    static constexpr float kSwallowSeconds = 0.5f;

    // What a mystery item can grant.
    const std::vector<ActiveSkillType> seedActiveSkillType{ActiveSkillType::AddAtk, ActiveSkillType::Frozen};
    const std::vector<PasstiveSkillType> seedPasstiveSkillType{
        PasstiveSkillType::BlackHoleShield, PasstiveSkillType::FireDistenceDouble, PasstiveSkillType::Sucker};
    const std::vector<EffectType> seedEffectType{EffectType::Dark, EffectType::Fog, EffectType::Fog};
    /// The weather feature's view of this character: the effect on it, and putting one on. Left empty,
    /// a character never has weather and a weather draw gives nothing.
    std::function<EffectType()> curWeakPassiveEffect;
    std::function<void(EffectType)> setWeakPassiveEffect;

    // Movement (PlayerMovement.cpp). Directions are 3D with x across and z up the screen.
    void Move(const glm::vec3& inputVector);
    void AddMoveSpeed(engine::Image* imgCDfill);
    void ReSetSpeedAddParam();
    void SetFrozenMove();
    void SetAreaForzen();
    void CloseAreaForzen();
    static float GetAngle2DFloat(const glm::vec3& v);
    glm::quat GetFireAngle2DQuaternion(const glm::vec3& v);
    static glm::quat GetRealAngle2DQuanterion(const glm::vec3& v);
    glm::vec3 moveDir{0.0f};
    float runSpeed = 0.0f;
    static constexpr float SpeedFact = 3.0f;
    static constexpr float SpeedFrozenFact = 0.6f;
    int ltdSpeedId = 0;
    int ltidFrozenSet = 0;
    float diff_angle = 0.0f;

    // Health.
    int currentHealth() const { return _currentHealth; }
    void SetCurrentHealth(int value);
    void CheckHealth();
    void IncreaseHealth();
    int HeartSlots() const;
    int HealthLimit = 1;

    // Derived stats.
    float currentPlayerSize = 1.0f;
    float currentMovementSpeed = 0.0f;
    float currentFireDistance = 10.0f;
    float currentKnifeFlyTime = 0.0f;
    const CharacterSettings& settings() const { return settings_; }

    // State flags.
    bool isDeath = false;
    bool isMove = false;
    bool isFire = false;
    bool onlyRotation = false;
    bool isHaveShield = true;
    bool isInvincible = false;
    bool isChangeMode = false;
    bool isPointDonw = false;
    bool isBeForzenNow = false;
    bool isSpeedUsing = false;
    float addSpeedFact = 1.8f;
    float speedMult = 1.0f;
    glm::quat newRotation{1, 0, 0, 0};
    std::string murdererName;

    // Appearance.
    SKINTYPE SkinType() const { return _SkinType; }
    void SetSkinType(SKINTYPE value);
    void ResetSkin();
    void ChangeBodeColor(const engine::Color& c);
    engine::Color currentColor{1, 1, 1, 1};
    engine::GameObject* curSkin() const;
    engine::SpriteRenderer* faceRenderer() const;
    engine::GameObject* handTransform() const;
    void RefreshName(bool isRefreshText);

    // Weapons.
    WEAPONTYPE WeaponType() const { return _weaponType; }
    void SetWeaponType(WEAPONTYPE value);
    void SetCurUseKnife();
    void InitKnives();
    void CheckCurrentKnife();
    void SetNextAtkEffect();
    void IgnoreKnife(BaseWeapon& weapon);
    const std::vector<engine::WeakRef<BaseWeapon>>& weapons() const { return weapons_; }
    int currentKnifeIndex = 0;
    int FireCount = 1;
    static constexpr int kRingSize = 8;

    /// (Re)spawn: fresh when `ReliveInGame` is false, a respawn keeping half the score otherwise.
    void Initialize(bool isMainMenuUse, bool ReliveInGame);
    void UpdateMe() override;

    /// Shields the character for `time` seconds (each call schedules its own end; the earliest wins).
    void OpenShieldOn(float time);
    void ShieldOff();
    /// Four seconds untouchable, then a one-second shield.
    void SetInvincible();
    void SetInvincibleOff();

    // Throwing (PlayerThrow.cpp).
    /// A throw along the aim node, unless dead, a throw is out or one is already on its way.
    void Fire();
    /// The human aims: the aim arrow turns along `dir` (zero: the last movement direction).
    void SetFireArrDir(const glm::vec3& dir);
    /// The human lets go of the aim: a throw along `dir` (zero: the last movement direction).
    void AirFire(const glm::vec3& dir);
    /// The carried effect of the next throw's last weapon; uses up one charge of the active skill.
    AdditionalEffect GetSkillEffect();
    /// A throw routine has started and not yet sent its weapons.
    bool IsThrowPending() const { return firePending_; }

    // Damage and death (PlayerCombat.cpp).
    /// A hit by `otherPlayer`'s weapon; with no attacker, a removal from the match.
    void TakingDamage(PlayerController* otherPlayer, int atk);
    void OnDeath(bool Eixt);
    void DeathKnives();
    void FallXpFoods(int mScore);
    void AiSpawnAgain();
    bool IsOpponent(const PlayerController& other) const;

    void Awake() override;

    /// The run's shared context (the arena controller's), where the character raises its events.
    GameContext& Context() const override;

    // What its weapons and the ones that touch it ask (WeaponHolder).
    engine::GameObject* WeaponHand() const override { return handTransform(); }
    engine::GameObject* WeaponsContainer() const override;
    engine::Collider2D* BodyCollider() const override;
    bool HoldsPassive(PasstiveSkillType skill) const override;
    bool IsHuman() const override { return playerType == PlayerType::Player; }
    void OnThrowEnded() override;
    void OnWeaponTouch(const WeaponTouch& touch) override;
    void OnExplosionHit(WeaponHolder& owner, int atk) override;
    void SetAreaFrozen(bool frozen) override;

    /// The body's animation parameters ("Speed", "isDeath", "tAtk", "tHit"), when it has them.
    engine::Animator* BodyAnimator() const;

  private:
    /// The human's throw, asked by its controls.
    class ThrowAnswer : public IHumanThrow {
      public:
        void Throw(PlayerController& human, std::optional<glm::vec3> direction) override;
    };
    engine::Routine FireAttack();
    engine::Routine ShieldAnimation();
    engine::Routine TakeDamageAnimation();
    void StartThrow();
    void StopThrowRoutine();
    void ShowHit();
    /// The hit flash, sound, shake and rumble of a hit that landed.
    void HitFeedback(PlayerController& attacker);
    void FinishLeave();
    void TintBody(const engine::Color& c);
    bool firePending_ = false;
    engine::RoutineHandle fireRoutine_;
    engine::RoutineHandle shieldRoutine_;
    engine::RoutineHandle hitRoutine_;
    /// Leaving the match was asked for while dying or dead: the death ends as a leave.
    bool leaving_ = false;
    ThrowAnswer throwAnswer_;

    /// The human's speed button fill (bots have none).
    engine::Image* SpeedFill() const;
    void ApplySpeedFill(float fill, float alpha);
    void EndFreeze();
    engine::Routine DeathAnimation(bool isExit);
    engine::Routine ScaleColorAnimation();
    bool deathScaleDone_ = false;
    // The steps of a spawn, in order.
    void PlaceAtRandom();
    void ResetBody();
    void ResetScore(bool relive);
    void ResetStatsAndRing();
    void ReadyBot();
    void ReadyHuman();
    void ApplySpawnShield(bool isMainMenuUse);
    void ApplyModeColor();
    void ApplyBodyScale();
    void ShowNamePlate();
    void RefreshLevelText();

    CharacterSettings settings_;
    int _curScore = 0;
    int _curLevel = 0;
    float expFill_ = 0.0f;
    int contineKillCount = 0;
    int _currentHealth = 0;
    SKINTYPE _SkinType = SKINTYPE::None;
    WEAPONTYPE _weaponType = WEAPONTYPE::Other;
    engine::WeakRef<engine::GameObject> _curSkin;
    std::vector<engine::WeakRef<engine::SpriteRenderer>> skinSp;
    std::vector<engine::WeakRef<BaseWeapon>> weapons_;
};
