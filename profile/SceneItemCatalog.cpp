#include "profile/SceneItemCatalog.h"

#include "engine/resources/Resources.h"

namespace Zanth {
namespace {

// The "Type" of every row of the list; nothing when the list is missing or a row has no integer type.
std::optional<std::vector<int>> TypesOf(const engine::Json& data, const char* list) {
    const auto it = data.find(list);
    if (it == data.end() || !it->is_array() || it->empty())
        return std::nullopt;
    std::vector<int> ids;
    for (const auto& row : *it) {
        const auto type = row.is_object() ? row.find("Type") : row.end();
        if (!row.is_object() || type == row.end() || !type->is_number_integer())
            return std::nullopt;
        ids.push_back(type->get<int>());
    }
    return ids;
}

}  // namespace

void SceneItemCatalog::Read() {
    if (skins_ && weapons_)
        return;
    const std::optional<engine::Json> data = engine::Resources::SceneData(kSceneDataName);
    if (!data || !data->is_object())
        return;
    skins_ = TypesOf(*data, "skinCfgs");
    weapons_ = TypesOf(*data, "weaponCfgs");
}

std::vector<int> SceneItemCatalog::SkinIds() {
    Read();
    return skins_.value_or(std::vector<int>{});
}

std::vector<int> SceneItemCatalog::WeaponIds() {
    Read();
    return weapons_.value_or(std::vector<int>{});
}

}  // namespace Zanth
