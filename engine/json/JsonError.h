#pragma once
// JsonError: raised by the JSON readers for malformed text, texts over the parse bounds and values
// that do not fit the member they are read into. The message names the member where it can.

#include <stdexcept>

namespace engine {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
