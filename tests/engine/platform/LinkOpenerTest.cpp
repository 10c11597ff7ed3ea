#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::LinkOpener::SetAllowedHosts({"play.google.com", "Example.org"});
        // The lambda captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        engine::LinkOpener::SetOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::LinkOpener::SetOpenerForTests({});
        engine::LinkOpener::SetAllowedHosts({});
    }
    std::vector<std::string> opened;
};

TEST_F(LinkOpenerTest, OnlyHttpsAddressesOfAnAllowedHostReachTheBrowser) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Scheme and host match in either case, and a www prefix or a numeric port is accepted. An
    // allowed name does not help when it appears in the path, as the start of a longer host or
    // before an @ sign.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.ringblade.game", true},
        {"HTTPS://PLAY.GOOGLE.COM/store", true},
        {"https://www.example.org/page", true},
        {"https://example.org:8443/x", true},
        {"http://play.google.com/store", false},
        {"market://details?id=com.ringblade.game", false},
        {"file:///etc/passwd", false},
        {"https://evil.com/play.google.com", false},
        {"https://play.google.com.evil.com/", false},
        {"https://notexample.org/", false},
        {"https://user@play.google.com/", false},
        {"https://play.google.com@evil.com/", false},
        {"https://play.google.com/a b", false},
        {"https://play.google.com/\n", false},
        {"https://", false},
        {"https://:80/", false},
        {"https://play.google.com:x/", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(engine::LinkOpener::Open(c.url), c.opened) << c.url;
        // Also checks the recorder, so a refused link cannot have been opened despite the false
        // result.
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    }
}

TEST_F(LinkOpenerTest, NoAllowedHostsOpensNothing) {
    // An empty list means no host, not every host.
    engine::LinkOpener::SetAllowedHosts({});
    EXPECT_FALSE(engine::LinkOpener::Open("https://play.google.com/"));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
