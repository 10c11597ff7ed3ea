// Where the game takes its assets and sounds from: an installed tree beside the executable, else the
// build's own folders; --assets always wins.
#include "app/InstallLayout.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallLayoutTest, TheInstalledFoldersBesideTheExecutableWinOverTheBuildDefaults) {
    testsupport::TempFolder prefix;
    const std::filesystem::path bin = prefix / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path data = (bin / RINGBLADE_DATA_FROM_BIN).lexically_normal();

    // A bare executable (the build folder): the source tree and the build's sounds.
    EXPECT_EQ(app::InstallLayout::AssetsFor(std::nullopt, bin), RINGBLADE_DEFAULT_ASSETS);
    EXPECT_EQ(app::InstallLayout::SoundsFor(bin), RINGBLADE_GENERATED_SOUNDS_DIR);
    EXPECT_EQ(app::InstallLayout::AssetsFor(std::nullopt, {}), RINGBLADE_DEFAULT_ASSETS)
        << "an unknown executable folder falls back too";

    std::filesystem::create_directories(data / "assets");
    std::filesystem::create_directories(data / "sounds");
    EXPECT_EQ(app::InstallLayout::AssetsFor(std::nullopt, bin), data / "assets");
    EXPECT_EQ(app::InstallLayout::SoundsFor(bin), data / "sounds");
    EXPECT_EQ(app::InstallLayout::AssetsFor(std::string("/elsewhere/assets"), bin), "/elsewhere/assets");
}

TEST(InstallLayoutTest, AFileWhereTheFolderBelongsIsNotAnInstall) {
    testsupport::TempFolder prefix;
    prefix.Write("bin/ringblade", "");
    prefix.Write("share/ringblade/assets", "not a folder");
    EXPECT_EQ(app::InstallLayout::AssetsFor(std::nullopt, prefix / "bin"), RINGBLADE_DEFAULT_ASSETS);
}

}  // namespace
