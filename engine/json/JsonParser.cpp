/*
 * Turns text into a Json tree in two stages: a single pass over the characters tests length and
 * bracket nesting, and a text that passes goes on to nlohmann's parser. Parse only wraps TryParse
 * and turns its error string into a JsonError, so both accept and refuse the same texts.
 */
#include "engine/json/JsonParser.h"

#include "engine/json/JsonError.h"

#include <fmt/format.h>

#include <exception>

namespace engine {

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the id means nothing to a
// reader of the log.
std::string WithoutExceptionId(const char* what) {
    std::string_view text(what);
    if (text.starts_with("[json.exception.")) {
        // The first "] " ends the id, so "[json.exception.parse_error.101] parse error" becomes
        // "parse error"; without it the message stays whole.
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos)
            text.remove_prefix(close + 2);
    }
    return std::string(text);
}

void SetError(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
}

}  // namespace

bool JsonParser::CheckBounds(std::string_view text, const JsonLimits& limits, std::string* error) {
    if (text.size() > limits.maxBytes) {
        SetError(error, fmt::format("JSON text of {} bytes is over the limit of {} bytes", text.size(),
                                    limits.maxBytes));
        return false;
    }
    // With maxDepth 2, "[[1]]" passes and "[[[1]]]" is refused at its third bracket.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields exactly one character, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limits.maxDepth) {
                SetError(error, fmt::format("JSON text nests deeper than {} levels", limits.maxDepth));
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are the parser's business; only the depth matters here.
            if (depth > 0)
                --depth;
        }
    }
    return true;
}

bool JsonParser::TryParse(std::string_view text, Json& out, std::string* error, const JsonLimits& limits) {
    // Cleared before the bounds check, so a refusal there leaves null too, not the caller's
    // earlier tree.
    out = nullptr;
    if (!CheckBounds(text, limits, error))
        return false;
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        out = nullptr;
        SetError(error, WithoutExceptionId(e.what()));
        return false;
    }
}

Json JsonParser::Parse(std::string_view text, const JsonLimits& limits) {
    Json out;
    std::string error;
    if (!TryParse(text, out, &error, limits))
        throw JsonError(error);
    return out;
}

}  // namespace engine
