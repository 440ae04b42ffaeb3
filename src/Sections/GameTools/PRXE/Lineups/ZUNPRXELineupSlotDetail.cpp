#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupSlotDetail.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"

std::optional<std::int64_t> zunPRXESlotIdentifier(const Json& identifier) {
    if (identifier.is_string()) return PlatformNumberText::integerFromText(identifier.get<std::string>());
    if (JsonNumber::isNumber(identifier)) return JsonNumber::integer(identifier);
    return std::nullopt;
}

void zunPRXEShowGeneral(const std::shared_ptr<UIViewController>& page, const Json& identifier,
                        const std::optional<std::string>& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = page ? page->navigationController() : nullptr;
    const auto generalId = zunPRXESlotIdentifier(identifier);
    if (!navigation || !generalId) return;
    if (auto general = ZUNPRXEGeneralViewController::initWithGeneralId(*generalId, name, false)) {
        navigation->pushViewController(general, true);
    }
}

void zunPRXEShowTactic(const std::shared_ptr<UIViewController>& page, const Json& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = page ? page->navigationController() : nullptr;
    if (!navigation) return;
    auto tactics = ZUNPRXESkillDBViewController::initWithSelectionEnabled(false);
    tactics->setSkillIdWhiteList({JsonNumber::integerValue(identifier)});
    tactics->setTitle(kZUNPRXETacticDetailTitle);
    navigation->pushViewController(tactics, true);
}

void zunPRXEShowSlot(const std::shared_ptr<UIViewController>& page, const Json& lineup, long position) {
    ZUN_ASSERT_MAIN_THREAD();
    if (position < 0 || !lineup.is_array()) return;
    for (const auto& entry : lineup) {
        if (ZUNHeroFormModel::positionOfEntry(entry) != position) continue;
        const Json identifier = entry.is_object() && entry.contains("id") ? entry["id"] : Json();
        if (position % 4 == 1) {
            std::optional<std::string> name;
            if (entry.contains("name") && entry["name"].is_string()) name = entry["name"].get<std::string>();
            zunPRXEShowGeneral(page, identifier, name);
        } else {
            zunPRXEShowTactic(page, identifier);
        }
        return;
    }
}
