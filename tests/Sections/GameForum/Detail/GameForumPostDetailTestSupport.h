#pragma once
// The fixture of the post pages: the strict application server with the post
// "p1" of the game "g1" by "u-author" (a reward post of 10 flowers), its
// comments (c1 by "u-other", c2 by the author, c3 answering c1), and a
// navigation stack in a window to push the pages on.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"

// The post notifications heard, by name, with their user info.
class HeardPostNotices : public NSObject {
public:
    std::vector<std::pair<std::string, Json>> notices;
    void heard(const NSNotification& notification) {
        notices.emplace_back(notification.name(), notification.userInfo());
    }
    std::vector<Json> named(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, info] : notices)
            if (n == name) out.push_back(info);
        return out;
    }
};

inline Json forumCommentJSON(const std::string& id, const std::string& user, Json parent = nullptr) {
    Json comment{{"_id", id}, {"user", {{"_id", user}, {"nickname", user}}}, {"content", "答" + id}, {"like_count", 0}};
    if (!parent.is_null()) comment["parent"] = parent;
    return comment;
}

// Comment ids of a section of the table.
inline std::vector<std::string> forumRowsOf(const ZUNCommentTableViewController& table, const std::string& section) {
    std::vector<std::string> rows;
    for (const auto& item : table.dataInSection(section).value_or(ZUNCommentTableViewController::Items{}))
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item))
            rows.push_back(model->identifier.value_or(""));
    return rows;
}

class GameForumPostPageTest : public ApplicationServerTest {
protected:
    static constexpr const char* kPostPath = "/forums/threads/p1";
    static constexpr const char* kCommentsPath = "/comments/forum-thread/p1";

    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", kPostPath, [this](const FakeApplicationRequest&) { return postAnswer(); });
        server.answer("GET", kCommentsPath, [this](const FakeApplicationRequest& request) {
            if (request.queryItem("sort") == "hot") return Json{{"status", "ok"}, {"comments", Json::array()}};
            Json answer{{"status", "ok"}, {"comments", comments}, {"count", comments.size()}};
            if (!accepted.is_null()) answer["comment_accepted"] = accepted;
            return answer;
        });
        server.answer("GET", "/likes/forum-thread/p1", Json{{"status", "ok"}, {"count", 5}, {"have_liked", 0}});
        server.answer("GET", "/bookmarks/p1", Json{{"status", "ok"}, {"have_bookmarked", 0}});
        for (const char* name :
             {ZUNGameForumPostModelDeletedNotificationName, ZUNGameForumPostModelLikedNotificationName,
              ZUNGameForumPostModelCommentedNotificationName, ZUNGameForumPostModelTaggedNotificationName,
              ZUNGameForumPostModelAcceptedCommentChangedNotificationName})
            NSNotificationCenter::defaultCenter()->addObserver(notices, &HeardPostNotices::heard, name);
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
        runUntilIdle();
    }

    Json postAnswer() const {
        Json answer = post;
        answer["status"] = "ok";
        return answer;
    }

    // Logs the user in with forum levels by game ("junior", "senior").
    static void logIn(const std::string& userId, const Json& forumPerm = Json::array()) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", userId}, {"forum_perm", forumPerm}}));
    }

    // Taps the button of that title on the frontmost alert or sheet, once its
    // presentation has ended.
    static bool tapAlertButton(const std::string& title) {
        advance(1);
        runUntilIdle();
        return ::tapAlertButton(title);
    }
    static std::vector<std::string> frontmostButtons() {
        auto alert = PlatformAlertRecorder::frontmostAlert();
        return alert ? alert->alertRecord().buttonTitles : std::vector<std::string>{};
    }

    std::size_t requestsTo(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests())
            if (request.method == method && request.path == path) ++count;
        return count;
    }

    Json post = {{"_id", "p1"},
                 {"game_id", "g1"},
                 {"user", {{"_id", "u-author"}, {"nickname", "楼主"}}},
                 {"time", 1000},
                 {"title", "求助"},
                 {"content", "怎么过第三关"},
                 {"images", Json::array()},
                 {"tags", {"reward_flower"}},
                 {"reward_flower_count", 10},
                 {"reward_type", nullptr},
                 {"like_count", 4},
                 {"comment_count", 3}};
    Json comments = Json::array({forumCommentJSON("c1", "u-other"), forumCommentJSON("c2", "u-author"),
                                 forumCommentJSON("c3", "u-third", forumCommentJSON("c1", "u-other"))});
    // The first page's "comment_accepted": a reward post without an answer yet.
    Json accepted = Json{{"tip", "采纳最佳答案可送出鲜花"}, {"reward_type", ""}};
    std::shared_ptr<HeardPostNotices> notices = std::make_shared<HeardPostNotices>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNUINavigationController> navigation;
};
