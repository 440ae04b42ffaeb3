#include "Sections/Discovery/SectionManager/ZUNDiscoveryVideoSectionManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoCell.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Shared/Media/Model/ZUNObjectViewCountDatabase+Video.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"

namespace {

constexpr const char* kVideoType = "video";
constexpr CGFloat kVideoDesignWidth = 720;
constexpr CGFloat kVideoDesignItemWidth = 320;
constexpr CGFloat kVideoDesignMargin = 32;

}  // namespace

CGFloat ZUNDiscoveryVideoSectionManager::itemWidthForScreenWidth(CGFloat width) {
    return std::round(width * kVideoDesignItemWidth / kVideoDesignWidth);
}

CGFloat ZUNDiscoveryVideoSectionManager::gridMarginForScreenWidth(CGFloat width) {
    return std::round(width * kVideoDesignMargin / kVideoDesignWidth);
}

void ZUNDiscoveryVideoSectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNDiscoverySectionManager::setRawData(rawData);
    loadViewCountedModels("videos", videoModels, [](const std::vector<std::shared_ptr<ZUNVideoModel>>& loaded) {
        return updateForVideoModels(*ZUNObjectViewCountDatabase::database(), loaded);
    });
}

bool ZUNDiscoveryVideoSectionManager::rawDataValid(const Json& rawData) {
    return !validArrayOf(rawData, "videos").is_null();
}

void ZUNDiscoveryVideoSectionManager::prepare() {
    ZUNDiscoverySectionManager::prepare();
    if (auto view = collectionView.lock()) {
        view->registerClass(UICollectionView::CellFactory([](CGRect frame) {
                                return ZUNDiscoveryCell::makeFromLayoutFile<ZUNDiscoveryVideoCell>(frame);
                            }),
                            ZUNDiscoveryVideoCell::kReuseIdentifier);
    }
}

NSInteger ZUNDiscoveryVideoSectionManager::numberOfItems() const {
    return static_cast<NSInteger>(videoModels.size());
}

std::shared_ptr<ZUNVideoModel> ZUNDiscoveryVideoSectionManager::videoAt(NSInteger item) const {
    if (item < 0 || item >= numberOfItems()) return nullptr;
    return videoModels[static_cast<std::size_t>(item)];
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryVideoSectionManager::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryVideoCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNDiscoveryVideoCell::kReuseIdentifier, indexPath));
    if (cell) cell->updateInfo(videoAt(indexPath.item()));
    return cell;
}

std::optional<CGSize> ZUNDiscoveryVideoSectionManager::sizeForItemAtIndexPath(UICollectionView&,
                                                                              UICollectionViewLayout&,
                                                                              NSIndexPath indexPath) {
    const CGFloat width = itemWidthForScreenWidth(screenWidth());
    const NSInteger item = indexPath.item();
    const auto video = videoAt(item);
    if (!video) return CGSizeMake(width, 0);
    CGFloat height = ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*video, width);
    if (const auto partner = videoAt(item % 2 == 0 ? item + 1 : item - 1)) {
        height = std::max(height, ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*partner, width));
    }
    return CGSizeMake(width, height);
}

std::optional<CGFloat> ZUNDiscoveryVideoSectionManager::minimumInteritemSpacingForSectionAtIndex(
    UICollectionView&, UICollectionViewLayout&, NSInteger) {
    const CGFloat W = screenWidth();
    return W - 2 * gridMarginForScreenWidth(W) - 2 * itemWidthForScreenWidth(W);
}

std::optional<UIEdgeInsets> ZUNDiscoveryVideoSectionManager::insetForSectionAtIndex(UICollectionView&,
                                                                                    UICollectionViewLayout&,
                                                                                    NSInteger) {
    const CGFloat margin = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    return UIEdgeInsets{0, margin, 0, margin};
}

bool ZUNDiscoveryVideoSectionManager::shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     NSIndexPath indexPath) {
    if (seeMoreViewHighlighted) return false;
    return indexPath.item() + 1 == numberOfItems();
}

bool ZUNDiscoveryVideoSectionManager::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const auto video = videoAt(indexPath.item());
    return video && video->identitfier && !video->identitfier->empty();
}

void ZUNDiscoveryVideoSectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto video = videoAt(indexPath.item());
    if (!video) return;
    auto page = ZUNVideoDetailViewController::initWithVideoId(video->identitfier);
    if (!page) return;
    page->setHidesBottomBarWhenPushed(true);
    FlurryWrapper::logDiscoveryVideosEventWithTitle(video->name);
    GaugewellWrapper::logDiscoveryVideosEventWithTitle(video->name);
    pushViewController(page);
}

void ZUNDiscoveryVideoSectionManager::objectViewCountChangedNotification(const NSNotification& notification) {
    const auto notice = viewCountNoticeOf(notification);
    if (!notice || notice->type != kVideoType) return;
    reloadMatchingItems(
        videoModels, [&](const ZUNVideoModel& model) { return model.identitfier == notice->identifier; },
        [&](ZUNVideoModel& model) { model.playCount = viewCountOfNotice(*notice); });
}
