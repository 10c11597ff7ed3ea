// The interface's buttons in the running session, pressed with the pointer as a player presses them.

#include "app/SessionFixture.h"
#include "common/MatchServices.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "hud/InGameUIManager.h"
#include "hud/PauseScreen.h"

#include <optional>
#include <vector>

namespace {

// Replaces the throw service and records what it is asked. Keeping the optional separates a throw
// without a direction, as the button sends, from an aimed one.
struct RecordedThrow : IHumanThrow {
    void Throw(PlayerController&, std::optional<glm::vec3> direction) override {
        throws.push_back(direction);
    }
    std::vector<std::optional<glm::vec3>> throws;
};

class HudControlsTest : public testsupport::SessionFixture {
  protected:
    // Presses the centre of the node through the session's own event handling. The frame after
    // each event lets the session react to the press before the release arrives.
    void Click(const engine::RectTransform& node) {
        const glm::vec2 at = node.screenRect().center();
        session->HandleEvent(testsupport::MouseButton(true, static_cast<int>(at.x), static_cast<int>(at.y)));
        Frames(1);
        session->HandleEvent(testsupport::MouseButton(false, static_cast<int>(at.x), static_cast<int>(at.y)));
        Frames(1);
    }
    // Dereferences the current instance, so it needs a session whose interface exists.
    InGameUIManager& Hud() { return *InGameUIManager::instance(); }
};

TEST_F(HudControlsTest, TheButtonsThrowBoostAndPauseAndTheArenaBehindThemHearsNothing) {
    Frames(100);  // past the spawn shield
    RecordedThrow combat;
    engine::Object owner;
    // A throw from the button and one from a press on the arena would both end up in this
    // recorder, so a count of one proves that the press was not handled twice.
    session->context().services.humanThrow.Set(combat, &owner);

    Click(*Hud().btnFire.Get());
    ASSERT_EQ(combat.throws.size(), 1u) << "one throw: the button's, not also a throw at the arena";
    EXPECT_FALSE(combat.throws[0].has_value()) << "the way the human faces";

    Click(*Hud().btnSpeedRight.Get());
    EXPECT_TRUE(Human().isSpeedUsing);
    // The speed button lies over the arena too, and its press must not add a throw.
    EXPECT_EQ(combat.throws.size(), 1u);

    auto* pauseNode = Hud().pauseButton->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(pauseNode, nullptr);
    Click(*pauseNode);
    PauseScreen* pause = session->scene().Find("PauseScreenHost")->GetComponent<PauseScreen>();
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_EQ(session->screens().Top(), pause);
    // Click aims at where the node is now, so the panel has to arrive before its stay button is
    // pressed.
    Frames(60);  // the panel slides in on real time
    Click(*session->scene().Find("PauseScreen/exitPanel/stay")->GetComponent<engine::RectTransform>());
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(session->gameManager()->currentGameState(), GameManager::GameState::Game);
}

}  // namespace
