#include "engine/render/SpriteAssets.h"

#include "engine/core/Log.h"
#include "engine/render/ImageLocator.h"

#include <unordered_map>

namespace engine {
namespace {
struct SpriteAssetState {
    std::filesystem::path root = "assets";
    std::unordered_map<std::string, std::shared_ptr<Sprite>> loaded;  // null: known to be missing
};
SpriteAssetState& SpriteAssetGlobals() {
    static SpriteAssetState s;
    return s;
}
}  // namespace

void SpriteAssets::SetRoot(std::filesystem::path root) {
    SpriteAssetGlobals().root = std::move(root);
    SpriteAssetGlobals().loaded.clear();
}

const std::filesystem::path& SpriteAssets::Root() {
    return SpriteAssetGlobals().root;
}

std::shared_ptr<Sprite> SpriteAssets::Get(std::string_view logicalPath) {
    SpriteAssetState& s = SpriteAssetGlobals();
    std::string key(logicalPath);
    if (auto it = s.loaded.find(key); it != s.loaded.end())
        return it->second;
    std::shared_ptr<Sprite> sprite;
    if (!ImageLocator::IsSafeLogicalPath(logicalPath)) {
        Log::Error("refused image path \"{}\"", key);
    } else if (auto file = ImageLocator::Resolve(s.root, logicalPath)) {
        sprite = Sprite::Load(*file);
    } else {
        Log::Error("no image \"{}\" under {}", key, (s.root / "Resources").string());
    }
    s.loaded.emplace(std::move(key), sprite);
    return sprite;
}

void SpriteAssets::Clear() {
    SpriteAssetGlobals().loaded.clear();
}

}  // namespace engine
