#pragma once
// CommonButtonsCtrl: the settings panel. Sound and music each have a volume slider and a mute
// button pair; the control side has its pair; the desktop rows set the language, fullscreen, vsync
// or a frame cap, the interface scale and what losing focus does, and open the key bindings. The
// share, rate, leaderboard, achievements and vibration buttons show only once their features answer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shell/DesktopSettings.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

struct GameContext;

class CommonButtonsCtrl : public engine::Component {
  public:
    static constexpr const char* kControlSideKey = "OptPos_Left";

    engine::WeakRef<engine::Button> btnSoundNor, btnSoundMute, btnMucNor, btnMucMute;
    engine::WeakRef<engine::Button> btnShake, btnNoShake, btnLeftOpt, btnRightOpt;
    engine::WeakRef<engine::Button> btnShareLink, btnRate, btnRankingBoard, btnAchv;
    engine::WeakRef<engine::GameObject> soundTag1, soundTag2, MusicTag1, MusicTag2;
    engine::WeakRef<engine::GameObject> VibTab1, VibTab2, OpLeftTag, OpRightTag;
    engine::WeakRef<engine::Slider> musicSlider, soundSlider;

    explicit CommonButtonsCtrl(GameContext& context) : context_(&context) {}

    // The buttons' effects.
    void SetSoundMuted(bool muted);
    void SetMusicMuted(bool muted);
    void SetVibration(bool on);
    void SetControlsLeft(bool left);
    void ClickShare();
    void ClickRate();
    void ClickRankingBoard();
    void ClickAchievements();

    // The desktop rows.
    void ChangeLanguage(int step);
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    void ChangeFrameCap(int step);
    void ChangeUiScale(int step);
    void SetPauseOnFocusLoss(bool on);
    void SetMuteOnFocusLoss(bool on);
    const DesktopSettings& desktop() const { return desktop_; }
    /// Applies the stored desktop values to the window and the interface (at start-up).
    void ApplyDesktop();

    /// Re-reads every state into the rows (done whenever the panel shows).
    void Refresh();
    /// Called after every change a row makes (the layout updates its row texts).
    std::function<void()> onRefresh;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<int>& FrameCaps();
    static const std::vector<float>& UiScales();

  private:
    void ShowMusicPair(bool muted);
    void ShowSoundPair(bool muted);
    void ShowVibrationPair(bool on);
    void ShowControlSide(bool left);
    void ArrangeLinks();
    void SaveDesktop();

    GameContext* context_;
    DesktopSettings desktop_;
    std::uint64_t musicToken_ = 0;
    std::uint64_t soundToken_ = 0;
    bool listening_ = false;
};
