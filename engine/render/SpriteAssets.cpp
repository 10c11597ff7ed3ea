/*
 * Turns logical image paths into shared sprites and remembers every outcome, failures included.
 * Get looks in one process-wide map first; on a miss it checks the path, resolves it under the
 * root, loads the file and stores the result. SetRoot and Clear empty that map, so later lookups
 * resolve afresh.
 */
#include "engine/render/SpriteAssets.h"

#include "engine/core/Log.h"
#include "engine/render/ImageLocator.h"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace engine {
namespace {
// Looked up by the asked-for view itself: a hit makes no key string.
struct SpritePathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
struct SpriteAssetState {
    std::filesystem::path root = "assets";
    // null: known to be missing
    std::unordered_map<std::string, std::shared_ptr<Sprite>, SpritePathHash, std::equal_to<>> loaded;
};
SpriteAssetState& SpriteAssetGlobals() {
    // Built on the first call, so a caller running during static initialisation still finds it
    // constructed.
    static SpriteAssetState s;
    return s;
}
}  // namespace

void SpriteAssets::SetRoot(std::filesystem::path root) {
    SpriteAssetGlobals().root = std::move(root);
    // Entries, nulls too, were resolved under the former root and would hide the new root's files.
    SpriteAssetGlobals().loaded.clear();
}

const std::filesystem::path& SpriteAssets::Root() {
    return SpriteAssetGlobals().root;
}

std::shared_ptr<Sprite> SpriteAssets::Get(std::string_view logicalPath) {
    SpriteAssetState& s = SpriteAssetGlobals();
    if (auto it = s.loaded.find(logicalPath); it != s.loaded.end())
        return it->second;
    // The map needs a key that owns its characters, as the caller's view may end sooner.
    std::string key(logicalPath);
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
