// The file host: served files, the generated art, and every way out of the folder refused.

#include "service/FileHost.h"
#include "tests/service/RawConnection.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

namespace fs = std::filesystem;

class FileHostTest : public ServiceFixture {};
RINGBLADE_BOTH_BACKENDS(FileHostTest);

struct GifShape {
    int width = 0, height = 0, frames = 0;
    bool loops = false;
    bool complete = false;  // the trailer was reached with every block well formed
};

// Walks the block structure of a GIF file: enough to know it is whole, animated and looping.
GifShape ReadGifShape(const std::string& bytes) {
    GifShape shape;
    if (bytes.size() < 13 || bytes.compare(0, 6, "GIF89a") != 0)
        return shape;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    shape.width = byte(6) | byte(7) << 8;
    shape.height = byte(8) | byte(9) << 8;
    std::size_t at = 13;
    if (byte(10) & 0x80)
        at += 3u << ((byte(10) & 0x07) + 1);
    const auto skipSubBlocks = [&] {
        while (at < bytes.size() && byte(at) != 0)
            at += byte(at) + 1u;
        ++at;
    };
    while (at < bytes.size()) {
        const unsigned char kind = byte(at++);
        if (kind == 0x3B) {
            shape.complete = at == bytes.size();
            break;
        }
        if (kind == 0x21 && at + 1 < bytes.size()) {
            const unsigned char label = byte(at++);
            if (label == 0xFF && bytes.compare(at + 1, 11, "NETSCAPE2.0") == 0)
                shape.loops = true;
            skipSubBlocks();
        } else if (kind == 0x2C && at + 9 < bytes.size()) {
            const unsigned char flags = byte(at + 8);
            at += 9;
            if (flags & 0x80)
                at += 3u << ((flags & 0x07) + 1);
            ++at;  // LZW minimum code size
            skipSubBlocks();
            ++shape.frames;
        } else {
            break;
        }
    }
    return shape;
}

TEST_P(FileHostTest, ServesThePropertiesTextWithAnyCacheBreakingQuery) {
    Start();
    auto res = Client().Get("/files/carvonixadproperties.txt?t4815162342");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    // "enabled,range": the first part non-zero switches interstitials on, the second paces them.
    EXPECT_EQ(res->body, "1,3");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST_P(FileHostTest, GeneratedBannersAreAnimatedGifsAndIconsArePngs) {
    Start();
    for (const char* name : {"pebble-drift", "lantern-keep", "comet-garden"}) {
        SCOPED_TRACE(name);
        auto icon = Client().Get(std::string("/files/icons/") + name + ".png");
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->status, 200);
        EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(icon->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

        auto banner = Client().Get(std::string("/files/banners/") + name + ".gif");
        ASSERT_TRUE(banner);
        ASSERT_EQ(banner->status, 200);
        EXPECT_EQ(banner->get_header_value("Content-Type"), "image/gif");
        const GifShape shape = ReadGifShape(banner->body);
        EXPECT_TRUE(shape.complete);
        EXPECT_TRUE(shape.loops);
        EXPECT_GT(shape.frames, 1);
        EXPECT_GT(shape.width, shape.height);  // a banner
    }
}

TEST_P(FileHostTest, RefusesEveryPathOutOfTheFolderAndListsNoFolder) {
    const fs::path served = temp_.Path() / "served";
    WriteFile(served / "inside.txt", "inside");
    WriteFile(served / "sub" / "deeper.txt", "deeper");
    WriteFile(served / ".hidden", "hidden");
    WriteFile(temp_.Path() / "secret.txt", "secret");
    fs::create_symlink(temp_.Path() / "secret.txt", served / "link.txt");
    fs::create_directory_symlink(temp_.Path(), served / "up");
    config_.filesDir = served.string();
    Start();

    auto inside = Client().Get("/files/sub/deeper.txt");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->status, 200);
    EXPECT_EQ(inside->body, "deeper");

    const char* refused[] = {
        "/files/../secret.txt",
        "/files/%2e%2e/secret.txt",
        "/files/sub/../../secret.txt",
        "/files/..%2fsecret.txt",
        "/files/sub/..%2f..%2fsecret.txt",
        "/files/%2e%2e%2fsecret.txt",
        "/files//etc/passwd",
        "/files/%2fetc%2fpasswd",
        "/files/.hidden",
        "/files/link.txt",
        "/files/up/secret.txt",
        "/files/sub",
        "/files/sub/",
        "/files/",
        "/files",
        "/files/inside.txt%00.png",
        "/files/sub\\deeper.txt",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        auto res = Client().Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(res->body.find("secret"), std::string::npos);
        EXPECT_EQ(res->body.find("deeper"), std::string::npos);
    }
}

TEST_P(FileHostTest, AnswersOneRangeAtMostAndTheWholeFileForSeveral) {
    const fs::path served = temp_.Path() / "served";
    std::string bytes;
    for (int i = 0; i < 8192; ++i)
        bytes.push_back(static_cast<char>('a' + i % 26));
    WriteFile(served / "blob.txt", bytes);
    config_.filesDir = served.string();
    Start();
    std::string overlapping = "bytes=0-";
    for (int i = 0; i < 2700; ++i)
        overlapping += ",0-";
    struct Case {
        std::string range;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"bytes=0-3", 206, bytes.substr(0, 4)},
        {"bytes=-3", 206, bytes.substr(8189)},
        {"bytes=8190-", 206, bytes.substr(8190)},
        {"bytes=0-3,2-5", 200, bytes},
        {"bytes=0-0,2-2,4-4", 200, bytes},
        {overlapping, 200, bytes},
        {"bytes=9000-", 416, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.substr(0, 40));
        auto res = Client().Get("/files/blob.txt", {{"Range", c.range}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.status != 416) {
            EXPECT_EQ(res->body, c.body);
        }
    }
}

TEST_P(FileHostTest, FileRequestsAreRateLimitedPerClient) {
    config_.fileRatePerSecond = 0.1;
    config_.fileRateBurst = 3;
    Start();
    for (int i = 0; i < 3; ++i) {
        auto res = Client().Get("/files/carvonixadproperties.txt");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << i;
    }
    auto limited = Client().Get("/files/carvonixadproperties.txt");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_FALSE(limited->get_header_value("Retry-After").empty());
    // Other requests and other clients are not held back.
    auto other = Client().Get("/json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    RawConnection elsewhere(service_->Port(), "127.0.0.2");
    elsewhere.Send(GetRequest("/files/carvonixadproperties.txt"));
    EXPECT_EQ(elsewhere.ReadUntilClosed(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0), 0u);
}

TEST(FileHostPaths, PlainPathRule) {
    struct Case {
        const char* path;
        bool plain;
    };
    const Case cases[] = {{"a.png", true},
                          {"icons/a-b_c.gif", true},
                          {"..", false},
                          {"a/../b", false},
                          {"./a", false},
                          {"a//b", false},
                          {"/a", false},
                          {"a/", false},
                          {"a b", false},
                          {"a%2e", false},
                          {"", false},
                          {"a/b/c/d/e/f/g/h", true},
                          {"a/b/c/d/e/f/g/h/i", false}};
    for (const Case& c : cases)
        EXPECT_EQ(FileHost::IsPlainPath(c.path), c.plain) << c.path;
}

}  // namespace
}  // namespace service::test
