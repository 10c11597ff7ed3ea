#pragma once
// MenuUIManager: the main menu, shown whenever the match controller is in its menu state. It shows
// the player's character, the wallet, the game mode with its arrows and the nickname, opens the side
// panels, and its Play button starts a match after a short connection check ("Net Connet fail !"
// when there is no network). It is the menu's screen on the screen stack while shown (Escape closes
// the open panel) and it answers the match's question for the player's name.

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "menu/MenuSettings.h"
#include "shell/Languages.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class InputField;
class Scene;
class Sprite;
class Text;
}  // namespace engine

struct GameContext;
class GameManager;

class MenuUIManager : public engine::Component, public engine::Screen, public IPlayerName, public ITips {
  public:
    static constexpr const char* kNetFailTip = "Net Connet fail !";
    static constexpr float kPanelHiddenY = -1080.0f;
    static constexpr float kSlideSeconds = 0.6f;
    static constexpr float kConnectSeconds = 1.0f;
    static constexpr int kPanelOrder = 15;

    explicit MenuUIManager(GameManager& gameManager);

    /// Builds the menu (shown, since the game opens on it) and registers it as the name field.
    static MenuUIManager& Build(engine::Scene& scene, GameManager& gameManager);
    static MenuUIManager* instance();

    Languages currentLanguage = Languages::English;
    std::string earnCoinTextFormat = "Earn {0}";
    std::string dailyBonusDayTextFormat = "Day {0}";
    std::string gameModeTextFormat = "Game Mode : {0}";

    engine::WeakRef<engine::Text> coinText;
    engine::WeakRef<engine::Text> diamondText;
    engine::WeakRef<engine::Text> gameModeText;
    engine::WeakRef<engine::GameObject> skinsPanel;
    engine::WeakRef<engine::GameObject> knifesPanel;
    engine::WeakRef<engine::GameObject> settingPanel;
    engine::WeakRef<engine::GameObject> signPanel;
    engine::WeakRef<engine::GameObject> taskPanel;
    /// The check-in calendar (built by the progression feature).
    engine::WeakRef<engine::GameObject> checkInPanel;
    engine::WeakRef<engine::GameObject> rateUsPanel;
    engine::WeakRef<engine::GameObject> blackPanel;
    engine::WeakRef<engine::GameObject> ignoreRaycastPanel;
    engine::WeakRef<engine::GameObject> connectionText;
    engine::WeakRef<engine::Image> loadingImage;
    engine::WeakRef<engine::InputField> nameInputField;
    std::vector<std::shared_ptr<engine::Sprite>> RankSp;
    engine::WeakRef<engine::Canvas> coinDiamondLayer;
    engine::WeakRef<engine::Canvas> maskLayer;
    engine::WeakRef<engine::GameObject> settingBtnRoot;
    /// The leaderboard button, shown once a leaderboard panel answers.
    engine::WeakRef<engine::GameObject> rankingBtnRoot;
    bool isShowRateUsPanel = false;
    MenuSettings settings;

    void Initialize();
    void UpdateCoinText();
    void UpdataDiamondText();

    void ClickPlayButton();
    void ClickGameModeLeftArrowButton();
    void ClickGameModeRightArrowButton();
    void ClickSkinsPanel();
    void ClickKnifesPanel();
    void ClickSettingPanel();
    void ClickSignPanelState(bool isOpen);
    void ClickTaskPanelState(bool isOpen);
    void ClickCheckInPanelState(bool isOpen);
    void ClickExitButton(int exitTypeIndex);
    void ClickRateStarButton(bool goStore);
    void ClickRamdonName();
    void ChangeName(const std::string& name);
    void ClickLeaderBoardButton();
    void ChangeCurrentLanguage();
    void SetCoin_DiamondLay(int sortingOrder);

    /// True while the Play button's connection step runs.
    bool IsConnecting() const { return connecting_; }
    GameManager& gameManager() const { return *gameManager_; }

    // IPlayerName
    std::string PlayerName() override;

    // ITips
    void ShowTips(const std::string& text) override;

    // engine::Screen
    bool OnAction(engine::GameAction action) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine Connect();
    engine::Routine Slide(engine::WeakRef<engine::GameObject> panel, glm::vec2 target, bool hideAtEnd);
    void SlideIn(const engine::WeakRef<engine::GameObject>& panel);
    void SlideOut(const engine::WeakRef<engine::GameObject>& panel);
    void RefreshFormats();
    void ShowRankingButton();
    void RefreshModeText();
    void ShowRateUsIfDue();
    void OnStateChanged(bool menu);
    void ShowCharacter();
    engine::Routine ShowCharacterNextFrame();

    GameManager* gameManager_;
    GameContext* context_ = nullptr;
    bool connecting_ = false;
    std::uint64_t coinToken_ = 0;
    std::uint64_t diamondToken_ = 0;
    bool subscribed_ = false;
    /// The camera's lens before the menu brought it close (restored when a match starts).
    float lensBefore_ = 0.0f;
};
