// PlayerController: steering, facing, the speed boost and freezing.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "match/AniAttributesManager.h"
#include "match/BotBrain.h"
#include "match/PlayerController.h"
#include "match/SkinCtrl.h"
#include "shell/Singleton.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace {

// Matches the initial addSpeedFact in the header: ordinary running is already scaled by 1.8, not
// by 1.
constexpr float kNormalFact = 1.8f;
constexpr float kBoostSeconds = 3.0f;
constexpr float kCoolDownSeconds = 2.0f;
constexpr float kFreezeLeadSeconds = 0.3f;
constexpr float kFreezeSeconds = 5.0f;
constexpr float kDimmedAlpha = 0.4f;

glm::quat AboutScreenNormal(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

// Degrees from the x axis in the x/z plane, from 0 up to 360; y is ignored and a zero vector gives
// 0. acos covers only the upper half, so the sign of z picks the other: (0, 0, -1) yields 90, then
// 360 - 90 = 270.
float PlayerController::GetAngle2DFloat(const glm::vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (length == 0.0f)
        return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const float a = glm::degrees(std::acos(std::clamp(v.x / length, -1.0f, 1.0f)));
    return v.z < 0.0f ? 360.0f - a : a;
}

glm::quat PlayerController::GetRealAngle2DQuanterion(const glm::vec3& v) {
    return AboutScreenNormal(GetAngle2DFloat(v) + 90.0f);
}

glm::quat PlayerController::GetFireAngle2DQuaternion(const glm::vec3& v) {
    float angle = GetAngle2DFloat(v) + 90.0f;
    // Only a bot with ring index 0 gets the error. Move also comes through here, so the bot's
    // facing and arrow carry it as well as its aim.
    if (playerType == PlayerType::AI && currentKnifeIndex == 0) {
        // The bot's aim error is drawn once and kept (an error of exactly 0 is drawn again).
        if (diff_angle == 0.0f) {
            const BotBrain* ai = aiController.Get();
            const float bound = Singleton<AniAttributesManager>::Instance()
                                    .GetAtbByDiffIdx(ai ? ai->diffIdx : 0)
                                    ->FireOffsetAngle;
            diff_angle = engine::Random::Range(-bound, bound);
        }
        angle += diff_angle;
    }
    return AboutScreenNormal(angle);
}

// Steers for one step. moveDir changes only on non-zero input, so it still holds the last heading
// after the character stops.
void PlayerController::Move(const glm::vec3& input) {
    if (isDeath)
        return;
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (input == glm::vec3(0.0f)) {
        // Stopping only resets the state and the legs; the body's velocity is not written here.
        runSpeed = 0.0f;
        isMove = false;
    } else {
        moveDir = input;
        // The negated input plus the 90 degree offset turns a heading of (1, 0, 0) into 180 + 90 =
        // 270 degrees.
        newRotation = GetFireAngle2DQuaternion(-input);
        if (onlyRotation) {
            runSpeed = 0.0f;
            isMove = false;
        } else {
            runSpeed = 1.0f;
            isMove = true;
            // Only the direction of the input counts, not its length, so a half-pushed stick runs
            // at full speed. With a movement speed of 2 the body gets 3.6 normally, 6 boosted and
            // 1.2 frozen.
            const float angle = glm::radians(GetAngle2DFloat(input));
            if (body) {
                body->SetVelocity(glm::vec2(std::cos(angle), std::sin(angle)) * currentMovementSpeed *
                                  addSpeedFact);
            }
        }
        // The body faces the way it heads: turned half about its vertical axis when heading right.
        if (engine::GameObject* character = parts.character.Get()) {
            character->transform().SetLocalEulerAngles({0.0f, input.x > 0.0f ? 179.0f : 1.0f, 0.0f});
        }
        // While isPointDonw is set, the human's arrow is left alone so that steering does not
        // override the aim. The light below still follows the heading.
        if (!(playerType == PlayerType::Player && isPointDonw)) {
            if (engine::GameObject* arrow = parts.fireArr.Get())
                arrow->transform().SetLocalRotation(newRotation);
        }
        if (engine::GameObject* light = parts.lightArr.Get())
            light->transform().SetLocalRotation(newRotation);
    }
    if (engine::GameObject* skin = curSkin()) {
        if (auto* ctrl = skin->GetComponent<SkinCtrl>())
            ctrl->legRunSpeed = runSpeed * speedMult;
    }
}

// Null for bots, which lets the shared boost and freeze code skip the button for them.
engine::Image* PlayerController::SpeedFill() const {
    if (playerType != PlayerType::Player)
        return nullptr;
    return Context().services.speedButton->SpeedFill();
}

// A negative fill or alpha leaves that property unchanged.
void PlayerController::ApplySpeedFill(float fill, float alpha) {
    engine::Image* image = SpeedFill();
    if (!image)
        return;
    if (fill >= 0.0f)
        image->fillAmount = fill;
    if (alpha >= 0.0f)
        image->color.a = alpha;
}

// Starts a 3 second boost followed by a 2 second cool-down. isSpeedUsing stays true through both,
// so a new boost is refused for 5 seconds, and also while frozen. The exact float comparison holds
// because addSpeedFact is assigned that same constant.
void PlayerController::AddMoveSpeed(engine::Image* imgCDfill) {
    if (addSpeedFact == SpeedFact || isSpeedUsing || isBeForzenNow)
        return;
    engine::GameObject* fx = parts.fxSpeedAdd.Get();
    if (fx)
        fx->SetActive(true);
    addSpeedFact = SpeedFact;
    isSpeedUsing = true;
    // The tweens outlive this call, so they hold the image weakly and check it at each use.
    engine::WeakRef<engine::Image> image = imgCDfill;
    if (imgCDfill) {
        imgCDfill->fillAmount = 1.0f;
        imgCDfill->color.a = 1.0f;
    }
    // Affects only the leg animation, through Move; the real speed comes from addSpeedFact.
    speedMult = 2.0f;
    ltdSpeedId = scene()
                     .tweens()
                     .Value(&gameObject(), 1.0f, 0.0f, kBoostSeconds)
                     .OnUpdate([image](float f) {
                         if (engine::Image* i = image.Get())
                             i->fillAmount = f;
                     })
                     .OnComplete([this, image] {
                         addSpeedFact = kNormalFact;
                         speedMult = 1.0f;
                         if (engine::GameObject* effect = parts.fxSpeedAdd.Get())
                             effect->SetActive(false);
                         if (engine::Image* i = image.Get())
                             i->color.a = kDimmedAlpha;
                         // The cool-down refills the button before another boost.
                         ltdSpeedId = scene()
                                          .tweens()
                                          .Value(&gameObject(), 0.0f, 1.0f, kCoolDownSeconds)
                                          .OnUpdate([image](float f) {
                                              if (engine::Image* i = image.Get())
                                                  i->fillAmount = f;
                                          })
                                          .OnComplete([this, image] {
                                              isSpeedUsing = false;
                                              if (engine::Image* i = image.Get())
                                                  i->color.a = 1.0f;
                                          })
                                          .id();
                     })
                     .id();
}

// Returns the boost to its ready state from either stage, restoring the fields itself because the
// cancelled tween will not run to its end.
void PlayerController::ReSetSpeedAddParam() {
    scene().tweens().Cancel(ltdSpeedId);
    if (engine::GameObject* fx = parts.fxSpeedAdd.Get())
        fx->SetActive(false);
    speedMult = 1.0f;
    addSpeedFact = kNormalFact;
    isSpeedUsing = false;
    ApplySpeedFill(1.0f, 1.0f);
}

// Drains the speed button for 0.3 seconds, then freezes for 5. Until the drain completes, the
// character keeps its current speed factor and isBeForzenNow is not yet set by this call.
void PlayerController::SetFrozenMove() {
    if (isBeForzenNow)
        scene().tweens().Cancel(ltidFrozenSet);
    // Drops the scheduled end of an earlier freeze, which would otherwise cut the new one short.
    CancelInvoke("FrozenOff");
    engine::Image* image = SpeedFill();
    engine::WeakRef<engine::Image> ref = image;
    // The drain starts from the button's present fill, so it does not jump; bots have no button
    // and run from 1.
    const float from = image ? image->fillAmount : 1.0f;
    ltidFrozenSet = scene()
                        .tweens()
                        .Value(&gameObject(), from, 0.0f, kFreezeLeadSeconds)
                        .OnUpdate([ref](float f) {
                            if (engine::Image* i = ref.Get())
                                i->fillAmount = f;
                        })
                        .OnComplete([this, ref] {
                            isBeForzenNow = true;
                            // A boost left running would finish during the freeze and put
                            // addSpeedFact back to 1.8.
                            scene().tweens().Cancel(ltdSpeedId);
                            if (engine::GameObject* fx = parts.fxSpeedAdd.Get())
                                fx->SetActive(false);
                            speedMult = 1.0f;
                            isSpeedUsing = false;
                            if (engine::Image* i = ref.Get())
                                i->color.a = kDimmedAlpha;
                            addSpeedFact = SpeedFrozenFact;
                            Invoke("FrozenOff", kFreezeSeconds, [this] { EndFreeze(); });
                        })
                        .id();
}

// Also used by CloseAreaForzen, so leaving a frozen area clears any boost or cool-down and leaves
// the human's button full and ready.
void PlayerController::EndFreeze() {
    ReSetSpeedAddParam();
    isBeForzenNow = false;
}

// Takes effect at once and schedules no end: the slowdown stays until something such as
// CloseAreaForzen lifts it. Setting isBeForzenNow also blocks AddMoveSpeed meanwhile.
void PlayerController::SetAreaForzen() {
    addSpeedFact = SpeedFrozenFact;
    isBeForzenNow = true;
}

void PlayerController::CloseAreaForzen() {
    EndFreeze();
}
