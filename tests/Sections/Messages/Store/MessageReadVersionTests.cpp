// The read versions of the message lists: one per user and list, and the
// order in which a list accepts newer answers.
#include <gtest/gtest.h>

#include <string>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "PlatformTest.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"

namespace {

void readVersionActAs(const std::string& userId) {
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
}

class MessageReadVersionTest : public PlatformTest {};

TEST_F(MessageReadVersionTest, EachUserKeepsTheirOwnVersion) {
    const ZUNMessageReadVersion messages("ZUNMyMessageVersion");
    const ZUNMessageReadVersion posts("ZUNInfomationPostVersion");
    readVersionActAs("u1");
    EXPECT_EQ(messages.localVersionKey(), "ZUNMyMessageVersionu1");
    messages.setLocalVersion("5");
    posts.setLocalVersion("p");
    readVersionActAs("u2");
    EXPECT_EQ(messages.getLocalVersion(), std::nullopt);
    EXPECT_FALSE(messages.isSameVersion("5"));
    messages.setLocalVersion("9");
    readVersionActAs("u1");
    EXPECT_EQ(messages.getLocalVersion(), "5");
    EXPECT_TRUE(messages.isSameVersion("5"));
    EXPECT_FALSE(messages.isSameVersion(""));
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("ZUNMyMessageVersionu2"), "9");
    EXPECT_EQ(posts.getLocalVersion(), "p");
    posts.setLocalVersion(std::nullopt);
    EXPECT_EQ(posts.getLocalVersion(), std::nullopt);
    messages.removeLocalVersion();
    EXPECT_EQ(messages.getLocalVersion(), std::nullopt);
}

TEST(MessageReadVersionOrder, NumbersCompareAsNumbersOtherTextsAsText) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        {"10", "9", true},
        {"9", "10", false},
        {"10", "10", false},
        {"010", "9", true},
        {"0009", "10", false},
        {"b", "a", true},
        {"10a", "9", false} /* text order */,
        {"2017-01-02", "2017-01-01", true},
        {"", "1", false},
        {"1", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.candidate) + " vs " + c.current);
        EXPECT_EQ(ZUNMessageReadVersion::isNewerVersion(c.candidate, c.current), c.newer);
    }
}

}  // namespace
