/*
 * Expands a pattern in one pass from left to right: plain bytes and doubled braces are copied, and
 * the text between a '{' and the next '}' goes to FormatHole, which reads index, alignment and
 * picture and has NumberFormat make the text. The first problem ends the pass: its reason goes to
 * ReportOnce, and the caller gets the raw pattern instead of the half-built output. Only the
 * record of reported patterns is shared between calls, and a mutex guards it.
 */
#include "engine/locale/Format.h"

#include "engine/core/Log.h"
#include "engine/locale/NumberFormat.h"

#include <mutex>
#include <set>

namespace engine {

namespace {

// ReadNumber has no overflow check, so its digit limit must keep the number within an int.
constexpr int kMaxIndexDigits = 6;
// Bounds a pattern from a data file, so a typo cannot ask for megabytes of padding.
constexpr int kMaxAlignment = 1000;
// Patterns already reported; beyond this many distinct ones, further bad patterns go unlogged.
constexpr std::size_t kMaxReported = 1024;

// The lock covers only the set, not the log call. A pattern is recorded under its text alone, so a
// second fault in the same pattern is not logged.
void ReportOnce(std::string_view pattern, const char* reason) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    {
        const std::lock_guard lock(mutex);
        if (reported.size() >= kMaxReported || !reported.emplace(pattern).second)
            return;
    }
    Log::Error("Format: bad composite format \"{}\": {}", pattern, reason);
}

// Fails when more digits follow the permitted ones: with a limit of 4, "12345" is refused, not
// read as 1234. `pos` may have moved even on failure.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
    }
    return digits > 0 && (pos >= text.size() || text[pos] < '0' || text[pos] > '9');
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}

// Formats one hole's inside ("0", "1:00", "0,-8:N0"); null reason on success.
const char* FormatHole(std::string_view hole, std::span<const FormatArg> args, std::string& out) {
    std::size_t pos = 0;
    int index = 0;
    if (!ReadNumber(hole, pos, kMaxIndexDigits, index))
        return "bad argument index";
    SkipSpaces(hole, pos);
    int alignment = 0;
    if (pos < hole.size() && hole[pos] == ',') {
        ++pos;
        SkipSpaces(hole, pos);
        const bool left = pos < hole.size() && hole[pos] == '-';
        if (left)
            ++pos;
        // Four digits let 1000 itself through; 1001 to 9999 are read, then refused by the range
        // check.
        if (!ReadNumber(hole, pos, 4, alignment) || alignment > kMaxAlignment)
            return "bad alignment";
        if (left)
            alignment = -alignment;
        SkipSpaces(hole, pos);
    }
    std::string_view picture;
    if (pos < hole.size()) {
        if (hole[pos] != ':')
            return "unexpected text in a hole";
        picture = hole.substr(pos + 1);
    }
    if (index >= static_cast<int>(args.size()))
        return "argument index out of range";
    // Built apart from `out`, because right alignment needs the length before the padding is
    // written.
    std::string text;
    if (!NumberFormat::Append(args[static_cast<std::size_t>(index)], picture, text))
        return "unknown format picture";
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    if (alignment > 0 && text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
    if (alignment < 0 && text.size() < width)
        out.append(width - text.size(), ' ');
    return nullptr;
}

}  // namespace

std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args) {
    // No reserve: a short text (a clock's "02:59") stays inside the string itself, off the heap.
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Doubled braces are tested before holes, so "{{0}}" gives "{0}" and reads no argument.
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '}') {
            ReportOnce(pattern, "unmatched closing brace");
            return std::string(pattern);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            ReportOnce(pattern, "unclosed brace");
            return std::string(pattern);
        }
        if (const char* reason = FormatHole(pattern.substr(i + 1, close - i - 1), args, out)) {
            ReportOnce(pattern, reason);
            return std::string(pattern);
        }
        // Resumes after the hole's own brace: with 5 as argument, "{0}}}" takes the hole "0", then
        // reads "}}" as one brace and gives "5}".
        i = close + 1;
    }
    return out;
}

}  // namespace engine
