#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

std::string prxeJoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty()) joined += "、";
        joined += name;
    }
    return joined;
}

bool prxeIsText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

void ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithLineupModel(
    const std::shared_ptr<ZUNPRXELineupModel>& lineupModel, Completion complete) {
    getDetailOfAttributeModelWithHeroIDs(lineupModel ? getIdsWithLineupModel(lineupModel->lineup()) : std::nullopt,
                                         std::move(complete));
}

void ZUNDetailOfAttributeModel::getDetailOfAttributeModelWithHeroIDs(const std::optional<std::vector<std::string>>& ids,
                                                                     Completion complete) {
    if (!complete) return;
    ZUNPRXEGeneralModel::fetchHerosWithCompletionBlock(
        [ids, complete = std::move(complete)](std::optional<ZUNPRXEGeneralModel::Generals> generals) mutable {
            if (!generals || generals->empty() || !ids) {
                complete(nullptr);
                return;
            }
            std::vector<std::shared_ptr<ZUNPRXEGeneralModel>> selected;
            for (const auto& general : *generals) {
                if (!general) continue;
                if (std::find(ids->begin(), ids->end(), std::to_string(general->identifier)) != ids->end()) {
                    selected.push_back(general);
                }
            }
            if (selected.empty()) {
                complete(nullptr);
                return;
            }
            auto model = std::make_shared<ZUNDetailOfAttributeModel>();
            getSelectIds(*ids, [model, selected, complete = shareOnce(std::move(complete))](
                                   bool found, std::optional<std::string> name, std::optional<std::string> attribute) {
                model->name = found ? *name + "(加成属性：" + *attribute + ")" : std::string(kNoTitleText);
                setModel(*model, selected);
                complete(model);
            });
        });
}

std::optional<std::vector<std::string>> ZUNDetailOfAttributeModel::getIdsWithLineupModel(const Json& lineup) {
    if (!lineup.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& slot : lineup) {
        const auto position = ZUNHeroFormModel::positionOfEntry(slot);
        if (position != 1 && position != 5 && position != 9) continue;
        const auto found = slot.find("id");
        if (found == slot.end()) continue;
        if (found->is_string()) {
            ids.push_back(found->get<std::string>());
        } else if (JsonNumber::isNumber(*found)) {
            if (auto text = JsonNumber::decimalText(*found)) ids.push_back(*text);
        }
    }
    if (ids.empty()) return std::nullopt;
    return ids;
}

void ZUNDetailOfAttributeModel::setModel(ZUNDetailOfAttributeModel& model,
                                         const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& heros) {
    model.camp = kCampHint;
    bool first = true;
    for (const auto& general : heros) {
        if (!general) continue;
        model.speed = first ? general->speed : std::min(model.speed, general->speed);
        first = false;
        model.cost += general->cost;
        model.attack += general->siege;
    }
    hasSameType(heros, [&model](bool same, std::vector<std::string> names) {
        if (same && !names.empty()) {
            const char* format = names.size() < 3 ? "攻击提高 5%，速度提高5%，" : "攻击提高 10%，速度提高10%，";
            model.arms = std::string(format) + prxeJoinedNames(names) + "享受加成";
        } else {
            model.arms = kNoArmsHint;
        }
    });
}

void ZUNDetailOfAttributeModel::hasSameType(const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& heros,
                                            const std::function<void(bool, std::vector<std::string>)>& sameType) {
    if (!sameType) return;
    // One group per arm, in the order the arms first occur.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const auto& general : heros) {
        if (!general || !prxeIsText(general->type)) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& candidate) { return candidate.first == *general->type; });
        if (group == groups.end()) {
            groups.emplace_back(*general->type, std::vector<std::string>{});
            group = std::prev(groups.end());
        }
        group->second.push_back(general->name.value_or(""));
    }
    const std::vector<std::string>* largest = nullptr;
    for (const auto& group : groups) {
        if (!largest || group.second.size() > largest->size()) largest = &group.second;
    }
    if (!largest || largest->size() < 2) {
        sameType(false, {});
        return;
    }
    sameType(true, *largest);
}

void ZUNDetailOfAttributeModel::getSelectIds(
    const std::vector<std::string>& ids,
    std::function<void(bool, std::optional<std::string>, std::optional<std::string>)> complete) {
    if (!complete) return;
    if (ids.size() < 3) {
        complete(false, std::nullopt, std::nullopt);
        return;
    }
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [ids, complete = std::move(complete)] {
            std::optional<std::string> name, attribute;
            auto file = ZUNPRXEGroupsModel::currentModel();
            if (file && file->groups) {
                const std::set<std::string> wanted(ids.begin(), ids.end());
                for (const auto& group : *file->groups) {
                    if (!group) continue;
                    const bool holdsAll = std::all_of(wanted.begin(), wanted.end(), [&](const std::string& id) {
                        return group->containsGeneralId(id);
                    });
                    if (!holdsAll) continue;
                    name = group->name;
                    attribute = group->attribute;
                    break;
                }
            }
            const bool found = prxeIsText(name) && prxeIsText(attribute);
            dispatch_async(dispatch_get_main_queue(), [complete, found, name, attribute] {
                if (found) {
                    complete(true, name, attribute);
                } else {
                    complete(false, std::nullopt, std::nullopt);
                }
            });
        });
}
