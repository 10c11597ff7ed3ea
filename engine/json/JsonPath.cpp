/*
 * Builds the readable location of a value for error messages by following the parent links
 * outwards and then printing the frames from the outermost in.
 */
#include "engine/json/JsonPath.h"

#include <fmt/format.h>

#include <vector>

namespace engine {

std::string JsonPath::ToString(const JsonPath* path) {
    if (path == nullptr)
        return "the top level";
    std::vector<const JsonPath*> frames;
    for (const JsonPath* p = path; p != nullptr; p = p->parent)
        frames.push_back(p);
    std::string text;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const JsonPath& frame = **it;
        if (frame.index != kNoIndex) {
            text += fmt::format("[{}]", frame.index);
        } else {
            // Only members after the first piece take a dot, as in "items[2].key".
            if (!text.empty())
                text += '.';
            text += frame.member;
        }
    }
    return text;
}

}  // namespace engine
