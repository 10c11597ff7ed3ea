// The service's default content and files folders: installed beside the executable, else the build's.
#include "service/DefaultFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultFoldersTest, InstalledFoldersBesideTheExecutableWinOverTheBuildDefaults) {
    testsupport::TempFolder prefix;
    const std::filesystem::path bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(service::DefaultFolders::ContentFor(bin), RINGBLADE_SERVICE_CONTENT_DIR);
    EXPECT_EQ(service::DefaultFolders::FilesFor(bin), RINGBLADE_SERVICE_FILES_DIR);
    EXPECT_EQ(service::DefaultFolders::ContentFor({}), RINGBLADE_SERVICE_CONTENT_DIR);

    const std::filesystem::path installed = prefix / "share/ringblade/service";
    std::filesystem::create_directories(installed / "content");
    EXPECT_EQ(service::DefaultFolders::ContentFor(bin), (installed / "content").string());
    EXPECT_EQ(service::DefaultFolders::FilesFor(bin), RINGBLADE_SERVICE_FILES_DIR)
        << "each folder is looked up on its own";
    std::filesystem::create_directories(installed / "files");
    EXPECT_EQ(service::DefaultFolders::FilesFor(bin), (installed / "files").string());
}

}  // namespace
