/*
 * Runs the main menu while the game is in its menu state. A state change switches the menu's
 * object on or off; OnEnable and OnDisable then take and give back its wallet subscriptions and
 * its place on the screen stack, while Initialize closes the panels and rewrites the texts. Button
 * handlers either change a setting and refresh its label or start a routine: Connect leads from
 * Play to the match, and Slide moves a panel together with the dimming and the press blocker.
 * Widgets are weak references, tested before each use.
 */
#include "menu/MenuUIManager.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/json/JsonSerializer.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Camera2D.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/NickNameList.h"
#include "match/PlayerController.h"
#include "menu/DialogTips.h"
#include "profile/UserData.h"
#include "shell/AppInfo.h"

namespace {

constexpr const char* kMenuPlayerNameKey = "PlayerName";
constexpr const char* kMenuFirstPlayKey = "FirstPlay";
constexpr const char* kMenuPopupRatedKey = "PopupRated";
constexpr float kMenuSpinPeriod = 0.07f;
// A step of 20 degrees every 0.07 seconds takes 18 steps, about 1.26 seconds, for a full turn.
constexpr float kMenuSpinDegrees = 20.0f;

// The slot is weak, so instance() gives null once the menu is destroyed, and being a local static
// it is made at its first use.
engine::WeakRef<MenuUIManager>& MenuSlot() {
    static engine::WeakRef<MenuUIManager> slot;
    return slot;
}

// A mode without a case of its own reads as "FFA".
const char* MenuModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Teams:
            return "Teams";
        case GameMode::Tag:
            return "Tag";
        default:
            return "FFA";
    }
}

}  // namespace

MenuSettings MenuSettings::Load() {
    const auto data = engine::Resources::SceneData("Menu");  // a missing file is logged there
    if (!data)
        return {};
    try {
        // Data that does not fit throws, and the handler returns a fresh MenuSettings, so the
        // result is never a mix of loaded and built-in values.
        return engine::JsonSerializer::FromTree<MenuSettings>(*data);
    } catch (const std::exception& e) {
        engine::Log::Error("scene data Menu does not fit: {}; using the built-in values", e.what());
        return {};
    }
}

// Both pointers are used later without a null test, so the game manager and its context must
// outlive the menu.
MenuUIManager::MenuUIManager(GameManager& gameManager)
    : gameManager_(&gameManager), context_(&gameManager.context()) {}

MenuUIManager* MenuUIManager::instance() {
    return MenuSlot().Get();
}

// These subscriptions belong in Awake and are not dropped in OnDisable: the menu is inactive
// during a match and still has to hear stateChanged to come back.
void MenuUIManager::Awake() {
    MenuSlot() = this;
    context_->services.playerName.Set(*this, this);
    context_->services.tips.Set(*this, this);
    // Shown on the menu state, hidden by a match; a left match may ask for the rate-us panel.
    context_->events.stateChanged.Subscribe(
        *this, [this](const StateChangeEvent& e) { OnStateChanged(e.state == GameState::Menu); });
    context_->events.rateUsRequested.Subscribe(*this, [this] {
        isShowRateUsPanel = true;
        // While the menu is hidden the flag just waits; Initialize looks at it when the menu
        // returns.
        if (gameObject().activeInHierarchy())
            ShowRateUsIfDue();
    });
    context_->events.controllerStarted.Subscribe(*this, [this] { Initialize(); });
}

void MenuUIManager::OnStateChanged(bool menu) {
    // The object already has the wanted state, so SetActive would not run OnEnable. For menu to
    // menu its work is started by hand; for match to match nothing is left to do.
    if (menu == gameObject().activeSelf()) {
        if (menu) {
            StartRoutine(ShowCharacterNextFrame());
            Initialize();
        }
        return;
    }
    if (!menu) {
        // Gives the camera back the size it had before the menu's close-up. A lensBefore_ of 0
        // means that no size is being held.
        if (engine::Camera2D* camera = gameManager_->virtualCamera.Get(); camera && lensBefore_ > 0.0f)
            camera->SetOrthographicSize(lensBefore_);
        lensBefore_ = 0.0f;
    }
    gameObject().SetActive(menu);
    // Must follow the activation: SlideIn does nothing on an inactive menu, and a due rate-us
    // panel would have its flag cleared without being shown.
    if (menu)
        Initialize();
}

void MenuUIManager::ShowCharacter() {
    // Before the controller has spawned the roster there is no character to show yet.
    PlayerController* human = gameManager_->playerInGame.Get();
    if (!human || gameManager_->playerList.empty())
        return;
    human->playerType = PlayerController::PlayerType::Player;
    human->gameObject().SetActive(true);
    human->Initialize(true, false);
    // On show in the open, with the camera close.
    const glm::vec2 spot = settings.characterSpot;
    human->transform().SetPosition({spot.x, spot.y, human->transform().position().z});
    if (engine::Camera2D* camera = gameManager_->virtualCamera.Get()) {
        // Remembered only on the first showing. A repeated one would otherwise save the menu's own
        // close size and hand that to the match.
        if (lensBefore_ <= 0.0f)
            lensBefore_ = camera->orthographicSize();
        camera->SetOrthographicSize(settings.lensSize);
        const glm::vec3 at = camera->transform().position();
        // With the built-in settings, spot {0, -7} and offset {0, -0.8} put the camera at {0,
        // -7.8}; its depth is kept.
        camera->transform().SetPosition(
            {spot.x + settings.cameraOffset.x, spot.y + settings.cameraOffset.y, at.z});
    }
}

engine::Routine MenuUIManager::ShowCharacterNextFrame() {
    // The state changes inside the match's own calls (a leave runs on from there): the character is
    // reset for show once they have returned.
    co_await engine::NextFrame{};
    ShowCharacter();
    // Over the arena's controls, which put themselves on the stack when they start.
    if (context_->screens)
        context_->screens->Push(*this, *this);
    ShowRankingButton();
}

void MenuUIManager::Start() {
    // Features built after the menu have registered by now.
    ShowRankingButton();
}

// Asked again at each showing of the menu, so a board that became available in the meantime gets
// its button.
void MenuUIManager::ShowRankingButton() {
    if (engine::GameObject* button = rankingBtnRoot.Get())
        button->SetActive(context_->services.rankingBoard->HasRankingBoard());
}

void MenuUIManager::ShowTips(const std::string& text) {
    if (Zanth::DialogTips* tips = Zanth::DialogTips::Instance())
        tips->ShowTips(text);
}

void MenuUIManager::OnEnable() {
    MenuSlot() = this;
    StartRoutine(ShowCharacterNextFrame());
    // The flag keeps one subscription per token. A second Subscribe would overwrite the token, and
    // the first could no longer be removed.
    if (!subscribed_) {
        coinToken_ =
            Zanth::UserData::actOnCoinChange.Subscribe(*this, [this](int, int, bool) { UpdateCoinText(); });
        diamondToken_ = Zanth::UserData::actOnDaimondChange.Subscribe(
            *this, [this](int, int, bool) { UpdataDiamondText(); });
        subscribed_ = true;
    }
    if (context_->screens)
        context_->screens->Push(*this, *this);
}

void MenuUIManager::OnDisable() {
    if (subscribed_) {
        Zanth::UserData::actOnCoinChange.Unsubscribe(coinToken_);
        Zanth::UserData::actOnDaimondChange.Unsubscribe(diamondToken_);
        subscribed_ = false;
    }
    if (engine::InputField* field = nameInputField.Get(); field && field->isFocused())
        field->OnFocusLost();
    if (context_->screens)
        context_->screens->Remove(*this);
    // Cleared here as well as in Connect: if the menu is hidden during the wait, a flag left set
    // would make ClickPlayButton ignore later presses.
    connecting_ = false;
    CancelInvoke("RotateLoading");
}

void MenuUIManager::OnDestroy() {
    // Clears the slot only if it still points here, so that destroying an older menu does not
    // unregister a newer one.
    if (MenuSlot().Get() == this)
        MenuSlot() = nullptr;
}

// The translated formats are kept as strings, so they have to be fetched again after a language
// change, before any text is built from them.
void MenuUIManager::RefreshFormats() {
    earnCoinTextFormat = engine::Localization::Translate("Earn {0}");
    dailyBonusDayTextFormat = engine::Localization::Translate("Day {0}");
    gameModeTextFormat = engine::Localization::Translate("Game Mode : {0}");
}

// Can run repeatedly: it brings the menu back to its closed state, with fresh texts, whatever was
// open before.
void MenuUIManager::Initialize() {
    RefreshFormats();
    for (const auto* panel :
         {&skinsPanel, &knifesPanel, &settingPanel, &signPanel, &taskPanel, &checkInPanel}) {
        if (engine::GameObject* p = panel->Get())
            p->SetActive(false);
    }
    // The sliding panels are also parked below the screen, because Slide starts from wherever a
    // panel stands.
    for (const auto* panel : {&settingPanel, &signPanel, &taskPanel, &checkInPanel}) {
        if (engine::GameObject* p = panel->Get())
            p->transform().SetLocalPosition({0.0f, kPanelHiddenY, 0.0f});
    }
    // The rate-us panel is not closed above, so the dimming behind it stays while it is open.
    if (engine::GameObject* dim = blackPanel.Get();
        dim && !(rateUsPanel.Get() && rateUsPanel.Get()->activeSelf()))
        dim->SetActive(false);
    currentLanguage = LanguagePick::Current();
    UpdateCoinText();
    UpdataDiamondText();
    RefreshModeText();
    ShowRateUsIfDue();
}

void MenuUIManager::ShowRateUsIfDue() {
    if (!isShowRateUsPanel || !rateUsPanel.Get())
        return;  // without the panel the flag stays set
    // Cleared before showing, so that one request leads to one showing.
    isShowRateUsPanel = false;
    rateUsPanel.Get()->transform().SetLocalPosition({0.0f, kPanelHiddenY, 0.0f});
    SlideIn(rateUsPanel);
}

void MenuUIManager::UpdateCoinText() {
    if (engine::Text* text = coinText.Get())
        text->text = std::to_string(Zanth::UserData::Instance().SelfData().CoinCount);
}

void MenuUIManager::UpdataDiamondText() {
    if (engine::Text* text = diamondText.Get())
        text->text = std::to_string(Zanth::UserData::Instance().SelfData().DaimondCount);
}

// In English, "Game Mode : {0}" with Teams becomes "Game Mode : Teams"; the mode name itself is
// not translated.
void MenuUIManager::RefreshModeText() {
    if (engine::Text* text = gameModeText.Get())
        text->text =
            engine::Format(gameModeTextFormat, std::string(MenuModeName(gameManager_->currentGameMode)));
}

void MenuUIManager::ClickPlayButton() {
    // A second press during the wait would start a second Connect.
    if (connecting_)
        return;
    engine::PlayerPrefs::SetInt(kMenuFirstPlayKey, 1);
    if (engine::InputField* field = nameInputField.Get(); field && field->isFocused())
        field->OnFocusLost();
    StartRoutine(Connect());
}

// Waits a fixed time under the spinner and checks the connection only afterwards. If the check
// fails, the menu stays and a tip is shown.
engine::Routine MenuUIManager::Connect() {
    connecting_ = true;
    if (engine::GameObject* text = connectionText.Get())
        text->SetActive(true);
    if (engine::Image* image = loadingImage.Get()) {
        image->gameObject().SetActive(true);
        const engine::WeakRef<engine::Image> spinner = image;
        // The timer is stopped by its name, so the string must match the CancelInvoke calls here
        // and in OnDisable.
        InvokeRepeating("RotateLoading", kMenuSpinPeriod, kMenuSpinPeriod, [spinner] {
            if (engine::Image* i = spinner.Get()) {
                glm::vec3 angles = i->transform().localEulerAngles();
                angles.z -= kMenuSpinDegrees;
                i->transform().SetLocalEulerAngles(angles);
            }
        });
    }
    co_await engine::WaitSeconds{kConnectSeconds};
    CancelInvoke("RotateLoading");
    if (engine::GameObject* text = connectionText.Get())
        text->SetActive(false);
    if (engine::Image* image = loadingImage.Get())
        image->gameObject().SetActive(false);
    // Reset before the check, so that Play works again after a failed one.
    connecting_ = false;
    if (gameManager_->CheckInternetConnection()) {
        gameManager_->StartGame();
    } else if (Zanth::DialogTips* tips = Zanth::DialogTips::Instance()) {
        tips->ShowTips(kNetFailTip);
    }
}

// Stepping left from FFA wraps round to Tag. This relies on FFA being the lowest and Tag the
// highest GameMode, with no gaps between.
void MenuUIManager::ClickGameModeLeftArrowButton() {
    int mode = static_cast<int>(gameManager_->currentGameMode) - 1;
    if (mode < static_cast<int>(GameMode::FFA))
        mode = static_cast<int>(GameMode::Tag);
    gameManager_->currentGameMode = static_cast<GameMode>(mode);
    RefreshModeText();
}

void MenuUIManager::ClickGameModeRightArrowButton() {
    int mode = static_cast<int>(gameManager_->currentGameMode) + 1;
    // The mirror case: stepping right from Tag wraps to FFA.
    if (mode > static_cast<int>(GameMode::Tag))
        mode = static_cast<int>(GameMode::FFA);
    gameManager_->currentGameMode = static_cast<GameMode>(mode);
    RefreshModeText();
}

void MenuUIManager::ClickSkinsPanel() {
    if (engine::GameObject* panel = skinsPanel.Get()) {
        panel->SetActive(true);
        // Shop panels appear at once instead of sliding; raising the wallet keeps the balance
        // visible over them.
        SetCoin_DiamondLay(kPanelOrder);
    }
}

void MenuUIManager::ClickKnifesPanel() {
    if (engine::GameObject* panel = knifesPanel.Get()) {
        panel->SetActive(true);
        SetCoin_DiamondLay(kPanelOrder);
    }
}

void MenuUIManager::ClickSettingPanel() {
    SlideIn(settingPanel);
}

void MenuUIManager::ClickSignPanelState(bool isOpen) {
    isOpen ? SlideIn(signPanel) : SlideOut(signPanel);
}

void MenuUIManager::ClickTaskPanelState(bool isOpen) {
    isOpen ? SlideIn(taskPanel) : SlideOut(taskPanel);
}

void MenuUIManager::ClickCheckInPanelState(bool isOpen) {
    isOpen ? SlideIn(checkInPanel) : SlideOut(checkInPanel);
}

// The number picks the panel: 8 slides the settings out, while 7 and 1 hide knifesPanel and
// skinsPanel at once and lower the wallet again. Other numbers do nothing.
void MenuUIManager::ClickExitButton(int exitTypeIndex) {
    switch (exitTypeIndex) {
        case 8:
            SlideOut(settingPanel);
            break;
        case 7:
            if (engine::GameObject* panel = knifesPanel.Get())
                panel->SetActive(false);
            SetCoin_DiamondLay(0);
            break;
        case 1:
            if (engine::GameObject* panel = skinsPanel.Get())
                panel->SetActive(false);
            SetCoin_DiamondLay(0);
            break;
        default:
            break;
    }
}

// Either answer closes the panel and is remembered. The store opens only for `true` with a
// non-empty address.
void MenuUIManager::ClickRateStarButton(bool goStore) {
    if (goStore && !gameManager_->androidURL.empty()) {
        AppInfo::Instance();  // the allowed hosts come with the application record
        engine::LinkOpener::Open(gameManager_->androidURL);
    }
    SlideOut(rateUsPanel);
    engine::PlayerPrefs::SetInt(kMenuPopupRatedKey, 1);
}

void MenuUIManager::ClickRamdonName() {
    const std::vector<std::string>& names = NickNameList::nameList();
    // The list must hold at least one name. Going through ChangeName gives a random name the same
    // cut and storage as a typed one.
    ChangeName(names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))]);
}

// The name is cut first, so the field and the preferences hold the same text. The field is set
// without notifying, since its onEndEdit handler leads back here.
void MenuUIManager::ChangeName(const std::string& name) {
    const std::string cut = GameManager::CutName(name, gameManager_->MaxNameLength);
    if (engine::InputField* field = nameInputField.Get())
        field->SetTextWithoutNotify(cut);
    engine::PlayerPrefs::SetString(kMenuPlayerNameKey, cut);
    if (PlayerController* human = gameManager_->playerInGame.Get())
        human->RefreshName(true);
}

// Prefers the text in the field, which may be newer than the stored name while the player is still
// typing.
std::string MenuUIManager::PlayerName() {
    if (const engine::InputField* field = nameInputField.Get())
        return field->text();
    return engine::PlayerPrefs::GetString(kMenuPlayerNameKey, "Player");
}

void MenuUIManager::ClickLeaderBoardButton() {
    context_->services.rankingBoard->ShowRankingBoard();
}

void MenuUIManager::ChangeCurrentLanguage() {
    // The language has to be applied first, because the formats and then the mode text are built
    // from it.
    LanguagePick::Apply(currentLanguage);
    RefreshFormats();
    RefreshModeText();
}

// Order 0 is the plain menu. Any other order hides the settings button and puts the mask one above
// the wallet: 6 would give wallet 6 and mask 7.
void MenuUIManager::SetCoin_DiamondLay(int sortingOrder) {
    if (engine::GameObject* root = settingBtnRoot.Get())
        root->SetActive(sortingOrder == 0);
    if (engine::Canvas* wallet = coinDiamondLayer.Get())
        wallet->sortingOrder = sortingOrder;
    if (engine::Canvas* mask = maskLayer.Get())
        mask->sortingOrder = sortingOrder == 0 ? 3 : sortingOrder + 1;
}

void MenuUIManager::SlideIn(const engine::WeakRef<engine::GameObject>& panel) {
    if (!panel.Get() || !gameObject().activeInHierarchy())
        return;
    StartRoutine(Slide(panel, {0.0f, 0.0f}, false));
}

void MenuUIManager::SlideOut(const engine::WeakRef<engine::GameObject>& panel) {
    if (!panel.Get() || !gameObject().activeInHierarchy())
        return;
    StartRoutine(Slide(panel, {0.0f, kPanelHiddenY}, true));
}

// Moves a panel to `target`, holding presses back on the way. A closing panel is deactivated only
// at the end, so that its way out can be seen.
engine::Routine MenuUIManager::Slide(engine::WeakRef<engine::GameObject> panel, glm::vec2 target,
                                     bool hideAtEnd) {
    if (engine::GameObject* blocker = ignoreRaycastPanel.Get())
        blocker->SetActive(true);
    if (engine::GameObject* dim = blackPanel.Get())
        dim->SetActive(!hideAtEnd);
    if (engine::GameObject* p = panel.Get())
        p->SetActive(true);
    float t = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        engine::GameObject* p = panel.Get();
        // A panel destroyed on the way ends the loop but not the routine, so the blocker below is
        // still released.
        if (!p)
            break;
        // Unscaled: a paused clock must not freeze the menu.
        t += engine::Time::UnscaledDeltaTime();
        const glm::vec3 from = p->transform().localPosition();
        // Each step starts from the current position with a growing share, so the panel speeds
        // towards its target. With frames of 0.1 s, the first covers 10% of the way and the second
        // 20% of the remaining 90%, 28% in all. The cap at 1 prevents overshooting.
        const glm::vec2 at = glm::mix(glm::vec2(from), target, std::min(t, 1.0f));
        p->transform().SetLocalPosition({at.x, at.y, from.z});
        if (t >= kSlideSeconds || at == target) {
            // Snapped, so a panel that ran out of time still lands where it belongs.
            p->transform().SetLocalPosition({target.x, target.y, from.z});
            break;
        }
    }
    if (engine::GameObject* blocker = ignoreRaycastPanel.Get())
        blocker->SetActive(false);
    if (hideAtEnd) {
        if (engine::GameObject* p = panel.Get())
            p->SetActive(false);
    }
}

bool MenuUIManager::OnAction(engine::GameAction action) {
    if (action != engine::GameAction::Pause)
        return false;
    // Escape closes the panel on top.
    for (const auto* panel : {&rateUsPanel, &settingPanel}) {
        // One press closes one panel, and the rate-us panel goes first when both are open.
        if (engine::GameObject* p = panel->Get(); p && p->activeSelf()) {
            // Escape puts the rate-us panel away unanswered: it may be offered again.
            if (panel == &rateUsPanel)
                SlideOut(rateUsPanel);
            else
                ClickExitButton(8);
            return true;
        }
    }
    for (const auto* panel : {&checkInPanel, &signPanel, &taskPanel}) {
        if (engine::GameObject* p = panel->Get(); p && p->activeSelf()) {
            SlideOut(*panel);
            return true;
        }
    }
    // With none of these panels open, Pause still counts as handled.
    return true;
}
