#include "Sections/Discovery/SectionManager/ZUNDiscoveryExpertHelpSectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpModel.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNObjectViewCountDatabase+ExpertHelp.h"
#include "Sections/Shared/ExpertHelp/View/ZUNExpertHelpEntryCollectionViewCell.h"

namespace {

constexpr const char* kExpertHelpType = "expert-help";
constexpr const char* kExpertHelpCell = "ZUNExpertHelpEntryCollectionViewCell";
constexpr const char* kExpertHelpScreen = "ZUNExpertHelpRootViewController";

}  // namespace

void ZUNDiscoveryExpertHelpSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    loadViewCountedModels("help_list", expertHelpModels,
                          [](const std::vector<std::shared_ptr<ZUNExpertHelpModel>>& loaded) {
                              return updateForExpertHelpModels(*ZUNObjectViewCountDatabase::database(), loaded);
                          });
}

bool ZUNDiscoveryExpertHelpSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "help_list").is_null();
}

void ZUNDiscoveryExpertHelpSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) view->registerClass<ZUNExpertHelpEntryCollectionViewCell>(kExpertHelpCell);
}

NSInteger ZUNDiscoveryExpertHelpSectionManager::numberOfItems() const {
    return static_cast<NSInteger>(expertHelpModels.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryExpertHelpSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    auto cell = std::dynamic_pointer_cast<ZUNExpertHelpEntryCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kExpertHelpCell, indexPath));
    if (cell && item < expertHelpModels.size()) cell->setModel(expertHelpModels[item]);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryExpertHelpSectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSIndexPath) {
    return CGSizeMake(screenWidth(), static_cast<CGFloat>(ZUNExpertHelpEntryCollectionViewCell::estimatedHeight()));
}

void ZUNDiscoveryExpertHelpSectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= expertHelpModels.size()) return;
    const auto& identifier = expertHelpModels[item]->identifier;
    pushViewController(ZUNUnavailableScreenViewController::screenOrUnavailable(
        kExpertHelpScreen, Json{{"expert_help_id", identifier ? Json(*identifier) : Json(nullptr)}}));
}

void ZUNDiscoveryExpertHelpSectionManager::objectViewCountChangedNotification(const NSNotification& notification) {
    const auto notice = viewCountNoticeOf(notification);
    if (!notice || notice->type != kExpertHelpType) return;
    reloadMatchingItems(
        expertHelpModels, [&](const ZUNExpertHelpModel& model) { return model.identifier == notice->identifier; },
        [&](ZUNExpertHelpModel& model) { model.viewCount = viewCountOfNotice(*notice); });
}
