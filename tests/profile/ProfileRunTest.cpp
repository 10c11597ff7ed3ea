/*
 * Checks that a stored profile outlives the process that wrote it, by running the program four
 * times on one data folder and comparing the line each run prints.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs one start-up of the profile in its own process and returns what it printed.
std::string RunProgram(const testsupport::TempFolder& data, const std::vector<std::string>& steps) {
    // Single quotes keep an argument such as Blade Runner in one piece, so no argument may contain
    // a single quote itself.
    std::string command = std::string("'") + RINGBLADE_PROFILE_RUN + "' '" + data.Path().string() + "' '" +
                          RINGBLADE_TEST_ASSETS + "'";
    for (const std::string& step : steps)
        command += " '" + step + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "cannot start";
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    const int status = pclose(pipe);
    // The number is the raw wait status, so an exit code of 1 shows up as 256.
    return status == 0 ? out : "exit status " + std::to_string(status);
}

TEST(ProfileRunTest, NextRunReadsWhatThePreviousRunStored) {
    testsupport::TempFolder data;
    // 300 coins of a new profile + 500 - 200 for skin 3 = 600.
    const std::string first = RunProgram(data, {"coins", "500", "skin", "3", "200", "name", "Blade Runner"});
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(first, match, std::regex("coins=600 skins=1,3 name=Blade Runner id=(\\S{36})\n")))
        << first;
    const std::string id = match[1];

    EXPECT_EQ(RunProgram(data, {}), "coins=600 skins=1,3 name=Blade Runner id=" + id + "\n");
    EXPECT_EQ(RunProgram(data, {"coins", "1"}), "coins=601 skins=1,3 name=Blade Runner id=" + id + "\n");
    EXPECT_EQ(RunProgram(data, {}), "coins=601 skins=1,3 name=Blade Runner id=" + id + "\n");
}

}  // namespace
