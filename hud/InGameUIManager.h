#pragma once
// InGameUIManager: the interface shown during a match. It keeps the live scoreboard (refreshed every
// 1.25 s: ranks in FFA, sides and their balance bar in Teams, colour counts in Tag, whose full count
// ends the match after a two-second win notice), the FFA clock with its ten-second warning (its end
// completes the match once), the human's score, the fire and speed buttons (they answer the keys and
// the gamepad too, and flash when those are used), the skill and weather icon with its countdown, the
// damage and kill flashes, the notices, the control side and the arena floor's size. It hears the
// match through the context's events, opens the results panel at a completed FFA match and the
// statistics panel when the human leaves, and hides when the game returns to the menu.

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/BattleClock.h"
#include "hud/HudSettings.h"
#include "hud/ScoreBoardRows.h"
#include "match/PlayerController.h"

#include <memory>
#include <string>
#include <vector>

struct GameContext;
struct MatchLeftEvent;
class GameManager;
class SuccessPanelCtrl;
class PlayerStatisticPanel;

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Slider;
class OutlinedRect2D;
class Sprite;
class Text;
}  // namespace engine

class InGameUIManager : public engine::Component, public ISpeedButton, public ISkillIcons {
  public:
    enum class NotificationType { KillNotification = 0, TagModeEndNotification = 1, CustomNotification = 2 };
    static inline const std::string kCheckScoreBoard = "CheckScoreBoard";
    static inline const std::string kDisableBloodImage = "DisableBloodImage";
    static constexpr const char* kOptPosKey = "OptPos_Left";

    /// Builds the interface (hidden), its results and statistics panels, and registers the speed
    /// button and the skill icons with the match.
    static InGameUIManager& Build(engine::Scene& scene, GameContext& context);
    /// The interface of the running scene, if any.
    static InGameUIManager* instance();

    InGameUIManager(GameContext& context, HudSettings settings);

    // What the match drives.
    void Initialize();
    void InitScoreBoard();
    void CheckScoreBoard();
    void RecordBattleTime(int minute, int second);
    void CheckScoreText();
    void SetMapSize();
    void ShowBloodImage();
    void ShowCustomNotification(NotificationType type, const std::string& name,
                                PlayerController::TagModeColor winColor);
    /// 1 when the human placed first (FFA only; 0 in the other modes).
    int ShowSuccessPanel();
    void EndGame();
    void NoShowStatisticPanelOut();
    void SetOptPos();

    // Buttons.
    void ClickPauseButton();
    void ClickFireButton();
    void ClickAddSpeedButton();
    void ClickSuccessPanelExitButton();

    // ISpeedButton, ISkillIcons.
    engine::Image* SpeedFill() override;
    void ShowPassiveSkill(PasstiveSkillType type, float seconds) override;
    void ShowWeather(EffectType type, float seconds) override;
    void HideSkill() override;
    void ShowActiveSkill(ActiveSkillType type) override;
    void SetSkillIcoType(const std::string& icon, float cd);
    void SetNoneSKill();

    bool isTiming() const { return clock_.running(); }
    /// The notice shown, or empty.
    std::string NoticeText() const;
    const HudSettings& settings() const { return settings_; }

    // Widgets (filled by Build).
    engine::WeakRef<engine::GameObject> hudRoot;
    engine::WeakRef<engine::Text> scoreText, txtTime;
    engine::WeakRef<engine::GameObject> timePanel;
    engine::WeakRef<engine::GameObject> scoreBarParent;
    std::vector<engine::WeakRef<engine::Image>> scoreBarBackgrounds, countryIcos;
    std::vector<engine::WeakRef<engine::Text>> scoreBarTexts, barNameTexts, scoreBarScoreText;
    engine::WeakRef<engine::GameObject> teamBar;
    engine::WeakRef<engine::Slider> TeamScoreBar;
    engine::WeakRef<engine::Image> t1, t2;
    engine::WeakRef<engine::Text> txtT1Score, txtT2Score;
    engine::WeakRef<engine::Image> customNotification;
    engine::WeakRef<engine::Text> customNotificationText;
    engine::WeakRef<engine::Image> bloodImage, damageImage;
    bool damaged = false;
    engine::WeakRef<engine::RectTransform> btnSpeedRight, btnFire, skillIcoNode;
    engine::WeakRef<engine::Image> speedCDfill, skillIco, skillCdFill, fakeFixedImg;
    engine::WeakRef<engine::Button> pauseButton;
    engine::WeakRef<engine::OutlinedRect2D> MapSpriteRenderer;
    engine::WeakRef<SuccessPanelCtrl> successPanel;
    engine::WeakRef<PlayerStatisticPanel> playerStatisticPanel;
    int LastOptSet = 1;
    int ltiGainPasstiveFill = 0;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Listen();
    void OnMatchStart(bool ffa, int minutes, int seconds);
    void OnMatchLeft(const MatchLeftEvent& e);
    void Show(bool shown);
    void StopMatchTimers();
    void FillFfaRows(GameManager& gm, bool teams);
    void FillTagRows(GameManager& gm);
    void ShowRow(std::size_t row, bool shown);
    engine::Color TeamColor(const PlayerController& p) const;
    engine::Color TagBoardColor(PlayerController::TagModeColor color) const;
    /// The colour's localised name ("BLUE", ...).
    static std::string TagColorName(PlayerController::TagModeColor color);
    void PlaceControl(engine::RectTransform* control, glm::vec2 rest, bool right);
    void Pulse(engine::RectTransform* control);
    engine::Routine NoticeRoutine(NotificationType type);
    void EndTagMatch();
    PlayerController* ActiveHuman() const;

    /// The scoreboard's lists, kept between refreshes.
    struct BoardScratch {
        std::vector<PlayerController*> roster;
        std::vector<int> scores;
        std::vector<bool> ownSide;
        std::vector<int> order;
        std::vector<BoardRow> rows;
        std::vector<std::string> flags;  // the flag each row shows
    };

    GameContext* context_;
    HudSettings settings_;
    BoardScratch board_;
    BattleClock clock_;
    bool restTaken_ = false;
    bool tagEnding_ = false;
    int shownScore_ = -1;
    engine::RoutineHandle noticeRoutine_;
    std::string killFormat_ = "Killed : {0}", tagWinFormat_ = "{0} Has Won The Game !",
                rowFormat_ = "{0}: {1} {2}", tagRowFormat_ = "{0} - {1} Player";
};
