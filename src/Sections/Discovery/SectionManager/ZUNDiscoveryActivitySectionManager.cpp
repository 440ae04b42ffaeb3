#include "Sections/Discovery/SectionManager/ZUNDiscoveryActivitySectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Discovery.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryGameBannerCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryItemCollectionViewCell.h"

namespace {

constexpr const char* kActivityType = "activity";
constexpr const char* kActivityGameBannerCell = "ZUNDiscoveryGameBannerCollectionViewCell";
constexpr const char* kActivityGameItemCell = "ZUNDiscoveryGameItemCollectionViewCell";
constexpr const char* kActivityItemCell = "ZUNDiscoveryItemCollectionViewCell";
constexpr const char* kActivityBannerCell = "ZUNDiscoveryBannerCollectionViewCell";

template <typename Cell>
std::shared_ptr<Cell> activityCell(UICollectionView& collectionView, const char* identifier, NSIndexPath indexPath) {
    return std::dynamic_pointer_cast<Cell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
}

}  // namespace

void ZUNDiscoveryActivitySectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    loadViewCountedModels("banners", activityModels,
                          [](const std::vector<std::shared_ptr<ZUNDiscoveryActivitySectionModel>>& loaded) {
                              return updateForDiscoveryActivityModels(*ZUNObjectViewCountDatabase::database(), loaded);
                          });
}

bool ZUNDiscoveryActivitySectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "banners").is_null();
}

void ZUNDiscoveryActivitySectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) {
        view->registerClass<ZUNDiscoveryGameBannerCollectionViewCell>(kActivityGameBannerCell);
        view->registerClass<ZUNDiscoveryGameItemCollectionViewCell>(kActivityGameItemCell);
        view->registerClass<ZUNDiscoveryItemCollectionViewCell>(kActivityItemCell);
        view->registerClass<ZUNDiscoveryBannerCollectionViewCell>(kActivityBannerCell);
    }
}

NSInteger ZUNDiscoveryActivitySectionManager::numberOfItems() const {
    return static_cast<NSInteger>(activityModels.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryActivitySectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= activityModels.size()) {
        return collectionView.dequeueReusableCellWithReuseIdentifier(ZUNDiscoverySectionManagerDummyCellIndentifier,
                                                                     indexPath);
    }
    const auto& model = activityModels[item];
    const bool first = indexPath.item() == 0;
    if (model->isActivity()) {
        if (model->targetType.value_or("") != kActivityType) {
            return collectionView.dequeueReusableCellWithReuseIdentifier(ZUNDiscoverySectionManagerDummyCellIndentifier,
                                                                         indexPath);
        }
        if (first) {
            auto cell =
                activityCell<ZUNDiscoveryBannerCollectionViewCell>(collectionView, kActivityBannerCell, indexPath);
            if (cell) cell->setActivityData(model);
            return cell;
        }
        auto cell = activityCell<ZUNDiscoveryItemCollectionViewCell>(collectionView, kActivityItemCell, indexPath);
        if (cell) cell->setActivityData(model);
        return cell;
    }
    if (first) {
        auto cell =
            activityCell<ZUNDiscoveryGameBannerCollectionViewCell>(collectionView, kActivityGameBannerCell, indexPath);
        if (cell) cell->setData(model);
        return cell;
    }
    auto cell = activityCell<ZUNDiscoveryGameItemCollectionViewCell>(collectionView, kActivityGameItemCell, indexPath);
    if (cell) cell->setData(model);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryActivitySectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                                 UICollectionViewLayout&,
                                                                                 NSIndexPath indexPath) {
    return bannerListItemSize(indexPath.item());
}

bool ZUNDiscoveryActivitySectionManager::shouldShowSeperatorAtIndexPath(UICollectionView& collectionView,
                                                                        UICollectionViewLayout& layout,
                                                                        NSIndexPath indexPath) {
    if (indexPath.item() == 0) return false;
    return ZUNDiscoverySectionManager::shouldShowSeperatorAtIndexPath(collectionView, layout, indexPath);
}

void ZUNDiscoveryActivitySectionManager::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                  NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::didSelectItemAtIndexPath(collectionView, indexPath);
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= activityModels.size()) return;
    // Without an identifier there is no activity to report or count.
    const auto identifier = activityModels[item]->identifier;
    if (!identifier || identifier->empty()) return;
    ZUNDiscoveryActivityModel::activity(*identifier, ZUNDiscoveryActivityVisitedFromDiscovery);
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(*identifier, kActivityType,
                                                                       ZUNObjectViewCountDatabase::Increase{1});
}

void ZUNDiscoveryActivitySectionManager::objectViewCountChangedNotification(const NSNotification& notification) {
    const auto notice = viewCountNoticeOf(notification);
    if (!notice || notice->type != kActivityType) return;
    reloadMatchingItems(
        activityModels,
        [&](const ZUNDiscoveryActivitySectionModel& model) { return model.identifier == notice->identifier; },
        [&](ZUNDiscoveryActivitySectionModel& model) { model.viewCount = viewCountOfNotice(*notice); });
}
