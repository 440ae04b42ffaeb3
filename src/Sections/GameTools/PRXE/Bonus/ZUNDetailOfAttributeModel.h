#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/OnceBlock.h"

class ZUNPRXEGeneralModel;
class ZUNPRXELineupModel;

// The attribute summary of a PRXE line-up of up to three generals, shown
// under "属性加成详情": the army's marching speed (the lowest speed), its
// siege total ("攻城"), its cost total, and the texts of the arm, camp and
// title bonuses. The numbers are the generals' own values; the bonuses are
// told only in text.
//
// The class operations keep no state between calls; several computations
// may run at once, each with its own model. Completions run on the main
// thread; only the group search runs on a background queue.
class ZUNDetailOfAttributeModel {
public:
    std::uint64_t speed = 0;          // the lowest speed of the generals
    std::uint64_t attack = 0;         // the sum of their siege values
    double cost = 0;                  // the sum of their costs
    std::optional<std::string> arms;  // the arm-bonus text
    std::optional<std::string> camp;  // the camp-bonus text
    std::optional<std::string> name;  // the title-bonus text

    // Runs once.
    using Completion = OnceBlock<void(std::shared_ptr<ZUNDetailOfAttributeModel>)>;

    // The summary of a line-up record's generals (those at positions 1, 5
    // and 9 of its slot list); none when it has none.
    static void getDetailOfAttributeModelWithLineupModel(const std::shared_ptr<ZUNPRXELineupModel>& lineupModel,
                                                         Completion complete);
    // The summary of the generals with these ids (decimal texts). Nothing at
    // all happens without a completion. The completion runs on the main
    // thread, never inside the call: with none when no general data is
    // loaded, ids is none or no id names a known general; else with the
    // summary of the known generals (each once, in the data's order), whose
    // title bonus is looked up with all the ids.
    static void getDetailOfAttributeModelWithHeroIDs(const std::optional<std::vector<std::string>>& ids,
                                                     Completion complete);

    // The general ids of a slot list, in order: the "id" of every entry whose
    // "pos" reads as 1, 5 or 9, a number written as its decimal text, a text
    // as it is. None when there is none.
    static std::optional<std::vector<std::string>> getIdsWithLineupModel(const Json& lineup);

    // Speed, siege and cost of the generals, the fixed camp hint and the arm
    // text (hasSameType).
    static void setModel(ZUNDetailOfAttributeModel& model,
                         const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& heros);

    // The largest group of generals that share an arm: the flag set and the
    // names of that group (in the generals' order) when at least two share
    // one, else the flag cleared and no names. A general without an arm
    // shares it with nobody.
    static void hasSameType(const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& heros,
                            const std::function<void(bool, std::vector<std::string>)>& sameType);

    // The first group of the groups file whose id lists together hold every
    // id. Fewer than three ids: the block runs at once, on the calling
    // thread, with the flag cleared. Otherwise the search runs on the
    // default global queue and the block on the main queue: the flag set with
    // the group's name and attribute when both are non-empty texts, cleared
    // otherwise.
    static void getSelectIds(
        const std::vector<std::string>& ids,
        std::function<void(bool, std::optional<std::string>, std::optional<std::string>)> complete);

    static constexpr const char* kNoTitleText = "无";
    static constexpr const char* kCampHint = "建造点将台&配置不少于2张同阵营武将可激活";
    static constexpr const char* kNoArmsHint = "配置不少于2个相同兵种武将可激活";
};
