/*
 * Checks how records become JSON text, how that text is cached as files in the fixture's folder,
 * and how it is read back. JsonFileManager converts and optionally enciphers, FileManager moves
 * text and bytes to and from disk, and JsonHelper is a separate converter that wraps arrays in an
 * object. Reading a missing, broken or refused file through JsonFileManager gives an empty
 * optional plus a logged error, whereas JsonHelper throws on the wrong shape. The file tests write
 * first and then compare both the raw bytes and the parsed result.
 */
#include "ProfileFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "profile/FileManager.h"
#include "profile/JsonFileManager.h"
#include "profile/JsonHelper.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using Zanth::FileManager;
using Zanth::JsonFileManager;

// The member names are the JSON keys, and their order in RB_JSON_FIELDS is the order in the text,
// so renaming or reordering them changes the expected strings below.
struct Row {
    std::string userName;
    int rank = 0;
    RB_JSON_FIELDS(userName, rank)
    bool operator==(const Row&) const = default;
};

struct Board {
    int userCurRank = 0;
    std::vector<Row> list;
    RB_JSON_FIELDS(userCurRank, list)
};

class JsonFileManagerTest : public profiletest::ProfileFixture {
  protected:
    // Reads the file without going through the managers, so the tests see what is really on disk,
    // such as the added line end or enciphered text.
    std::string ReadRaw(const std::string& name) { return testsupport::ReadFileBytes(folder / name); }
};

TEST_F(JsonFileManagerTest, ListsTravelAsBareArrays) {
    const std::vector<Row> rows{{"Ring Blade", 1}, {"Zed", 2}};
    const std::string text = JsonFileManager::ToJson(rows);
    EXPECT_EQ(text, R"([{"userName":"Ring Blade","rank":1},{"userName":"Zed","rank":2}])");
    EXPECT_EQ(JsonFileManager::FromJson<std::vector<Row>>(text, false), rows);
    // An empty optional and "null" stand for each other in both directions; an empty list is a
    // different value.
    EXPECT_EQ(JsonFileManager::ToJson(std::optional<std::vector<Row>>{}), "null");
    EXPECT_FALSE(JsonFileManager::FromJson<std::vector<Row>>("null", false).has_value());

    // Removing white space also joins the words inside string values.
    const auto squeezed = JsonFileManager::FromJson<std::vector<Row>>(
        "[ {\"userName\" : \"Ring Blade\",\n\t\"rank\":1}\r\n]", true);
    ASSERT_TRUE(squeezed.has_value());
    EXPECT_EQ(squeezed->at(0).userName, "RingBlade");
}

TEST_F(JsonFileManagerTest, CachedAnswerReadsBackWithOneTrailingLineEnd) {
    const std::string answer = R"({"userCurRank":3,"list":[{"userName":"Zed","rank":1}]})";
    ASSERT_TRUE(JsonFileManager::SaveJson("RankingData", answer, false));
    EXPECT_EQ(JsonFileManager::GetJsonPath("RankingData"), (folder / "RankingData.json").string());
    EXPECT_EQ(ReadRaw("RankingData.json"), answer + "\n");
    EXPECT_EQ(FileManager::LoadFile(folder.Path(), "RankingData.json"), answer + "\n");

    // The added line end does no harm to the parser, so the file needs no trimming before it is
    // read.
    const auto board = JsonFileManager::GetObjectListForJsonName<Board>("RankingData", false, false);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->userCurRank, 3);
    EXPECT_EQ(board->list, (std::vector<Row>{{"Zed", 1}}));

    // Enciphered on disk, the same answer still reads back.
    ASSERT_TRUE(JsonFileManager::SaveJson("ownPolyCfg", answer, true));
    EXPECT_EQ(ReadRaw("ownPolyCfg.json").find("userCurRank"), std::string::npos);
    const auto enciphered = JsonFileManager::GetObjectListForJsonName<Board>("ownPolyCfg", true, false);
    ASSERT_TRUE(enciphered.has_value());
    EXPECT_EQ(enciphered->userCurRank, 3);
}

TEST_F(JsonFileManagerTest, MissingOrBrokenCacheReadsAsNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(JsonFileManager::GetObjectListForJsonName<Board>("ownAdCfg", false, false).has_value());
    // The logged text is the full path followed by a message saying that the file to be read does
    // not exist.
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / "ownAdCfg.json").string() + " - 读取的文件不存在！"));

    // The three contents fail at different points: the first is no complete JSON, the second is
    // valid JSON of the wrong shape, and the third cannot be deciphered.
    const struct {
        const char* what;
        const char* content;
        bool enciphered;
    } broken[] = {{"truncated", "{\"userCurRank\":", false},
                  {"an array for a record", "[1,2]", false},
                  {"plain text read as enciphered", "{\"userCurRank\":3}", true}};
    for (const auto& b : broken) {
        folder.Write("ownAdCfg.json", b.content);
        // Without this the errors of earlier rounds would add up and the count of 1 below would
        // hold only for the first.
        log.Clear();
        EXPECT_FALSE(
            JsonFileManager::GetObjectListForJsonName<Board>("ownAdCfg", b.enciphered, false).has_value())
            << b.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << b.what;
    }
}

TEST_F(JsonFileManagerTest, NamesThatLeaveTheFolderAreRefused) {
    testsupport::TempFolder outside;
    // The name climbs out of the cache folder and down into a second temporary folder. That folder
    // exists, so a write that got through would leave a file for the last check to find.
    const std::string escape = "../" + outside.Path().filename().string() + "/x";
    engine::LogCapture log;
    EXPECT_FALSE(JsonFileManager::SaveJson(escape, "{}", false));
    // Joining an absolute name to a folder with std::filesystem drops the folder, so such a name
    // has to be stopped before the join.
    EXPECT_FALSE(FileManager::CreateFile(folder.Path(), "/etc/passwd", "x"));
    EXPECT_FALSE(FileManager::FileSaveByte("..", std::vector<std::uint8_t>{1}, ""));
    EXPECT_FALSE(FileManager::FileGetByte("a/b", ".gif").has_value());
    EXPECT_FALSE(JsonFileManager::GetObjectListForJsonName<Board>(escape, false, false).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
}

TEST_F(JsonFileManagerTest, BytesRoundTripAcrossTheCopyChunk) {
    // Three bytes more than one chunk force a second, short read and write. The pattern gives
    // neighbouring bytes different values (7, 38, 69 and so on, with byte 9 wrapping from 286 to
    // 30), so lost or shifted bytes show up.
    std::vector<std::uint8_t> bytes(FileManager::kCopyChunkBytes + 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    ASSERT_TRUE(FileManager::FileSaveByte("banner", bytes, ".gif"));
    EXPECT_EQ(FileManager::FileGetByte("banner", ".gif"), bytes);
    EXPECT_FALSE(FileManager::FileGetByte("absent", ".gif").has_value());

    ASSERT_TRUE(FileManager::FileSaveByte("banner", std::vector<std::uint8_t>{1, 2}, ".gif"));  // truncates
    EXPECT_EQ(FileManager::FileGetByte("banner", ".gif"), (std::vector<std::uint8_t>{1, 2}));
    // DeleteFile takes the whole file name, while FileSaveByte and FileGetByte take the name and
    // the extension apart.
    EXPECT_TRUE(FileManager::DeleteFile(folder.Path(), "banner.gif"));
    EXPECT_FALSE(FileManager::FileGetByte("banner", ".gif").has_value());
}

TEST_F(JsonFileManagerTest, MissingTextFileIsLoggedAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(FileManager::LoadFile(folder.Path(), "absent.json").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Here the extension is given without its dot and the dot is added; the byte functions above
    // expect ".gif" with it.
    EXPECT_EQ(FileManager::GetStreamFilePath("Cfg", "txt"),
              (std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Cfg.txt").string());
}

TEST(JsonHelperTest, ArraysTravelInsideTheItemsWrapper) {
    const std::vector<Row> rows{{"a", 1}, {"b", 2}};
    const std::string text = JsonHelper::ToJson(rows);
    EXPECT_EQ(text, R"({"items":[{"userName":"a","rank":1},{"userName":"b","rank":2}]})");
    // The type argument is the element, not the list as in JsonFileManager::FromJson, because the
    // wrapper already implies an array. A bare array therefore does not match.
    EXPECT_EQ(JsonHelper::FromJson<Row>(text), rows);
    EXPECT_EQ(JsonHelper::FromJsonWrapped<Row>(JsonHelper::ToJson(rows, true)), rows);
    EXPECT_THROW(JsonHelper::FromJson<Row>(R"([{"userName":"a","rank":1}])"), engine::JsonError);
}

}  // namespace
