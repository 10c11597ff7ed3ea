/*
 * Checks that generated GUIDs have the version 4 form, do not repeat and are independent of the
 * seed set through Random.
 */
#include "engine/core/Random.h"
#include "engine/platform/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace engine {
namespace {

// xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx with lowercase hex digits and y in 8, 9, a, b.
bool HasVersionFourShape(const std::string& guid) {
    // Checking the length first keeps the fixed indices below in range.
    if (guid.size() != 36)
        return false;
    for (std::size_t i = 0; i < guid.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = guid[i];
        // Fails both for a missing hyphen and for one in the wrong place.
        if (hyphen != (c == '-'))
            return false;
        if (!hyphen && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return guid[14] == '4' && std::string_view("89ab").find(guid[19]) != std::string_view::npos;
}

TEST(GuidTest, VersionFourLowercaseAndUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string guid = Guid::NewGuid();
        ASSERT_TRUE(HasVersionFourShape(guid)) << guid;
        seen.insert(guid);
    }
    // The set drops repeats, so a single duplicate would leave fewer than 2000.
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(GuidTest, DoesNotFollowTheGameplaySeed) {
    Random::InitState(42);
    const std::string first = Guid::NewGuid();
    // Had the GUID been drawn from Random, the same seed would have produced the same text again.
    Random::InitState(42);
    EXPECT_NE(Guid::NewGuid(), first);
}

}  // namespace
}  // namespace engine
