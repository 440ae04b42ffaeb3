#pragma once
// A small KDLW skill document as GET "game-db/g3/skills" answers it: two
// filter dimensions (colour and class) and four skills.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

inline constexpr const char* kKDLWSkillsPath = "/game-db/g3/skills";

// [label, value] pairs as JSON arrays (a braced list of pairs would make an
// object).
inline Json kdlwFacts(std::initializer_list<Json> pairs) {
    Json facts = Json::array();
    for (const auto& pair : pairs) facts.push_back(pair);
    return facts;
}

inline Json kdlwSkill(const std::string& name, const std::string& color, const std::string& cls, Json data, Json desc) {
    return {{"name", name},
            {"color", color},
            {"icon", "http://127.0.0.1:9/skills/" + name + ".png"},
            {"data", std::move(data)},
            {"desc", std::move(desc)},
            {"class", cls}};
}

inline Json kdlwSkillDocument() {
    return {{"status", "ok"},
            {"classes",
             {{{"key", "color"},
               {"name", "按品质"},
               {"display_values", {"全部", "橙", "紫", "绿"}},
               {"search_values", {".*", "orange", "purple", "green"}}},
              {{"key", "class"},
               {"name", "按类别"},
               {"display_values", {"全部", "主动", "被动"}},
               {"search_values", {".*", "主动", "被动"}}}}},
            {"color_map", {{"orange", "FF8000"}, {"purple", "8000FF"}}},
            {"skills",
             {kdlwSkill("烈焰斩", "orange", "主动",
                        kdlwFacts({Json::array({"类别", "伤害"}), Json::array({"消耗", "3"}),
                                   Json::array({"目标", "单体"}), Json::array({"类型", "物理"})}),
                        {"对敌方单体造成火焰伤害。", "灼烧目标两回合。"}),
              kdlwSkill("坚守", "purple", "被动",
                        kdlwFacts({Json::array({"类别", "防御"}), Json::array({"类别", "重复"}),
                                   Json::array({"目标", "自身"})}),
                        {"受到的伤害降低。"}),
              kdlwSkill("疾风", "green", "主动",
                        kdlwFacts({Json::array({"类别", "辅助"}), Json::array({"消耗", "2"}), "不是一对",
                                   Json::array({"类型", 5})}),
                        {"提升速度。", "持续三回合，火焰伤害翻倍。", "火焰伤害再提升。"}),
              kdlwSkill("寒冰", "blue", "被动", Json::array(), Json::array())}}};
}
