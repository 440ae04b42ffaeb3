#pragma once
// Homepage records as the application server sends them, and the login the
// homepage tests switch between.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "RunLoopPump.h"

// The "/shortcut/user-homepages/<id>" answer (without the envelope): `games`
// games (the first with two roles), `photos` album photos, `posts` posts,
// `common` games in common.
inline Json homepageRecord(const std::string& userId, int games, int photos, int posts, int common = 0) {
    Json images = Json::array();
    for (int i = 0; i < photos; ++i)
        images.push_back(
            {{"_id", "p" + std::to_string(i)}, {"url", "http://127.0.0.1:1/p" + std::to_string(i) + ".jpg"}});
    Json gameList = Json::array();
    for (int i = 0; i < games; ++i) {
        Json roles = Json::array();
        if (i == 0) {
            roles.push_back(
                {{"role_id", "r1"}, {"name", "剑客"}, {"level", 30}, {"level_str", "30级"}, {"server", "一区"}});
            roles.push_back({{"role_id", "r2"}, {"name", "法师"}, {"level", 12}, {"on_board", true}});
        }
        gameList.push_back({{"_id", "g" + std::to_string(i)},
                            {"code", "game" + std::to_string(i)},
                            {"name", "游戏" + std::to_string(i)},
                            {"roles", roles},
                            {"colors", {"#112233", "#445566"}}});
    }
    return Json{{"user_info",
                 {{"_id", userId},
                  {"nickname", "Owner " + userId},
                  {"gender", "female"},
                  {"images", images},
                  {"privacy", {{"allow_access_roles", true}}},
                  {"audio", {{"url", "http://127.0.0.1:1/voice.m4a"}, {"duration", 12.9}}}}},
                {"game_count", games},
                {"post_count", posts},
                {"common_game_count", common},
                {"games", gameList},
                {"timeline", Json::array()},
                {"flowers_total", 7}};
}

inline void homepageLogIn(const std::string& userId) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = userId;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    runUntilIdle();
}

inline void homepageLogOut() {
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
    runUntilIdle();
}
