#include "Sections/Discovery/SectionManager/ZUNDiscoveryPresentFlowerSectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"
#include "Sections/Shared/Presents/View/ZUNDiscoveryPresentFlowerCollectionViewCell.h"

namespace {

constexpr const char* kPresentFlowerCell = "ZUNDiscoveryPresentFlowerCollectionViewCell";

}  // namespace

void ZUNDiscoveryPresentFlowerSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    models = JSONAdapter::modelsOfClass<ZUNPresentFlowerModel>(validArrayOf(rawData, "board"))
                 .value_or(std::vector<std::shared_ptr<ZUNPresentFlowerModel>>());
}

bool ZUNDiscoveryPresentFlowerSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "board").is_null();
}

void ZUNDiscoveryPresentFlowerSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    title = kSectionTitle;
    if (auto view = collectionView.lock()) {
        view->registerClass<ZUNDiscoveryPresentFlowerCollectionViewCell>(kPresentFlowerCell);
    }
}

NSInteger ZUNDiscoveryPresentFlowerSectionManager::numberOfItems() const {
    return static_cast<NSInteger>(models.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryPresentFlowerSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryPresentFlowerCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kPresentFlowerCell, indexPath));
    if (cell && item < models.size()) cell->setData(models[item]);
    return cell;
}

std::optional<CGSize> ZUNDiscoveryPresentFlowerSectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                                      UICollectionViewLayout&,
                                                                                      NSIndexPath) {
    const auto& sheet = ZUNPresentStyleSheet::currentStyleSheet();
    return CGSizeMake(screenWidth() / 2,
                      sheet->discoveryFlowerAvatarSize() + 2 * sheet->lengthOfGlobalLeftRightMargin());
}

void ZUNDiscoveryPresentFlowerSectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    // The ranking of all games: no game named.
    pushViewController(
        ZUNUnavailableScreenViewController::screenOrUnavailable(kRankingScreen, Json{{"game_id", nullptr}}));
    FlurryWrapper::logPresentFlowerRankingListFromDiscovery();
    GaugewellWrapper::logPresentFlowerRankingListFromDiscovery();
}
