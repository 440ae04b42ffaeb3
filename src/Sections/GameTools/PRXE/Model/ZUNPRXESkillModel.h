#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// One tactic of the PRXE game data (an element of "skills" in
// "u9-res/game/prxe/skills.json", or a general's "methodDetail").
//
// Every field is read leniently: a missing key, JSON null or a value of
// another kind leaves the field empty (texts none, numbers 0) and the record
// stands. Numbers are also read from numeric texts.
//
// The records held by the game-data factory (ZUNPRXEGeneralModel) are shared
// by every screen; nobody changes their file fields. The two run-time flags
// are set by the tactic database's background marking and read by screens
// on the main thread; they may be read and written from any thread.
class ZUNPRXESkillModel : public ZUNBaseModel {
public:
    ZUNPRXESkillModel() = default;
    ZUNPRXESkillModel(const ZUNPRXESkillModel& other);
    ~ZUNPRXESkillModel() override;

    std::int64_t identifier = 0;             // "id": key of the factory's tactic id map
    std::optional<std::string> name;         // "name"
    std::optional<std::string> desc;         // "desc": shown under "战法详情"
    std::optional<std::string> icon;         // "icon": icon URL text
    std::optional<std::string> type;         // "type": tactic kind ("战法类型")
    std::optional<std::string> soldierType;  // "soldierType": the arms that may use it, one character each
    std::optional<std::string> targetType;   // "targetType": target kind
    std::optional<std::string> targetShow;   // "targetShow": target text ("目标群体")
    std::optional<std::string> probability;  // "probability": display text ("发动概率")
    std::int64_t distance = 0;               // "distance" ("有效距离")
    std::uint64_t skillCount = 0;            // "skillCount": how many positions may hold it ("可学次数")
    std::optional<std::string> studyDesc;    // "studyDesc" ("研究条件")
    std::optional<std::string> studyDesc2;   // "studyDesc2": kept, not shown
    std::optional<std::string> notice;       // "notice": kept, not shown
    std::optional<std::string> isAppear;     // "isAppear": kept, not shown

    // Run-time flags, never read from or written to JSON: the tactic is the
    // innate tactic of some general.
    bool isDefaultSkill() const { return isDefaultSkill_.load(std::memory_order_acquire); }
    void setIsDefaultSkill(bool value) { isDefaultSkill_.store(value, std::memory_order_release); }
    // The same rule, marked "(基础战法)" in the tactic row.
    bool foundamental() const { return foundamental_.load(std::memory_order_acquire); }
    void setFoundamental(bool value) { foundamental_.store(value, std::memory_order_release); }

    // The characters of a text, each as a one-character string (a character
    // being one Unicode scalar value of the UTF-8 text); none for an empty or
    // absent text.
    static std::optional<std::set<std::string>> setFromType(const std::optional<std::string>& type);
    // True when the text has at least one character and every one of them
    // occurs in soldierType; false when either text is empty. The army
    // configuration offers a tactic to a general only when this answers true
    // for the general's arm (ZUNPRXEGeneralModel::type).
    bool isMatchType(const std::optional<std::string>& type) const;

    static std::shared_ptr<ZUNPRXESkillModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    std::atomic<bool> isDefaultSkill_{false};
    std::atomic<bool> foundamental_{false};
};
