#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/CommonCrypto/NSUUID.h"

TEST(NSUUIDTest, NewIdentifiersAreUpperCaseVersion4) {
    const auto first = NSUUID::UUID();
    const auto text = first.UUIDString();
    EXPECT_THAT(text, testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    EXPECT_NE(NSUUID::UUID(), first);
}

TEST(NSUUIDTest, ParsingAcceptsEitherCaseAndWritesUpperCase) {
    const auto parsed = NSUUID::initWithUUIDString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->UUIDString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(parsed->bytes()[0], 0xe6);
    EXPECT_EQ(parsed->bytes()[15], 0x5f);
    EXPECT_EQ(NSUUID::initWithUUIDString(parsed->UUIDString()), parsed);

    const auto fresh = NSUUID::UUID();
    EXPECT_EQ(NSUUID::initWithUUIDString(fresh.UUIDString()), fresh);
}

TEST(NSUUIDTest, ParsingRejectsAnythingButTheHyphenatedForm) {
    for (const char* text : {
             "",
             "E621E1F8C36C495A93FC0C247A3E6E5F",
             "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
             "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
             " E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(NSUUID::initWithUUIDString(text).has_value());
    }
}
