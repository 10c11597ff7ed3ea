/*
 * Builds new vectors from vectors or map keys and tests strings for emptiness.
 */
#pragma once
// Small collection and text helpers shared by the menus and lists.

#include <map>
#include <string>
#include <vector>

namespace Zanth {

template <typename T>
std::vector<T> ToList(const std::vector<T>& arr) {
    return std::vector<T>(arr.begin(), arr.end());
}

template <typename T>
std::vector<T> CopyToList(const std::vector<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// A std::map iterates in key order, so the result is sorted and free of duplicates.
template <typename K, typename V>
std::vector<K> KeyToList(const std::map<K, V>& dictionary) {
    std::vector<K> keys;
    keys.reserve(dictionary.size());
    for (const auto& [k, v] : dictionary)
        keys.push_back(k);
    return keys;
}

// The null test comes first, so an unset pointer is never dereferenced.
inline bool IsEmptyOrNull(const std::string* str) {
    return str == nullptr || str->empty();
}
inline bool IsEmptyOrNull(const std::string& str) {
    return str.empty();
}

}  // namespace Zanth
