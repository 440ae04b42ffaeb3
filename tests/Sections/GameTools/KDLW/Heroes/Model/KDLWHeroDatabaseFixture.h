#pragma once

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"

// The KDLW hero database as the server sends it: four heroes, the filter
// dimensions "color" (three choices, of which only "r" is in the colour map)
// and "type", and the colour map.
namespace KDLWHeroDatabaseFixture {

inline constexpr const char* kPath = "/game-db/g3/heroes";

inline Json hero(const std::string& id, const std::string& name, const std::string& pinyin, const std::string& color,
                 const std::string& type) {
    return Json{{"id", id},       {"name", name}, {"pinyin", pinyin},
                {"color", color}, {"type", type}, {"icon", "http://img.lantingmail.com/" + id + ".png"}};
}

inline Json database() {
    return Json{
        {"status", "ok"},
        {"heroes",
         Json::array({hero("1", "赵云", "zhaoyun", "r", "qi"), hero("2", "张飞", "zhangfei", "b", "bu"),
                      hero("3", "诸葛亮", "zhugeliang", "r", "mou"), hero("4", "关羽", "guanyu", "x", "qi")})},
        {"classes", Json::array({Json{{"key", "color"},
                                      {"name", "按颜色"},
                                      {"display_values", Json::array({"全部", "红", "蓝"})},
                                      {"search_values", Json::array({".*", "r", "b"})}},
                                 Json{{"key", "type"},
                                      {"name", "按兵种"},
                                      {"display_values", Json::array({"全部", "骑", "步"})},
                                      {"search_values", Json::array({".*", "qi", "bu"})}}})},
        {"color_map", Json{{"r", "00ff00"}}},
    };
}

inline void serve(FakeApplicationServer& server, Json answer = database()) {
    server.answer("GET", kPath, std::move(answer));
}

}  // namespace KDLWHeroDatabaseFixture
