/*
 * Pins down how the helper turns values into JSON and back, and how it reads records from XML. The
 * two formats fail differently: bad JSON throws engine::JsonError, while bad XML gives an empty
 * optional and one logged error. The Profile record has several non-zero defaults, so a member
 * that was read can be told from one left alone.
 */
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "profile/SerializationHelper.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using Zanth::Helper::SerializationHelper;

struct Level {
    int Value = 0;
    RB_JSON_FIELDS(Value)
};

struct Profile {
    std::string Name;
    int Coins = 0;
    bool Vip = false;
    float Volume = 1.0f;
    std::vector<int> Skins{1};
    Level Rank;
    std::optional<int> Bonus = 5;
    RB_JSON_FIELDS(Name, Coins, Vip, Volume, Skins, Rank, Bonus)
};

TEST(SerializationHelperTest, NullAndEmptyTextAreTheEmptyValue) {
    EXPECT_EQ(SerializationHelper::ToJson(std::optional<Profile>{}), "");
    EXPECT_EQ(SerializationHelper::ToJson(static_cast<const char*>(nullptr)), "");
    // Text that looks like a number still gets quotes; it must not pass through as ready JSON.
    EXPECT_EQ(SerializationHelper::ToJson(std::string("123")), "\"123\"");
    EXPECT_EQ(SerializationHelper::FromJson<int>(""), 0);
    EXPECT_FALSE(SerializationHelper::FromJson<std::optional<Profile>>("").has_value());
    EXPECT_FALSE(SerializationHelper::FromJson<std::optional<Profile>>("null").has_value());
    // Trailing characters are an error, not a 12 with the rest dropped.
    EXPECT_THROW(SerializationHelper::FromJson<int>("12x"), engine::JsonError);
    EXPECT_THROW(SerializationHelper::FromJson<Profile>(R"({"Coins":"many"})"), engine::JsonError);
}

TEST(SerializationHelperTest, DatesCarryTheirOffset) {
    engine::Clock::SetUtcOffset(9 * 3600);
    const engine::DateTime local(2026, 3, 14, 21, 0, 5, engine::DateTimeKind::Local);
    EXPECT_EQ(SerializationHelper::ToJson(local), "\"2026-03-14T21:00:05+09:00\"");
    EXPECT_EQ(SerializationHelper::FromJson<engine::DateTime>("\"2026-03-14T21:00:05+09:00\""), local);
    // These tests don't use the profile fixture, so the offset has to be undone here or it would
    // leak into later tests.
    engine::Clock::Reset();
}

TEST(SerializationHelperTest, XmlRecordWithListsNestingAndNil) {
    const auto profile = SerializationHelper::XmlDeserialize<Profile>(
        R"(<?xml version="1.0" encoding="utf-8"?>
<Profile xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Name>Ring &amp; Blade</Name>
  <Coins> 42 </Coins>
  <Vip>true</Vip>
  <Volume>0.5</Volume>
  <Skins><int>2</int><int>3</int></Skins>
  <Rank><Value>7</Value></Rank>
  <Bonus xsi:nil="true" />
</Profile>)");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->Name, "Ring & Blade");
    EXPECT_EQ(profile->Coins, 42);
    EXPECT_TRUE(profile->Vip);
    EXPECT_EQ(profile->Volume, 0.5f);
    // The list that was read replaces the default {1}; appending would give {1, 2, 3}.
    EXPECT_EQ(profile->Skins, (std::vector<int>{2, 3}));
    EXPECT_EQ(profile->Rank.Value, 7);
    // xsi:nil clears the default of 5, whereas the missing element in the sparse record below
    // keeps it.
    EXPECT_FALSE(profile->Bonus.has_value());

    // An attribute fills a member just as a child element does.
    const auto sparse = SerializationHelper::XmlDeserialize<Profile>("<Profile Coins=\"9\"/>");
    ASSERT_TRUE(sparse.has_value());
    EXPECT_EQ(sparse->Coins, 9);
    EXPECT_EQ(sparse->Skins, std::vector<int>{1});
    EXPECT_EQ(sparse->Bonus, 5);
}

TEST(SerializationHelperTest, XmlThatCannotBeReadGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(SerializationHelper::XmlDeserialize<Profile>(" \n ").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // In turn: mismatched tags, no markup, a non-number, a number above the int limit of
    // 2147483647, and a word that is not a boolean.
    const char* broken[] = {
        "<Profile><Coins>1</Profile>", "just text", "<Profile><Coins>many</Coins></Profile>",
        "<Profile><Coins>99999999999</Coins></Profile>", "<Profile><Vip>yes</Vip></Profile>"};
    for (const char* text : broken) {
        log.Clear();
        EXPECT_FALSE(SerializationHelper::XmlDeserialize<Profile>(text).has_value()) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
    }
}

TEST(SerializationHelperTest, XmlNeverPullsInExternalFiles) {
    testsupport::TempFolder folder;
    const auto secret = folder.Write("secret.txt", "TOPSECRET");
    const std::string text = "<!DOCTYPE Profile [<!ENTITY s SYSTEM \"file://" + secret.string() +
                             "\">]><Profile><Name>a&s;b</Name></Profile>";
    const auto profile = SerializationHelper::XmlDeserialize<Profile>(text);
    // Reading must succeed, or the check on the name would prove nothing.
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->Name.find("TOPSECRET"), std::string::npos);
}

}  // namespace
