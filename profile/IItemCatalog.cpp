/*
 * Keeps one shared catalog slot: Current fills it on demand when it is empty, and Set replaces or
 * empties it.
 */
#include "profile/IItemCatalog.h"

#include "profile/SceneItemCatalog.h"

namespace Zanth {
namespace {

std::shared_ptr<IItemCatalog>& ItemCatalogSlot() {
    static std::shared_ptr<IItemCatalog> catalog;
    return catalog;
}

}  // namespace

IItemCatalog& IItemCatalog::Current() {
    auto& catalog = ItemCatalogSlot();
    if (!catalog)
        catalog = std::make_shared<SceneItemCatalog>();
    // This reference does not own the catalog, so fetch it again after Set rather than keeping it.
    return *catalog;
}

void IItemCatalog::Set(std::shared_ptr<IItemCatalog> catalog) {
    ItemCatalogSlot() = std::move(catalog);
}

}  // namespace Zanth
