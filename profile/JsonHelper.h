#pragma once
// JsonHelper: top-level JSON arrays for the engine's field-by-field JSON form, which reads and writes
// only objects: the array travels as the "items" member of Wrapper. FromJson and FromJsonWrapped both
// expect the wrapper object ({"items":[...]}), not a bare array, and throw engine::JsonError for
// malformed text.

#include "engine/json/JsonFields.h"
#include "engine/json/JsonUtility.h"

#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
        RB_JSON_FIELDS(items)
    };

    template <class T>
    static std::vector<T> FromJson(std::string_view jsonArray) {
        return engine::JsonUtility::FromJson<Wrapper<T>>(jsonArray).items;
    }
    template <class T>
    static std::vector<T> FromJsonWrapped(std::string_view jsonObject) {
        return engine::JsonUtility::FromJson<Wrapper<T>>(jsonObject).items;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        return engine::JsonUtility::ToJson(Wrapper<T>{array}, prettyPrint);
    }
};
