// The small show/hide effects: a panel that grows in, a group that fades in, a slider whose fill
// hides at zero. All run in real time, so they play while the game is paused.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "menu/CloseAin_ScaleChange.h"
#include "menu/CloseAni_FadeIn.h"
#include "menu/CustomSlider_Fill.h"
#include "support/SceneFixture.h"

namespace {

class PanelEffectsTest : public testsupport::SceneFixture {};

// The component is added while the panel is inactive, so the later SetActive(true) is the first
// showing it sees. Half a second is enough for either direction to finish, while 0.2 seconds need
// only be part of the way.
TEST_F(PanelEffectsTest, APanelGrowsInWhenShownAndIsSmallAgainForTheNextTime) {
    engine::GameObject& panel = scene->CreateObject("panel");
    panel.SetActive(false);
    auto& effect = panel.AddComponent<CloseAin_ScaleChange>();
    // With the time scale at zero, any growth seen below must come from real time.
    engine::Time::SetTimeScale(0.0f);
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, effect.lowScaleFactor);
    StepSeconds(0.2);
    EXPECT_GT(panel.transform().localScale().x, effect.lowScaleFactor);
    panel.SetActive(false);  // hidden mid-way: full size at once, then the reverse
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    // The panel is inactive during these steps, so the shrink has to go on without it being shown.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, effect.lowScaleFactor);
    panel.SetActive(true);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    // The time scale is a static setting, so it is put back before other tests run.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PanelEffectsTest, AFadeAddsItsGroupWhenMissingAndFadesFromLowEachTime) {
    engine::GameObject& panel = scene->CreateObject("panel");
    panel.SetActive(false);
    panel.AddComponent<CloseAni_FadeIn>();
    // The panel has no CanvasGroup until this activation, and the lookup on the next line proves
    // that the effect supplied one.
    panel.SetActive(true);
    auto* group = panel.GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    panel.SetActive(false);
    panel.SetActive(true);
    // No frame runs between showing and this check, so the low alpha must be set during activation
    // itself. The same group pointer is used again, so it must still be valid after the hide.
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
}

TEST_F(PanelEffectsTest, TheSliderFillHidesAtZero) {
    engine::RectTransform& track = engine::RectTransform::Create(*scene, "track");
    engine::RectTransform& fill = engine::RectTransform::Create(*scene, "fill", &track.gameObject());
    auto& slider = track.gameObject().AddComponent<CustomSlider_Fill>();
    slider.fillRect = &fill;
    // The value 0.01 shows that any small positive amount keeps the fill visible, and -1 shows
    // that a value below zero counts as empty.
    for (const auto& [value, shown] :
         {std::pair{0.0f, false}, std::pair{0.01f, true}, std::pair{-1.0f, false}}) {
        slider.SetValue(value);
        Step();
        EXPECT_EQ(fill.gameObject().activeSelf(), shown) << value;
    }
}

}  // namespace
