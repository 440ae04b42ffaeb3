#include "Sections/Discovery/SectionManager/ZUNDiscoveryGiftSectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Discovery.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryItemCollectionViewCell.h"

namespace {

constexpr const char* kGiftBannerCell = "ZUNDiscoveryBannerCollectionViewCell";
constexpr const char* kGiftItemCell = "ZUNDiscoveryItemCollectionViewCell";

}  // namespace

void ZUNDiscoveryGiftSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    loadViewCountedModels(
        "banners", giftModels, [](const std::vector<std::shared_ptr<ZUNDiscoveryGiftSectionModel>>& models) {
            return updateForDiscoveryGiftSectionModels(*ZUNObjectViewCountDatabase::database(), models);
        });
}

bool ZUNDiscoveryGiftSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "banners").is_null();
}

void ZUNDiscoveryGiftSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) {
        view->registerClass<ZUNDiscoveryBannerCollectionViewCell>(kGiftBannerCell);
        view->registerClass<ZUNDiscoveryItemCollectionViewCell>(kGiftItemCell);
    }
}

NSInteger ZUNDiscoveryGiftSectionManager::numberOfItems() const {
    return static_cast<NSInteger>(giftModels.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryGiftSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    const auto model = item < giftModels.size() ? giftModels[item] : nullptr;
    if (indexPath.item() == 0) {
        auto cell = std::dynamic_pointer_cast<ZUNDiscoveryBannerCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(kGiftBannerCell, indexPath));
        if (cell) cell->setGiftData(model);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryItemCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kGiftItemCell, indexPath));
    if (cell) cell->setGiftData(model);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryGiftSectionManager::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                             NSIndexPath indexPath) {
    return bannerListItemSize(indexPath.item());
}

bool ZUNDiscoveryGiftSectionManager::shouldShowSeperatorAtIndexPath(UICollectionView& collectionView,
                                                                    UICollectionViewLayout& layout,
                                                                    NSIndexPath indexPath) {
    if (indexPath.item() == 0) return false;
    return ZUNDiscoverySectionManager::shouldShowSeperatorAtIndexPath(collectionView, layout, indexPath);
}

void ZUNDiscoveryGiftSectionManager::objectViewCountChangedNotification(const NSNotification& notification) {
    const auto notice = viewCountNoticeOf(notification);
    if (!notice) return;
    reloadMatchingItems(
        giftModels,
        [&](const ZUNDiscoveryGiftSectionModel& model) {
            return ZUNEntryHandler::isEntry(model.entry, notice->identifier, notice->type);
        },
        [&](ZUNDiscoveryGiftSectionModel& model) { model.viewCount = viewCountOfNotice(*notice); });
}
