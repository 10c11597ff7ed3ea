#pragma once
// ProgressionText: fills "{0}" and "{1}" in a translated format with numbers.

#include <string>
#include <string_view>

namespace ProgressionText {

inline std::string Format(std::string_view format, int a, int b = 0) {
    std::string out(format);
    for (const auto& [mark, value] :
         {std::pair{std::string_view("{0}"), a}, std::pair{std::string_view("{1}"), b}}) {
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
            out.replace(at, mark.size(), std::to_string(value));
    }
    return out;
}

}  // namespace ProgressionText
