#pragma once
// FormFields: the fields of an application/x-www-form-urlencoded body. Parsing refuses malformed
// percent escapes and repeated field names, so a handler never has to guess which value counts.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class FormFields {
  public:
    /// Parses a body; pure, so any bytes may be fed to it.
    static std::optional<FormFields> Parse(std::string_view body);
    /// True when a Content-Type value names this form type: the media type compared exactly and
    /// without regard to case, parameters (such as a charset) allowed after a ';'.
    static bool IsFormMediaType(std::string_view contentType);

    /// The decoded value of `name`, or nothing when the field is absent.
    std::optional<std::string_view> Get(std::string_view name) const;
    std::size_t Size() const { return fields_.size(); }

  private:
    std::map<std::string, std::string, std::less<>> fields_;
};

}  // namespace service
