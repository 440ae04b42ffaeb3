#pragma once
// The fixture of the comment area and its managers: the strict application
// server with the comment routes of the article "a1", a logged-in user "u1",
// and runs of blocking store calls off the main thread.
#include <map>
#include <string>
#include <vector>

#include "CommentUploadTestSupport.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"

inline Json areaCommentJSON(const std::string& id, int likes = 0) {
    return {{"_id", id},
            {"user", {{"_id", "w-" + id}, {"nickname", "路人"}}},
            {"content", "文" + id},
            {"like_count", likes}};
}

// Rows of a table section: comments by id, pending comments as "+" and their text.
inline std::vector<std::string> rowsOf(const ZUNCommentTableViewController& table, const std::string& section) {
    std::vector<std::string> rows;
    for (const auto& item : table.dataInSection(section).value_or(ZUNCommentTableViewController::Items{})) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) rows.push_back(*model->identifier);
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item))
            rows.push_back("+" + uploader->content);
    }
    return rows;
}

class CommentAreaTest : public CommentUploadTest {
protected:
    static constexpr const char* kListPath = "/comments/article/a1";

    void SetUp() override {
        CommentUploadTest::SetUp();
        logIn("u1");
        server.answer("GET", kListPath, [this](const FakeApplicationRequest& request) {
            Json comments = Json::array();
            if (request.queryItem("sort") == "hot") {
                comments = hot;
            } else if (auto it = pages.find(request.queryItem("start").value_or("")); it != pages.end()) {
                comments = it->second;
            }
            return Json{{"status", "ok"}, {"comments", comments}, {"count", count}};
        });
    }

    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", "我"}}));
    }
    // A pending comment stored as a failed send of that user and target.
    static std::shared_ptr<ZUNCommentModelUploader> stored(const std::string& text, const std::string& user = "u1",
                                                           const std::string& target = "a1") {
        auto uploader = comment(text);
        uploader->userId = user;
        uploader->targetId = target;
        bool ok = false;
        offMain([&] { ok = ZUNCommentModelUploaderDatabase::saveCommentModelUploader(uploader); });
        EXPECT_TRUE(ok);
        return uploader;
    }
    std::vector<std::string> listStarts() const {
        std::vector<std::string> starts;
        for (const auto& request : server.requests()) {
            if (request.method == "GET" && request.path == kListPath && request.queryItem("sort") != "hot")
                starts.push_back(request.queryItem("start").value_or("-"));
        }
        return starts;
    }

    // Pages of the newest comments by "start"; the hot ones; the total.
    std::map<std::string, Json> pages;
    Json hot = Json::array();
    int count = 0;
};
