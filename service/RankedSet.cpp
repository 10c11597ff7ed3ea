/*
 * Keeps a hash map from id to key in step with a tree ordered by key, so a rank is found by
 * looking up the key first.
 */
#include "service/RankedSet.h"

namespace service {

void RankedSet::Put(const std::string& id, Key key) {
    auto [it, inserted] = keys_.try_emplace(id, key);
    if (!inserted) {
        if (it->second == key)
            return;
        // The tree is searched by key, so the old entry must go while the map still holds its key,
        // or the player would be listed twice.
        order_.erase(it->second);
        it->second = key;
    }
    order_.insert({key, id});
}

void RankedSet::Erase(const std::string& id) {
    const auto it = keys_.find(id);
    if (it == keys_.end())
        return;
    order_.erase(it->second);
    keys_.erase(it);
}

std::optional<std::size_t> RankedSet::IndexOf(const std::string& id) const {
    const auto it = keys_.find(id);
    if (it == keys_.end())
        return std::nullopt;
    return order_.order_of_key(it->second);
}

std::optional<RankedSet::Key> RankedSet::KeyOf(const std::string& id) const {
    const auto it = keys_.find(id);
    if (it == keys_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace service
