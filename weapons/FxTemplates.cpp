/*
 * Turns the effect settings into builders, one for each type the manager can play. A builder runs
 * only when a new copy is needed and assembles a hidden root with pictures, particles, colliders
 * and its Fx component. Shipped loads the settings and passes them to Make, and shared helpers add
 * the common pieces. The builders capture their settings by value, so they stay valid after the
 * loaded settings are gone.
 */
#include "weapons/FxTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/physics/AreaForce2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "weapons/Explosion.h"
#include "weapons/FxFire.h"

#include <memory>

namespace FxTemplates {
namespace {

/// Throws out `count` particles each time its object shows.
class ParticleBurst : public engine::Component {
  public:
    explicit ParticleBurst(int count) : count_(count) {}
    void OnEnable() override {
        // Looks on its own object only, so it has to be added next to the particle system and not
        // to the root.
        if (auto* p = gameObject().GetComponent<engine::ParticleSystem2D>())
            p->Emit(count_);
    }

  private:
    int count_;
};

// The root is switched off before anything is added to it, so sounds, bursts and triggers wait
// until the finished effect is shown.
engine::GameObject& Root(engine::Scene& scene, const char* name) {
    engine::GameObject& root = scene.CreateObject(name);
    root.SetActive(false);  // shown by the manager when played
    root.SetLayer(engine::LayerMask::NameToLayer("Effect"));
    return root;
}

// The size is passed separately from look.size so that bombs, areas and wind can match their
// picture to their reach. A look without an image gets no picture object.
void AddPicture(engine::Scene& scene, engine::GameObject& root, const FxFlashSettings& look, glm::vec2 size,
                int order = kFxOrder, glm::vec2 at = {}) {
    if (look.image.empty())
        return;
    engine::GameObject& o = scene.CreateObject("picture", &root);
    o.transform().SetLocalPosition({at.x, at.y, 0.0f});
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine::SpriteAssets::Get(look.image);
    r.size = size;
    r.color = look.color;
    r.sortingOrder = order;
}

// A rate of 0 means no steady stream, leaving a burst as the source of particles. Lifetimes and
// sizes vary below the configured value: a life of 0.5 gives 0.3 to 0.5 s, a size of 0.2 gives
// 0.14 to 0.2.
engine::ParticleSystem2D& AddParticles(engine::Scene& scene, engine::GameObject& root,
                                       const FxFlashSettings& look, float rate) {
    engine::GameObject& o = scene.CreateObject("particles", &root);
    auto& p = o.AddComponent<engine::ParticleSystem2D>();
    if (!look.particle.empty())
        p.sprite = engine::SpriteAssets::Get(look.particle);
    p.emissionRate = rate;
    p.lifetimeMin = look.particleLife * 0.6f;
    p.lifetimeMax = look.particleLife;
    p.startSizeMin = look.particleSize * 0.7f;
    p.startSizeMax = look.particleSize;
    p.endSizeFactor = 0.4f;
    // The range runs from minus to plus the speed on both axes, so the spray has no preferred
    // direction.
    p.velocityMin = glm::vec2(-look.particleSpeed);
    p.velocityMax = glm::vec2(look.particleSpeed);
    p.angularVelocityMin = -180.0f;
    p.angularVelocityMax = 180.0f;
    p.color = look.particleColor;
    p.fadeIn = 0.05f;
    p.fadeOut = 0.5f;
    p.sortingOrder = kFxOrder + 1;
    if (look.burst > 0)
        o.AddComponent<ParticleBurst>(look.burst);
    return p;
}

template <typename T>
T& AddFx(engine::GameObject& root, const FxFlashSettings& look, bool fades = true) {
    T& fx = root.AddComponent<T>();
    fx.audioSource = look.sound;
    fx.growSeconds = look.seconds;
    fx.growFrom = glm::vec3(look.growFrom, look.growFrom, 1.0f);
    // Only x and y grow; the z scale stays 1 because the pictures are flat.
    fx.growTo = glm::vec3(look.growTo, look.growTo, 1.0f);
    fx.growFades = fades;
    return fx;
}

/// A flash with its burst: hits, puffs, glows.
engine::Template Flash(FxType type, const FxFlashSettings& look) {
    return [type, look](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, FxTypeName(type));
        AddPicture(scene, root, look, glm::vec2(look.size));
        // At rate 0 and without a burst the system would emit nothing, so it is left out.
        if (look.burst > 0)
            AddParticles(scene, root, look, 0.0f);
        // The plain Fx takes its type through the constructor, which AddFx does not pass on, so
        // the fields are set here; growFades keeps its default and the flash fades.
        Fx& fx = root.AddComponent<Fx>(type);
        fx.audioSource = look.sound;
        fx.growSeconds = look.seconds;
        fx.growFrom = glm::vec3(look.growFrom, look.growFrom, 1.0f);
        fx.growTo = glm::vec3(look.growTo, look.growTo, 1.0f);
        return root;
    };
}

engine::Template Bomb(const FxSettings& s) {
    return [s](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, "fx_BombExplosion");
        // The picture spans the blast's diameter: a radius of 2.2 gives 4.4, before growth scales
        // it. No collider is added, because ToExplosion finds its victims with a circle query;
        // showing the bomb alone hurts nobody.
        AddPicture(scene, root, s.bomb, glm::vec2(s.bombRadius * 2.0f));
        AddParticles(scene, root, s.bomb, 0.0f);
        auto& bomb = AddFx<FxBombExplosion>(root, s.bomb);
        bomb.power = s.bombPower;
        bomb.radius = s.bombRadius;
        return root;
    };
}

/// An area that lasts its play time: lava or ice.
template <typename T>
engine::Template Area(const char* name, const FxFlashSettings& look, float radius) {
    return [name, look, radius](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, name);
        // Twelve orders below the other effects, so flashes and particles stay visible on top of
        // the area.
        AddPicture(scene, root, look, glm::vec2(radius * 2.0f), kFxOrder - 12);
        // Picture, particles and trigger all derive from the one radius: 1.3 gives a picture of
        // 2.6, an emission shape of 1.82 and a trigger radius of 1.3. Change them together, or the
        // area will look different from where it acts.
        AddParticles(scene, root, look, 14.0f).shapeSize = glm::vec2(radius * 1.4f);
        root.AddComponent<engine::CircleCollider2D>(radius).SetIsTrigger(true);
        AddFx<T>(root, look, false);
        return root;
    };
}

engine::Template Snow(const FxSettings& s) {
    const FxFlashSettings burst = s.snow;
    engine::Template impact = [burst](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, "snow_impact");
        FxFlashSettings look = burst;
        look.burst = burst.burst;
        AddParticles(scene, root, look, 0.0f).playOnEnable = true;
        return root;
    };
    engine::Template muzzle = [burst](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, "snow_muzzle");
        FxFlashSettings look = burst;
        // Integer halving: a burst of 5 becomes 2, and a burst of 1 becomes 0, which attaches no
        // burst at all.
        look.burst = burst.burst / 2;
        AddParticles(scene, root, look, 0.0f);
        return root;
    };
    const float rate = s.snowRate;
    return [burst, impact, muzzle, rate](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, "fx_SnowFire");
        FxFlashSettings trailLook = burst;
        // The trail has a steady stream and no burst. Its particles get a quarter of the speed, 3
        // becoming 0.75, so they linger near the path.
        trailLook.burst = 0;
        trailLook.particleSpeed = burst.particleSpeed * 0.25f;
        engine::ParticleSystem2D& trail = AddParticles(scene, root, trailLook, rate);
        trail.shapeSize = glm::vec2(0.25f);
        // growSeconds is left at 0, so the base class plays the sound but neither scales nor fades
        // the trail.
        auto& fx = root.AddComponent<FxFire>();
        fx.audioSource = burst.sound;
        fx.projectileParticle = &trail.gameObject();
        // These are builders, not objects; FxFire creates the puff when it starts and the burst
        // when it ends.
        fx.impactParticle = impact;
        fx.muzzleParticle = muzzle;
        return root;
    };
}

engine::Template Wind(const FxSettings& s) {
    return [s](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = Root(scene, "fx_Windmill");
        const glm::vec2 band{s.windLength, s.windWidth};
        // Shifting the band by half its length puts its near edge on the root: a length of 9
        // covers x from 0 to 9. Rotating the root then swings the whole band around the launch
        // point.
        const glm::vec2 centre{s.windLength / 2.0f, 0.0f};
        AddPicture(scene, root, s.wind, band, kFxOrder - 12, centre);
        // Streaks leave the launch point and blow the band's length.
        FxFlashSettings streak = s.wind;
        // A length of 9 and a life of 0.5 give a speed of 18. Lifetimes under 0.1 count as 0.1,
        // which keeps a zero from dividing.
        streak.particleSpeed = s.windLength / std::max(0.1f, s.wind.particleLife);
        engine::ParticleSystem2D& p = AddParticles(scene, root, streak, s.windRate);
        p.shapeSize = glm::vec2(s.windWidth * 0.6f);
        // Replaces the spin and shrinking set by AddParticles, so it has to follow that call.
        p.angularVelocityMin = p.angularVelocityMax = 0.0f;
        p.endSizeFactor = 1.0f;
        root.AddComponent<engine::BoxCollider2D>(band, centre).SetIsTrigger(true);
        auto& force = root.AddComponent<engine::AreaForce2D>();
        force.forceMagnitude = s.windForce;
        force.colliderMask = engine::LayerMask::GetMask("Player", "XpFood");
        // Cleared after AddFx has copied look.seconds; otherwise the root, and the band with it,
        // would be scaled on every showing.
        AddFx<FxWindmill>(root, s.wind, false).growSeconds = 0.0f;
        return root;
    };
}

}  // namespace

// A type left out here has no template, so PlayFx logs an error and returns null for it.
FxManager::TemplateList Make(const FxSettings& s) {
    return {
        {FxType::fx_HitBlast1, Flash(FxType::fx_HitBlast1, s.hitBlast)},
        {FxType::fx_FecesSmoke, Flash(FxType::fx_FecesSmoke, s.fecesSmoke)},
        {FxType::fx_AfterGlow001, Flash(FxType::fx_AfterGlow001, s.afterGlow)},
        {FxType::fx_SnowFire, Snow(s)},
        {FxType::fx_BombExplosion, Bomb(s)},
        {FxType::fx_Windmill, Wind(s)},
        {FxType::fx_LavalExplosion, Area<FxLavalExplosion>("fx_LavalExplosion", s.lava, s.lavaRadius)},
        {FxType::fx_circleExplosion, Area<Fx_CircleExplosion>("fx_circleExplosion", s.ice, s.iceRadius)},
    };
}

FxSettings LoadSettings() {
    FxSettings settings;
    if (auto data = engine::Resources::SceneData("Effects")) {
        try {
            // The assignment happens only if the whole conversion succeeds, so an exception leaves
            // the built-in values intact instead of half replaced. Absent scene data gives the
            // same defaults without a log entry.
            settings = engine::JsonSerializer::FromTree<FxSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Effects does not fit: {}; using the built-in values", e.what());
        }
    }
    return settings;
}

FxManager::TemplateList Shipped() {
    return Make(LoadSettings());
}

}  // namespace FxTemplates
