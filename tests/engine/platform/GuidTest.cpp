#include "engine/core/Random.h"
#include "engine/platform/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace engine {
namespace {

TEST(GuidTest, VersionFourLowercaseAndUnique) {
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string guid = Guid::NewGuid();
        ASSERT_TRUE(std::regex_match(guid, shape)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(GuidTest, DoesNotFollowTheGameplaySeed) {
    Random::InitState(42);
    const std::string first = Guid::NewGuid();
    Random::InitState(42);
    EXPECT_NE(Guid::NewGuid(), first);
}

}  // namespace
}  // namespace engine
