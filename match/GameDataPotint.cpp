/*
 * Fills the skin and weapon lists during construction and publishes the newest component through a
 * static weak reference. Load converts the two lists separately, so a malformed one does not cost
 * the other, and then clamps the ratings in place. The lookups scan the resulting lists.
 */
#include "match/GameDataPotint.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <string>

namespace {

template <class Row>
std::vector<Row> ReadList(const engine::Json& data, std::string_view member) {
    // Data that is not an object goes straight to end(), so a wrong root type is reported like a
    // missing member.
    const auto it = data.is_object() ? data.find(member) : data.end();
    if (it == data.end()) {
        engine::Log::Error("GameData: no list \"{}\"", member);
        return {};
    }
    try {
        // The list is converted as a whole, so a single row that does not fit discards all its
        // rows.
        return engine::JsonSerializer::FromTree<std::vector<Row>>(*it);
    } catch (const engine::JsonError& e) {
        engine::Log::Error("GameData: list \"{}\" is malformed: {}", member, e.what());
        return {};
    }
}

void ClampRating(int& value, std::string_view field, std::string_view table, int type) {
    // A rating of 7 becomes 5 and 0 becomes 1; a value already in range returns below without a
    // log entry.
    const int clamped = std::clamp(value, GameDataPotint::kMinRating, GameDataPotint::kMaxRating);
    if (clamped == value)
        return;
    engine::Log::Warning("GameData: {} of type {} has {} = {}, outside {}..{}; using {}", table, type, field,
                         value, GameDataPotint::kMinRating, GameDataPotint::kMaxRating, clamped);
    value = clamped;
}

void ClampRatings(SkinCfg& row) {
    const int type = static_cast<int>(row.Type);
    ClampRating(row.Rarity, "Rarity", "skin", type);
    ClampRating(row.MoveSpeed, "MoveSpeed", "skin", type);
    ClampRating(row.LifeCap, "LifeCap", "skin", type);
}

void ClampRatings(WeaponCfg& row) {
    const int type = static_cast<int>(row.Type);
    ClampRating(row.Rarity, "Rarity", "weapon", type);
    ClampRating(row.AtkDistance, "AtkDistance", "weapon", type);
    ClampRating(row.FlySpeed, "FlySpeed", "weapon", type);
    ClampRating(row.AtkRange, "AtkRange", "weapon", type);
}

// With duplicate types the earliest row wins. The pointer refers into the vector, so it must not
// be kept across a Load or any edit that reallocates the list.
template <class Row, class Type>
const Row* FindFirst(const std::vector<Row>& rows, Type type) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [type](const Row& row) { return row.Type == type; });
    return it != rows.end() ? &*it : nullptr;
}

}  // namespace

// A function-local static is created on first call, so it is ready for whichever component is
// constructed first.
engine::WeakRef<GameDataPotint>& GameDataPotint::Slot() {
    static engine::WeakRef<GameDataPotint> latest;
    return latest;
}

GameDataPotint::GameDataPotint() {
    Slot() = this;
    if (const auto data = engine::Resources::SceneData(kSceneDataName))
        Load(*data);
}

GameDataPotint* GameDataPotint::Instance() {
    return Slot().Get();
}

void GameDataPotint::Load(const engine::Json& data) {
    skinCfgs = ReadList<SkinCfg>(data, "skinCfgs");
    weaponCfgs = ReadList<WeaponCfg>(data, "weaponCfgs");
    for (SkinCfg& row : skinCfgs)
        ClampRatings(row);
    for (WeaponCfg& row : weaponCfgs)
        ClampRatings(row);
}

const SkinCfg* GameDataPotint::FindSkinCfg(SKINTYPE type) const {
    return FindFirst(skinCfgs, type);
}

const WeaponCfg* GameDataPotint::FindWeaponCfg(WEAPONTYPE type) const {
    return FindFirst(weaponCfgs, type);
}
