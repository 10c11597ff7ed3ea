/*
 * Plays a ring-and-sparks flash and recycles its object tree. Take reuses a parked root or builds
 * one, Start resets and animates it, and a timer component passes it to Give when its life time
 * ends. The timer is set each time the root is enabled, so parking and reactivating drive the
 * cycle. The pool refers to its flashes weakly and has to cope with one vanishing.
 */
#include "match/PickupFlashPool.h"

#include "match/FoodField.h"

#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kRingStartScale = 0.3f;

void AddSprite(engine::GameObject& o, std::shared_ptr<engine::Sprite> sprite, float size, int order) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = glm::vec2(size, size);
    r.sortingOrder = order;
}

void SetOpaque(engine::GameObject& o) {
    // Undoes the fade to 0 that an earlier play left on the sprites.
    o.ForEachComponent<engine::IAlphaTarget>([](engine::IAlphaTarget& a) { a.SetAlpha(1.0f); });
}

/// On a pooled flash: hands it back to its pool once it has played (destroys it when the pool is gone).
class ReturnFlash : public engine::Component {
  public:
    ReturnFlash(std::weak_ptr<PickupFlashPool> pool, float lifeTime)
        : pool_(std::move(pool)), lifeTime_(lifeTime) {}
    // Runs again at each reactivation by Take, so every play gets its own return timer.
    void OnEnable() override {
        Invoke("ReturnFlash", lifeTime_, [this] {
            if (const auto pool = pool_.lock()) {
                pool->Give(gameObject());
            } else {
                scene().Destroy(gameObject());
            }
        });
    }

  private:
    // Weak, so a flash still in the scene does not keep the pool alive.
    std::weak_ptr<PickupFlashPool> pool_;
    float lifeTime_;
};

}  // namespace

engine::GameObject& PickupFlashPool::BuildTree(engine::Scene& scene, const PickupFlashSettings& flash) {
    engine::GameObject& root = scene.CreateObject("PickupFlash");
    // The ring must be created before the sparks: Start treats child 0 as the ring and the
    // remaining children as sparks.
    engine::GameObject& ring = scene.CreateObject("ring", &root);
    AddSprite(ring, engine::SpriteAssets::Get(flash.ringImage), flash.ringSize, FoodField::kFlashOrder);
    const auto spark = engine::SpriteAssets::Get(flash.sparkImage);
    for (int i = 0; i < flash.sparkCount; ++i) {
        engine::GameObject& o = scene.CreateObject("spark", &root);
        AddSprite(o, spark, flash.sparkSize, FoodField::kFlashOrder + 1);
    }
    return root;
}

void PickupFlashPool::Start(engine::GameObject& root, const PickupFlashSettings& flash) {
    engine::TweenManager& tweens = root.scene().tweens();
    // The floor keeps a zero or negative setting from producing tweens without a duration.
    const float seconds = std::max(0.05f, flash.seconds);
    if (root.childCount() == 0)
        return;
    engine::GameObject& ring = *root.GetChild(0);
    ring.transform().SetLocalScale(glm::vec3(kRingStartScale));
    SetOpaque(ring);
    tweens.Scale(ring, glm::vec3(1.0f), seconds).SetEase(engine::Ease::OutCubic);
    tweens.Alpha(ring, 0.0f, seconds).SetEase(engine::Ease::InQuad);
    const std::size_t sparks = root.childCount() - 1;
    for (std::size_t i = 0; i < sparks; ++i) {
        engine::GameObject& o = *root.GetChild(i + 1);
        o.transform().SetLocalPosition(glm::vec3(0.0f));
        SetOpaque(o);
        // Spreads the sparks evenly round a circle: four of them leave at 0, 90, 180 and 270
        // degrees. With no sparks the loop is not entered, so nothing is divided by zero.
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sparks);
        const glm::vec3 out{std::cos(angle) * flash.sparkDistance, std::sin(angle) * flash.sparkDistance,
                            0.0f};
        tweens.MoveLocal(o, out, seconds).SetEase(engine::Ease::OutQuad);
        tweens.Alpha(o, 0.0f, seconds).SetEase(engine::Ease::InCubic);
    }
}

engine::GameObject& PickupFlashPool::Take(engine::Scene& scene) {
    engine::GameObject* root = nullptr;
    while (!root && !idle_.empty()) {
        root = idle_.back().Get();  // one destroyed while parked (its holder went) is skipped
        idle_.pop_back();
    }
    if (root) {
        root->SetParent(nullptr, false);
        root->transform().SetLocalPosition(glm::vec3(0.0f));
        root->transform().SetLocalScale(glm::vec3(1.0f));
        // Reset while still inactive, so the faded end of the last play is not shown. Activating
        // the root afterwards sets the return timer.
        Start(*root, flash_);
        root->SetActive(true);
        return *root;
    }
    engine::GameObject& fresh = BuildTree(scene, flash_);
    Start(fresh, flash_);
    // Added once per tree and kept through reuse. The pool has to be owned by a shared_ptr;
    // otherwise this pointer is empty and the flash destroys itself instead of returning.
    fresh.AddComponent<ReturnFlash>(weak_from_this(), flash_.lifeTime);
    return fresh;
}

void PickupFlashPool::Give(engine::GameObject& flash) {
    engine::Scene& scene = flash.scene();
    // Whatever was still bound to the flash (its tweens, a delayed removal) ends with this play.
    scene.tweens().CancelAll(flash);
    // The ring and spark tweens are bound to the children, not the root, so each child is
    // cancelled too; a leftover fade could otherwise run into the next play.
    for (std::size_t i = 0; i < flash.childCount(); ++i)
        scene.tweens().CancelAll(*flash.GetChild(i));
    flash.SetActive(false);
    engine::GameObject* holder = holder_.Get();
    // The holder is made at the first return, and made anew if it has since been destroyed.
    if (!holder) {
        holder = &scene.CreateObject("PickupFlashPool");
        holder_ = holder;
    }
    flash.SetParent(holder, false);
    idle_.emplace_back(&flash);
}

std::size_t PickupFlashPool::IdleCount() const {
    // Destroyed flashes stay in the list until Take pops them, so its size may exceed this count.
    return static_cast<std::size_t>(
        std::count_if(idle_.begin(), idle_.end(), [](const auto& r) { return r; }));
}
