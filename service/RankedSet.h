#pragma once
// RankedSet: player ids kept in the order of a key, answering a player's position and the first rows
// in logarithmic time however many players it holds (an order-statistics tree). Not thread-safe.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace service {

class RankedSet {
  public:
    using Key = std::pair<std::int64_t, std::int64_t>;  // smaller ranks first; unique per player

    /// Inserts `id` at `key`, or moves it there.
    void Put(const std::string& id, Key key);
    void Erase(const std::string& id);
    /// 0-based position of `id`, nothing when absent.
    std::optional<std::size_t> IndexOf(const std::string& id) const;
    std::optional<Key> KeyOf(const std::string& id) const;
    std::size_t Size() const { return keys_.size(); }

    /// Calls `visit(index, id, key)` for the first `count` entries in order.
    template <typename Visit>
    void ForFirst(std::size_t count, Visit visit) const {
        std::size_t index = 0;
        for (auto it = order_.begin(); it != order_.end() && index < count; ++it, ++index)
            visit(index, it->second, it->first);
    }

  private:
    using Tree = __gnu_pbds::tree<Key, std::string, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    Tree order_;
    std::unordered_map<std::string, Key> keys_;
};

}  // namespace service
