/*
 * Builds a general's web page from an id and a name, setting its data, title and optional pick
 * button before the address.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

std::shared_ptr<ZUNPRXEGeneralViewController> ZUNPRXEGeneralViewController::initWithGeneralId(
    std::int64_t generalId, const std::optional<std::string>& name, bool selectionEnabled) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = ZUNWebViewController::make<ZUNPRXEGeneralViewController>();
    // The id travels as text: 1001 is handed over as "1001".
    page->setDataForSetup(Json{{"game_code", "g10"}, {"role_id", std::to_string(generalId)}});
    page->setTitle(name);
    if (selectionEnabled) {
        // The page holds the button through its navigation item, so a strong capture would keep
        // the page alive forever. selectedBlock is read at the tap, so it may be set after
        // creation, and an unset one is skipped.
        std::weak_ptr<ZUNPRXEGeneralViewController> weak = page;
        page->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
            "选择", UIBarButtonItemStylePlain, weak, [weak](const std::shared_ptr<UIBarButtonItem>&) {
                auto strong = weak.lock();
                if (strong && strong->selectedBlock) strong->selectedBlock();
            }));
    }
    page->setUrl(std::string(kTemplateFolder) + "/" + kTemplateName);
    return page;
}

std::shared_ptr<ZUNPRXEGeneralViewController> ZUNPRXEGeneralViewController::initWithGeneralModel(
    const ZUNPRXEGeneralModel& general, bool selectionEnabled) {
    return initWithGeneralId(general.identifier, general.name, selectionEnabled);
}
