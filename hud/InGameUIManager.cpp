/*
 * Runs the match's interface: match events set it up or close it, Update drives the flash, score
 * and clock each frame, and button handlers pass presses on to the human player. OnMatchStart
 * resets what the last match left behind, so it must run before each match. Widgets are held
 * through weak references and looked up at each use, so a missing one is skipped. Delayed work
 * (the score board, the blood image, notices, the skill icon) is cancelled before it is started
 * again, so old timers cannot act on new content. The end of a tag match is itself driven by a
 * notice running out.
 */
#include "hud/InGameUIManager.h"

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HudWidgets.h"
#include "hud/MatchLeave.h"
#include "hud/PlayerStatisticPanel.h"
#include "hud/SuccessPanelCtrl.h"
#include "match/GameManager.h"

#include <algorithm>

namespace {

engine::WeakRef<InGameUIManager>& Instance() {
    static engine::WeakRef<InGameUIManager> current;
    return current;
}

// An index outside the list gives an empty string, which callers take as "no icon": with four
// icons, both -1 and 4 give "".
std::string IconAt(const std::vector<std::string>& icons, int index) {
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)] : "";
}

}  // namespace

InGameUIManager* InGameUIManager::instance() {
    return Instance().Get();
}

InGameUIManager::InGameUIManager(GameContext& context, HudSettings settings)
    : context_(&context), settings_(std::move(settings)) {
    // The newest manager becomes the one instance() returns.
    Instance() = this;
}

void InGameUIManager::Start() {
    // A match may have started before this runs and placed the controls already.
    if (!restTaken_)
        SetOptPos();
}

// ---- match moments ----

void InGameUIManager::OnMatchStart(bool ffa, int minutes, int seconds) {
    Show(true);
    SetOptPos();
    Initialize();
    SetNoneSKill();
    ShowActiveSkill(ActiveSkillType::None);
    CheckScoreText();
    if (engine::GameObject* time = timePanel.Get())
        time->SetActive(ffa);
    if (ffa) {
        RecordBattleTime(minutes, seconds);
    } else {
        // A clock still running from an earlier FFA match would otherwise report time-out in this
        // one.
        clock_.Stop();
    }
}

void InGameUIManager::Initialize() {
    // Cancelled first, so that a second match does not leave two score board timers running.
    CancelInvoke(kCheckScoreBoard);
    InvokeRepeating(kCheckScoreBoard, settings_.scoreBoardFirstDelay, settings_.scoreBoardPeriod,
                    [this] { CheckScoreBoard(); });
    // Looked up at each match start, with the English text as fallback, so a changed language
    // shows from the next match on.
    killFormat_ = engine::Localization::Translate("Killed : {0}", "Killed : {0}");
    tagWinFormat_ = engine::Localization::Translate("{0} Has Won The Game !", "{0} Has Won The Game !");
    rowFormat_ = engine::Localization::Translate("{0}: {1} {2}", "{0}: {1} {2}");
    tagRowFormat_ = engine::Localization::Translate("{0} - {1} Player", "{0} - {1} Player");
    // A notice left over from the last match must not run on into this one (a tag end would end it).
    if (noticeRoutine_)
        StopRoutine(noticeRoutine_);
    noticeRoutine_ = {};
    tagEnding_ = false;
    // A hit in the last frame of the previous match must not flash in this one.
    damaged = false;
    if (engine::Image* d = damageImage.Get())
        d->color.a = 0.0f;
    if (engine::Image* b = bloodImage.Get())
        b->gameObject().SetActive(false);
    if (engine::Image* n = customNotification.Get())
        n->gameObject().SetActive(false);
}

void InGameUIManager::OnMatchLeft(const MatchLeftEvent& e) {
    // The clock stops before the panel opens, so time-out cannot be reported while the statistics
    // are on screen.
    StopMatchTimers();
    EndGame();
    if (PlayerStatisticPanel* panel = playerStatisticPanel.Get())
        panel->Show(e);
}

void InGameUIManager::StopMatchTimers() {
    clock_.Stop();
    CancelInvoke(kCheckScoreBoard);
}

void InGameUIManager::EndGame() {
    // Repeated here because NoShowStatisticPanelOut reaches this without going through
    // StopMatchTimers.
    CancelInvoke(kCheckScoreBoard);
    if (GameManager* gm = GameManager::instance())
        gm->SetDefaultMapSize();
}

void InGameUIManager::NoShowStatisticPanelOut() {
    // Outside the Game state ActiveHuman gives null and a pending EndTagMatch does nothing, so
    // neither can act on the match just left.
    if (GameManager* gm = GameManager::instance())
        gm->SetCurrentGameState(GameManager::GameState::Menu);
    EndGame();
    Show(false);
}

void InGameUIManager::Show(bool shown) {
    // Hiding the root also turns the controls off, since ActiveHuman requires it to be active.
    if (engine::GameObject* root = hudRoot.Get())
        root->SetActive(shown);
}

int InGameUIManager::ShowSuccessPanel() {
    GameManager* gm = GameManager::instance();
    SuccessPanelCtrl* panel = successPanel.Get();
    // Only an FFA match has this board; 0 means nothing was shown.
    if (!gm || !panel || gm->currentGameMode != GameManager::GameMode::FFA)
        return 0;
    return panel->ShowBoard(gm->Roster(), gm->Human());
}

void InGameUIManager::ClickSuccessPanelExitButton() {
    if (SuccessPanelCtrl* panel = successPanel.Get())
        panel->Hide();
    NoShowStatisticPanelOut();
}

// ---- notices, flashes, clock ----

void InGameUIManager::ShowCustomNotification(NotificationType type, const std::string& name,
                                             PlayerController::TagModeColor winColor) {
    // The tag win's notice ends the match: nothing may cut it short.
    if (tagEnding_)
        return;
    engine::Image* banner = customNotification.Get();
    engine::Text* text = customNotificationText.Get();
    if (banner)
        banner->gameObject().SetActive(true);
    switch (type) {
        case NotificationType::KillNotification:
            if (banner)
                banner->color = settings_.scoreBoardDefaultColor;
            if (text)
                text->text = engine::Format(killFormat_, name);
            break;
        case NotificationType::TagModeEndNotification:
            // From here further notices are dropped until Initialize clears the flag for the next
            // match.
            tagEnding_ = true;
            if (banner)
                banner->color = TagBoardColor(winColor);
            if (text)
                text->text = engine::Format(tagWinFormat_, TagColorName(winColor));
            break;
        case NotificationType::CustomNotification:
            if (text)
                text->text.clear();
            break;
    }
    // The newest notice gets its full time: with 2 seconds each, notices at 0 and 1.5 hide the
    // banner at 3.5, not at 2.
    if (noticeRoutine_)
        StopRoutine(noticeRoutine_);
    noticeRoutine_ = StartRoutine(NoticeRoutine(type));
}

engine::Routine InGameUIManager::NoticeRoutine(NotificationType type) {
    co_await engine::WaitSeconds{settings_.noticeSeconds};
    if (engine::Image* banner = customNotification.Get())
        banner->gameObject().SetActive(false);
    // Cleared before the match is ended, so nothing called from there tries to stop the routine
    // that is still running.
    noticeRoutine_ = {};
    if (type == NotificationType::TagModeEndNotification)
        EndTagMatch();
}

void InGameUIManager::EndTagMatch() {
    GameManager* gm = GameManager::instance();
    // The match may have been left while the notice was showing.
    if (!gm || gm->currentGameState() != GameManager::GameState::Game)
        return;
    // Everyone leaves, the dead as well as the living: a human waiting to respawn must not come
    // back alone into an arena that never ends.
    for (PlayerController* p : gm->Roster())
        MatchLeave::Leave(*p, *this);
    gm->lastGameMode = GameManager::GameMode::Last;
}

std::string InGameUIManager::NoticeText() const {
    const engine::Image* banner = customNotification.Get();
    const engine::Text* text = customNotificationText.Get();
    // The label keeps its text after the banner is hidden, so the banner's state decides whether
    // there is a notice.
    return banner && text && banner->gameObject().activeSelf() ? text->text : "";
}

void InGameUIManager::ShowBloodImage() {
    if (engine::Image* blood = bloodImage.Get())
        blood->gameObject().SetActive(true);
    // A second hit extends the image: with 0.5 seconds, hits at 0 and 0.3 hide it at 0.8.
    CancelInvoke(kDisableBloodImage);
    Invoke(kDisableBloodImage, settings_.bloodSeconds, [this] {
        if (engine::Image* blood = bloodImage.Get())
            blood->gameObject().SetActive(false);
    });
}

void InGameUIManager::RecordBattleTime(int minute, int second) {
    clock_.Start(engine::Time::TimeSinceStart(), minute, second);
    // Written at once so the full length is seen: a moment later a 5:00 match has 299 whole
    // seconds left and reads 04:59.
    if (engine::Text* t = txtTime.Get())
        t->text = engine::Format("{0:00}:{1:00}", minute, second);
}

void InGameUIManager::CheckScoreText() {
    GameManager* gm = GameManager::instance();
    const PlayerController* human = gm ? gm->Human() : nullptr;
    // The text is rebuilt only when the score differs from the one last shown, which makes this
    // cheap enough to call each frame.
    if (engine::Text* t = scoreText.Get(); t && human && shownScore_ != human->currentScore()) {
        shownScore_ = human->currentScore();
        t->text = std::to_string(shownScore_);
    }
}

void InGameUIManager::SetMapSize() {
    GameManager* gm = GameManager::instance();
    engine::OutlinedRect2D* floor = MapSpriteRenderer.Get();
    if (!gm || !floor)
        return;
    // Doubling the upper bounds takes the arena as centred on zero: an upper x of 20 gives a width
    // of 40.
    floor->size = glm::vec2(2.0f * gm->areaRangeX.y, 2.0f * gm->areaRangeY.y);
}

void InGameUIManager::LateUpdate() {
    // A shrinking arena moves its bounds every frame without announcing it: the floor follows once
    // the frame's tweens have moved them, as the walls do.
    const GameManager* gm = GameManager::instance();
    const engine::OutlinedRect2D* floor = MapSpriteRenderer.Get();
    // Exact comparison works here because SetMapSize stores the result of the same expression, so
    // the sizes differ only once the bounds have moved.
    if (gm && floor && floor->size != glm::vec2(2.0f * gm->areaRangeX.y, 2.0f * gm->areaRangeY.y))
        SetMapSize();
}

void InGameUIManager::Update() {
    if (engine::Image* flash = damageImage.Get()) {
        if (damaged) {
            flash->color = settings_.flashDamageColour;
        } else {
            // Fades by a share of what is left: speed 5 and a 0.02 second frame give t = 0.1, so
            // alpha 0.45 drops to 0.405. The cap at 1 keeps a long frame from taking alpha below
            // zero.
            const float t = std::min(1.0f, settings_.flashSpeed * engine::Time::DeltaTime());
            flash->color.a += (0.0f - flash->color.a) * t;
        }
    }
    // Reset after the flash has read it, so one hit lights the screen for one frame and then
    // fades.
    damaged = false;
    // Not every change of the score is announced (a respawn halves it quietly): read it each frame.
    CheckScoreText();
    // A stopped clock returns an empty text, which would wipe the label. The final tick still gets
    // through, so 00:00 stays on screen.
    if (clock_.running()) {
        const BattleClock::Tick tick = clock_.Update(engine::Time::TimeSinceStart());
        if (engine::Text* t = txtTime.Get())
            t->text = tick.text;
        if (tick.warning && context_->audio)
            context_->audio->PlaySound(settings_.timeWarningSound);
        if (tick.timeOut) {
            if (GameManager* gm = GameManager::instance())
                gm->CheckTimeOut();
        }
    }
    // The keys and the gamepad fire and boost through the arena's controls; the buttons show it.
    if (context_->input && ActiveHuman()) {
        const engine::Controls& controls = context_->input->controls();
        if (controls.throwPressed)
            Pulse(btnFire.Get());
        if (controls.boostPressed)
            Pulse(btnSpeedRight.Get());
    }
}

// ---- controls ----

PlayerController* InGameUIManager::ActiveHuman() const {
    // The one gate for the controls: it gives the human only during a running match, with the
    // interface visible and the player active and alive. Handlers do nothing on null.
    GameManager* gm = GameManager::instance();
    if (!gm || gm->currentGameState() != GameManager::GameState::Game)
        return nullptr;
    const engine::GameObject* root = hudRoot.Get();
    if (!root || !root->activeInHierarchy())
        return nullptr;
    PlayerController* human = gm->Human();
    return human && human->gameObject().activeInHierarchy() && !human->isDeath ? human : nullptr;
}

void InGameUIManager::Pulse(engine::RectTransform* control) {
    if (!control)
        return;
    engine::GameObject& o = control->gameObject();
    // Quick presses would otherwise leave several scale tweens working against each other. The
    // control jumps to 0.88 and springs back in 0.16 seconds, even while the game is paused.
    scene().tweens().CancelAll(o);
    o.transform().SetLocalScale(glm::vec3(0.88f));
    scene().tweens().Scale(o, glm::vec3(1.0f), 0.16f).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale();
}

void InGameUIManager::ClickFireButton() {
    if (PlayerController* human = ActiveHuman())
        context_->services.humanThrow->Throw(*human, std::nullopt);
}

void InGameUIManager::ClickAddSpeedButton() {
    if (PlayerController* human = ActiveHuman())
        human->AddMoveSpeed(speedCDfill.Get());
}

void InGameUIManager::ClickPauseButton() {
    context_->services.pauseMenu->Pause();
}

engine::Image* InGameUIManager::SpeedFill() {
    return speedCDfill.Get();
}

void InGameUIManager::PlaceControl(engine::RectTransform* control, glm::vec2 rest, bool right) {
    if (!control)
        return;
    // Mirrored across the screen: the anchor moves to the other edge and x changes sign.
    const glm::vec2 anchor{right ? 1.0f : 0.0f, 0.0f};
    control->SetAnchors(anchor, anchor);
    // A rest place of (-210, 250) becomes (210, 250) from the lower left corner. Only the anchors
    // and position change, not the pivot.
    control->SetAnchoredPosition({right ? rest.x : -rest.x, rest.y});
}

void InGameUIManager::SetOptPos() {
    // 1, also the default, means the right side; other values mean the left.
    const int side = engine::PlayerPrefs::GetInt(kOptPosKey, 1);
    // restTaken_ forces the first placement even if LastOptSet already equals the stored side.
    if (restTaken_ && side == LastOptSet)
        return;
    restTaken_ = true;
    LastOptSet = side;
    const bool right = side == 1;
    PlaceControl(btnFire.Get(), settings_.fireButtonPos, right);
    PlaceControl(btnSpeedRight.Get(), settings_.speedButtonPos, right);
    PlaceControl(skillIcoNode.Get(), settings_.skillIconPos, right);
}

// ---- skill icons ----

void InGameUIManager::SetSkillIcoType(const std::string& icon, float cd) {
    engine::RectTransform* node = skillIcoNode.Get();
    engine::Image* image = skillIco.Get();
    // Leaves before the cancel below, so a type without an icon does not disturb the one being
    // shown.
    if (!node || !image || icon.empty())
        return;
    // The old tween's completion would otherwise hide the node while the new icon is still
    // counting.
    scene().tweens().Cancel(ltiGainPasstiveFill);
    image->sprite = engine::SpriteAssets::Get(icon);
    node->gameObject().SetActive(true);
    // The callbacks run later, when the widgets may be gone, so they hold weak references and
    // check them.
    const engine::WeakRef<engine::Image> fill = skillCdFill;
    const engine::WeakRef<engine::RectTransform> shown = node;
    if (engine::Image* f = fill.Get())
        f->fillAmount = 0.0f;
    // The id is kept so that the next icon or SetNoneSKill can cancel this tween; a negative time
    // counts as zero.
    ltiGainPasstiveFill = scene()
                              .tweens()
                              .Value(&gameObject(), 0.0f, 1.0f, std::max(cd, 0.0f))
                              .OnUpdate([fill](float v) {
                                  if (engine::Image* f = fill.Get())
                                      f->fillAmount = v;
                              })
                              .OnComplete([fill, shown] {
                                  if (engine::Image* f = fill.Get())
                                      f->fillAmount = 1.0f;
                                  if (engine::RectTransform* n = shown.Get())
                                      n->gameObject().SetActive(false);
                              })
                              .id();
}

void InGameUIManager::SetNoneSKill() {
    // Must come first, or the running tween would go on overwriting the fill.
    scene().tweens().Cancel(ltiGainPasstiveFill);
    if (engine::Image* f = skillCdFill.Get())
        f->fillAmount = 1.0f;
    if (engine::RectTransform* n = skillIcoNode.Get())
        n->gameObject().SetActive(false);
}

void InGameUIManager::ShowPassiveSkill(PasstiveSkillType type, float seconds) {
    SetSkillIcoType(IconAt(settings_.passtiveskillIcos, static_cast<int>(type)), seconds);
}

void InGameUIManager::ShowWeather(EffectType type, float seconds) {
    // Weather and passive skills share one icon node, so whichever comes last replaces the other,
    // and HideSkill hides either.
    SetSkillIcoType(IconAt(settings_.passtiveEffectIcos, static_cast<int>(type)), seconds);
}

void InGameUIManager::HideSkill() {
    SetNoneSKill();
}

void InGameUIManager::ShowActiveSkill(ActiveSkillType type) {
    std::string icon = IconAt(settings_.activeSkillIcos, static_cast<int>(type));
    // Falls back to the plain throw: with three icons, type value 3 finds nothing and shows entry
    // 0.
    if (icon.empty())
        icon = IconAt(settings_.activeSkillIcos, 0);
    if (engine::Image* image = fakeFixedImg.Get())
        image->sprite = engine::SpriteAssets::Get(icon);
}
