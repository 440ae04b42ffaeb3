#include "Sections/Discovery/SectionManager/ZUNDiscoveryTreasureSectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Discovery.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryTreasureCollectionViewCell.h"

namespace {

constexpr const char* kTreasureCell = "ZUNDiscoveryTreasureCollectionViewCell";

}  // namespace

void ZUNDiscoveryTreasureSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    loadViewCountedModels(
        "banners", models, [](const std::vector<std::shared_ptr<ZUNDiscoveryTreasureSectionModel>>& loaded) {
            return updateForDiscoveryTreasureSectionModels(*ZUNObjectViewCountDatabase::database(), loaded);
        });
}

bool ZUNDiscoveryTreasureSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "banners").is_null();
}

void ZUNDiscoveryTreasureSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) view->registerClass<ZUNDiscoveryTreasureCollectionViewCell>(kTreasureCell);
}

NSInteger ZUNDiscoveryTreasureSectionManager::numberOfItems() const {
    return static_cast<NSInteger>(models.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryTreasureSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryTreasureCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kTreasureCell, indexPath));
    if (cell && item < models.size()) cell->setData(models[item]);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryTreasureSectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                                 UICollectionViewLayout&, NSIndexPath) {
    return ZUNDiscoveryStyleSheet::currentStyleSheet()->treasureSize();
}

void ZUNDiscoveryTreasureSectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= models.size()) return;
    ZUNEntryHandler::handler()->processEntry(models[item]->entry, viewController.lock());
}

void ZUNDiscoveryTreasureSectionManager::objectViewCountChangedNotification(const NSNotification& notification) {
    const auto notice = viewCountNoticeOf(notification);
    if (!notice) return;
    reloadMatchingItems(
        models,
        [&](const ZUNDiscoveryTreasureSectionModel& model) {
            return ZUNEntryHandler::isEntry(model.entry, notice->identifier, notice->type);
        },
        [&](ZUNDiscoveryTreasureSectionModel& model) { model.viewCount = viewCountOfNotice(*notice); });
}
