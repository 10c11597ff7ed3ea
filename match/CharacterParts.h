#pragma once
// CharacterParts: the nodes of a built character that its controller works with, filled by the
// character's builder, so no code looks them up by name.

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

struct CharacterParts {
    /// Carries the skin body; turned to face the way the character heads.
    engine::WeakRef<engine::GameObject> character;
    engine::WeakRef<engine::GameObject> fireDir;
    /// The aim arrow; its first child is the bots' hidden fan.
    engine::WeakRef<engine::GameObject> fireArr;
    engine::WeakRef<engine::GameObject> lightArr;
    engine::WeakRef<engine::GameObject> namePlate;
    engine::WeakRef<engine::TextMesh> nameText;
    engine::WeakRef<engine::SpriteRenderer> flag;
    engine::WeakRef<engine::TextMesh> levelText;
    engine::WeakRef<engine::SpriteRenderer> expFill;
    /// One child per heart slot.
    engine::WeakRef<engine::GameObject> hearts;
    engine::WeakRef<engine::GameObject> fxDizzy;
    /// Shown while the speed boost lasts.
    engine::WeakRef<engine::GameObject> fxSpeedAdd;
    engine::WeakRef<engine::GameObject> light2D;
};

/// The nodes of a skin body.
struct SkinParts {
    engine::WeakRef<engine::SpriteRenderer> body;
    /// Where the weapons are held.
    engine::WeakRef<engine::GameObject> hand;
};
