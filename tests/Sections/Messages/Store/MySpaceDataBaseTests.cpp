// The my-messages store on its SQLite file: one answer per user, replaced
// whole or not at all, and the column coding of dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "PlatformTest.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

std::string mySpaceStoreFile() {
    return NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back() +
           "/ZUNMySpaceDB.db";
}

// Another connection on the store's file, for what the store itself never
// does (old layouts, failing inserts).
std::shared_ptr<Database> mySpaceStoreSideConnection() {
    std::filesystem::create_directories(std::filesystem::path(mySpaceStoreFile()).parent_path());
    auto db = Database::databaseWithPath(mySpaceStoreFile());
    EXPECT_TRUE(db->open());
    return db;
}

class MySpaceDataBaseTest : public PlatformTest {
protected:
    static void actAs(const std::optional<std::string>& userId, bool loggedIn = true) {
        ZUNLoginManager::manager()->setCurrentUser(
            loggedIn ? std::make_shared<ZUNLoginUser>(userId.value_or("x"), "d", "t") : nullptr);
        std::shared_ptr<ZUNUserInfoModel> user;
        if (userId || loggedIn) {
            user = std::make_shared<ZUNUserInfoModel>();
            user->userId = userId;
        }
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    }
    static Json item(const std::string& id, Json time = 1500000000) {
        return Json{{"_id", id},
                    {"time", std::move(time)},
                    {"detail", "d-" + id},
                    {"image", Json{{"url", "https://img.lantingmail.com/" + id}, {"count", 2}}},
                    {"content", Json{{"text", "t-" + id}, {"event", "回复了你"}}},
                    {"entry", Json{{"type", "article"}, {"params", Json{{"article_id", id}}}}},
                    {"comment_info", Json{{"type", "article"}, {"target_id", "a"}, {"_id", "c-" + id}}},
                    {"extra", "not stored"}};
    }
};

TEST_F(MySpaceDataBaseTest, AnAnswerIsStoredPerUserAndReplacedWhole) {
    actAs("u1");
    const Json answer{{"version", "7"}, {"items", {item("m1"), item("m2"), item("m3")}}};
    EXPECT_TRUE(ZUNMySpaceDataBase::saveMyMessage(answer));
    EXPECT_TRUE(ZUNMySpaceDataBase::hasNewMessage());

    auto stored = ZUNMySpaceDataBase::allMyMessage();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["version"], "7");
    ASSERT_EQ((*stored)["items"].size(), 3u);
    Json expected = item("m2");
    expected.erase("extra");
    EXPECT_EQ((*stored)["items"][1], expected);

    actAs("u2");
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage(), std::nullopt);
    EXPECT_FALSE(ZUNMySpaceDataBase::hasNewMessage());
    EXPECT_TRUE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "1"}, {"items", {item("other")}}}));

    actAs("u1");
    EXPECT_FALSE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "8"}, {"items", Json::array()}}));
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage(), std::nullopt);
    actAs("u2");
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage().value()["items"].size(), 1u);  // untouched
    ZUNMySpaceDataBase::removeAllMyMessage();
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage(), std::nullopt);
}

TEST_F(MySpaceDataBaseTest, ItemsComeBackInTheStoredKinds) {
    actAs("u1");
    Json odd = item("m1", 1500000000.75);
    odd["entry"] = "article:1";  // not a dictionary: stored as NULL
    odd["comment_info"] = nullptr;
    ASSERT_TRUE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v"}, {"items", {odd}}}));
    const Json read = ZUNMySpaceDataBase::allMyMessage().value()["items"][0];
    EXPECT_EQ(read["time"], 1500000000);
    EXPECT_TRUE(read["time"].is_number_integer());
    EXPECT_FALSE(read.contains("entry"));
    EXPECT_FALSE(read.contains("comment_info"));
    EXPECT_EQ(read["image"], odd["image"]);
}

TEST_F(MySpaceDataBaseTest, WhoMayReadAndWrite) {
    ASSERT_TRUE(ZUNMySpaceDataBase::databaseWithMyMessage());
    actAs("u1");
    ASSERT_TRUE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v"}, {"items", {item("m1")}}}));
    actAs("u1", /*loggedIn=*/false);
    EXPECT_FALSE(ZUNMySpaceDataBase::hasNewMessage());  // the rows are there, nobody is logged in

    // Without a user id NULL is bound: nothing matches, rows written then are
    // never read back.
    actAs(std::nullopt);
    EXPECT_FALSE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v"}, {"items", Json::array()}}));
    (void)ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "v"}, {"items", {item("lost")}}});
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage(), std::nullopt);
    actAs("u1");
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage().value()["items"][0]["_id"], "m1");
}

TEST_F(MySpaceDataBaseTest, AFailedInsertLeavesThePreviousRows) {
    actAs("u1");
    ASSERT_TRUE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "1"}, {"items", {item("old")}}}));
    auto side = mySpaceStoreSideConnection();
    ASSERT_TRUE(side->executeUpdate(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") +
                                    ZUNMySpaceDataBase::kTableName +
                                    " WHEN NEW.identify = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "2"}, {"items", {item("new"), item("bad")}}}));
    auto stored = ZUNMySpaceDataBase::allMyMessage();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["version"], "1");
    ASSERT_EQ((*stored)["items"].size(), 1u);
    EXPECT_EQ((*stored)["items"][0]["_id"], "old");
}

TEST_F(MySpaceDataBaseTest, AnOldFileGetsTheUserColumn) {
    {
        auto side = mySpaceStoreSideConnection();
        ASSERT_TRUE(side->executeUpdate(std::string("CREATE TABLE ") + ZUNMySpaceDataBase::kTableName +
                                        " (identify TEXT, timestamp INTEGER, version TEXT, detail TEXT, image TEXT, "
                                        "content TEXT, entry TEXT, commentInfo TEXT);"));
        ASSERT_TRUE(side->executeUpdate(std::string("INSERT INTO ") + ZUNMySpaceDataBase::kTableName +
                                        " (identify, version) VALUES ('orphan', '1');"));
        side->close();
    }
    actAs("u1");
    ASSERT_TRUE(ZUNMySpaceDataBase::databaseWithMyMessage());
    EXPECT_EQ(ZUNMySpaceDataBase::allMyMessage(), std::nullopt);  // the old row belongs to nobody
    EXPECT_TRUE(ZUNMySpaceDataBase::saveMyMessage(Json{{"version", "2"}, {"items", {item("m1")}}}));
    auto side = mySpaceStoreSideConnection();
    EXPECT_TRUE(side->columnExists(ZUNMySpaceDataBase::kTableName, "userId"));
}

TEST(MySpaceDataBaseCoding, DictionariesOnlyInBothDirections) {
    const Json dictionary{{"url", "https://img.lantingmail.com/a"}, {"count", 3}};
    const auto text = ZUNMySpaceDataBase::stringFromDictionary(dictionary);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos);
    EXPECT_EQ(ZUNMySpaceDataBase::dictionaryFromString(text), dictionary);

    for (const Json& value : {Json("text"), Json(3), Json::array({1}), Json(nullptr)}) {
        EXPECT_EQ(ZUNMySpaceDataBase::stringFromDictionary(value), std::nullopt) << value.dump();
    }
    struct Case {
        std::optional<std::string> text;
        bool decodes;
    };
    const Case cases[] = {
        {std::nullopt, false}, {"", false}, {"not base64 !", false}, {"WzFd", true} /* [1] */, {"e30=", true} /* {} */,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(ZUNMySpaceDataBase::dictionaryFromString(c.text).has_value(), c.decodes);
    }
    Json item = Json::object();
    ZUNMySpaceDataBase::setItem(item, "a", Json::array({1}));
    ZUNMySpaceDataBase::setItem(item, "b", std::nullopt);
    ZUNMySpaceDataBase::setItem(item, "c", Json::object());
    EXPECT_EQ(item, (Json{{"c", Json::object()}}));
}

}  // namespace
