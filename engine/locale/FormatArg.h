#pragma once
// FormatArg: one argument of a composite format ("Killed : {0}"): an integer, a float or double, a
// bool or a text. Floats are kept apart from doubles because their default text is the float's own
// shortest form.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatArg {
  public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

    template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>) FormatArg(I value) {
        if constexpr (std::is_signed_v<I>) {
            value_ = static_cast<std::int64_t>(value);
        } else {
            value_ = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}

    const Value& Get() const { return value_; }

  private:
    Value value_;
};

}  // namespace engine
