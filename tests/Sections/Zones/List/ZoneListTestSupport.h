#pragma once
// Games as the application server lists them, and the models the zone list
// maps them to, for the zone list's tests.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Model/JSONAdapter.h"

// One game object of GET "/games/".
inline Json zoneListGame(const std::string& code, const std::string& name, const std::string& category = "mobile",
                         const std::string& status = "zone", const std::string& pinyin = "",
                         const std::string& pinyinShort = "") {
    Json game{{"_id", "id-" + code},
              {"code", code},
              {"name", name},
              {"brief", name + "的简介"},
              {"icon", "http://127.0.0.1:9/games/" + code + ".png"},
              {"category", category},
              {"status", status}};
    if (!pinyin.empty()) game["pinyin"] = pinyin;
    if (!pinyinShort.empty()) game["pinyin_short"] = pinyinShort;
    return game;
}

inline std::shared_ptr<ZUNBaseGameModel> zoneListGameModel(const Json& game) {
    return JSONAdapter::modelOfClass<ZUNBaseGameModel>(game);
}

inline std::vector<std::shared_ptr<ZUNBaseGameModel>> zoneListGameModels(const std::vector<Json>& games) {
    std::vector<std::shared_ptr<ZUNBaseGameModel>> models;
    for (const auto& game : games) models.push_back(zoneListGameModel(game));
    return models;
}
