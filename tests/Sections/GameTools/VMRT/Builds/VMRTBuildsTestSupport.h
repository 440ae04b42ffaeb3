#pragma once
// What the build screens' tests share: the line-up routes of "l10" with a
// logged-in user ("u1"), and a build object as the server sends it.
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LineupTestSupport.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"

class VMRTBuildsTest : public LineupServerTest {
protected:
    void SetUp() override {
        LineupServerTest::SetUp();
        ZUNVMRTDetailViewController::registerScreen();
        window->makeKeyAndVisible();
    }

public:
    // A build of the school 1 with one active and one passive skill; author
    // none: an editors' build.
    static Json buildObject(const std::string& id, std::int64_t likes = 3, std::int64_t comments = 0,
                            const std::string& author = "u2") {
        Json object = {{"_id", id},
                       {"like_count", likes},
                       {"comment_count", comments},
                       {"have_liked", false},
                       {"have_bookmarked", false},
                       {"title", "搭配" + id},
                       {"desc", "说明" + id},
                       {"create_time", 1700000000},
                       {"time", 1700000100},
                       {"attributes", {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", 60}, {"scene", "野外"}}},
                       {"positive", Json::array({{{"id", "a1"}, {"name", "烈焰"}, {"lv", "2"}}})},
                       {"negative", Json::array({{{"id", "p1"}, {"name", "坚守"}, {"lv", "1"}}})}};
        if (!author.empty()) object["player"] = {{"_id", author}, {"nickname", "玩家" + author}};
        return object;
    }
    static Json builds(const std::string& prefix, int count, const std::string& author = "u2") {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) list.push_back(buildObject(prefix + std::to_string(i), 3, 0, author));
        return list;
    }

    // POST "/lineups/l10/", strictly: "title" and "desc" texts, "attributes"
    // {"school": a number, "level": a number, "scene": a text} and "skills" an
    // object of arrays. Bodies are recorded; refused while refusePublishing.
    void acceptVMRTPublishing() {
        server.answer("POST", "/lineups/l10/", [this](const FakeApplicationRequest& request) {
            const Json& body = request.body;
            const bool valid = body.is_object() && body.value("title", Json()).is_string() &&
                               body.value("desc", Json()).is_string() && body.value("attributes", Json()).is_object() &&
                               body["attributes"].value("school", Json()).is_number() &&
                               body["attributes"].value("level", Json()).is_number() &&
                               body["attributes"].value("scene", Json()).is_string() &&
                               body.value("skills", Json()).is_object();
            if (!valid) {
                ++lineups.refused;
                return Json{{"status", "invalid request"}, {"message", "a build needs its fields"}};
            }
            std::lock_guard lock(publishedMutex);
            vmrtPublished.push_back(body);
            if (refuseVMRTPublishing) return Json{{"status", "too many"}, {"message", "发布失败"}};
            return Json{{"status", "ok"}};
        });
    }
    std::vector<Json> publishedBuilds() {
        std::lock_guard lock(publishedMutex);
        return vmrtPublished;
    }
    void refusePublishingBuilds(bool refuse) {
        std::lock_guard lock(publishedMutex);
        refuseVMRTPublishing = refuse;
    }

protected:
    std::mutex publishedMutex;
    std::vector<Json> vmrtPublished;
    bool refuseVMRTPublishing = false;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};
