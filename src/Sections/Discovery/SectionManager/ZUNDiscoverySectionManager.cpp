#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIViewControllerPreviewing.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryActivitySectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryEncounterSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryExpertHelpSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryGiftSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryPresentFlowerSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryTreasureSectionManager.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoveryVideoSectionManager.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"

namespace {

constexpr const char* kSectionManagerSeeMoreTitle = "查看全部";
// Where a tapped header comes to rest below the visible top.
constexpr CGFloat kSectionManagerHeaderRestOffset = 20;

std::optional<std::string> sectionManagerText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !zun_isValidStringAsRemoteData(*found)) return std::nullopt;
    return found->get<std::string>();
}

Json sectionManagerValue(const Json& object, const char* key) {
    if (!object.is_object()) return Json();
    const auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

bool sectionManagerCellIsPressed(UICollectionView& collectionView, NSIndexPath indexPath) {
    const auto cell = collectionView.cellForItemAtIndexPath(indexPath);
    return cell && (cell->isHighlighted() || cell->isSelected());
}

}  // namespace

ZUNDiscoverySectionManager::~ZUNDiscoverySectionManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNDiscoverySectionManager> ZUNDiscoverySectionManager::managerForSectionWithName(
    const std::string& name, const std::shared_ptr<UICollectionView>& collectionView,
    const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    using Maker = std::shared_ptr<ZUNDiscoverySectionManager> (*)();
    static const std::pair<const char*, Maker> kinds[] = {
        {"gift", [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryGiftSectionManager>()); }},
        {"video",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryVideoSectionManager>()); }},
        {"activity",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryActivitySectionManager>()); }},
        {"expert",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryExpertHelpSectionManager>()); }},
        {"treasure",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryTreasureSectionManager>()); }},
        {"encounter",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryEncounterSectionManager>()); }},
        {"present-flower",
         [] { return std::shared_ptr<ZUNDiscoverySectionManager>(create<ZUNDiscoveryPresentFlowerSectionManager>()); }},
    };
    std::shared_ptr<ZUNDiscoverySectionManager> manager;
    for (const auto& [kindName, make] : kinds) {
        if (name == kindName) {
            manager = make();
            break;
        }
    }
    if (!manager) return nullptr;
    manager->name = name;
    manager->collectionView = collectionView;
    manager->viewController = viewController;
    const auto colors = ZUNDiscoveryStyleSheet::currentStyleSheet()->sectionForegroundColors();
    const auto color = colors.find(name);
    manager->foregroundColor = color == colors.end() ? nullptr : color->second;
    manager->seeMoreTitle = kSectionManagerSeeMoreTitle;
    return manager;
}

void ZUNDiscoverySectionManager::startObservingViewCounts() {
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNDiscoverySectionManager>(), &ZUNDiscoverySectionManager::objectViewCountChangedNotification,
        ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database());
}

void ZUNDiscoverySectionManager::setRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    rawData_ = rawData;
}

bool ZUNDiscoverySectionManager::rawDataValid(const Json&) {
    return true;
}

void ZUNDiscoverySectionManager::prepare() {
    if (auto view = collectionView.lock()) {
        view->registerClass<UICollectionViewCell>(ZUNDiscoverySectionManagerDummyCellIndentifier);
    }
}

Json ZUNDiscoverySectionManager::allData() const {
    Json banners = sectionManagerValue(rawData_, "banners");
    return zun_isValidArrayAsRemoteData(banners) ? banners : Json();
}

NSInteger ZUNDiscoverySectionManager::numberOfItems() const {
    const Json data = allData();
    return data.is_array() ? static_cast<NSInteger>(data.size()) : 0;
}

std::optional<ZUNDiscoverySectionManager::ViewCountNotice> ZUNDiscoverySectionManager::viewCountNoticeOf(
    const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object()) return std::nullopt;
    const Json type = sectionManagerValue(info, ZUNObjectViewCountIncreasedNotificationTypeKey);
    const Json identifier = sectionManagerValue(info, ZUNObjectViewCountIncreasedNotificationIdentifierKey);
    if (!type.is_string() || !identifier.is_string()) return std::nullopt;
    return ViewCountNotice{
        type.get<std::string>(), identifier.get<std::string>(),
        JsonNumber::integerValue(sectionManagerValue(info, ZUNObjectViewCountIncreasedNotificationViewCountKey))};
}

Json ZUNDiscoverySectionManager::validArrayOf(const Json& block, const char* key) {
    Json array = sectionManagerValue(block, key);
    return zun_isValidArrayAsRemoteData(array) ? array : Json();
}

CGFloat ZUNDiscoverySectionManager::screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

CGSize ZUNDiscoverySectionManager::bannerListItemSize(NSInteger item) {
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    const CGFloat W = screenWidth();
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    if (item == 0) {
        return CGSizeMake(
            W, (W - 2 * margin) / sheet->bannerImageViewWidthHeightRatio() + 2 * sheet->itemVerticalInnerMargin());
    }
    return CGSizeMake(W, 2 * margin + sheet->itemIconImageViewSize().height);
}

void ZUNDiscoverySectionManager::whenViewCountsAreIn(const std::shared_ptr<ZUNViewCountUpdateSignal>& signal,
                                                     std::function<void()> store) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!signal) return;
    const std::uint64_t generation = ++loadGeneration_;
    std::weak_ptr<ZUNDiscoverySectionManager> weakSelf = self<ZUNDiscoverySectionManager>();
    signal->subscribeCompleted([weakSelf, generation, store = std::move(store)] {
        auto strong = weakSelf.lock();
        if (!strong || strong->loadGeneration_ != generation) return;
        store();
        strong->reloadData();
    });
}

void ZUNDiscoverySectionManager::pushViewController(const std::shared_ptr<UIViewController>& screen) const {
    auto page = viewController.lock();
    if (!screen || !page) return;
    if (auto navigation = page->navigationController()) navigation->pushViewController(screen, true);
}

Json ZUNDiscoverySectionManager::itemData(NSInteger item) const {
    const Json data = allData();
    if (!data.is_array() || item < 0 || item >= static_cast<NSInteger>(data.size())) return Json();
    return data[static_cast<std::size_t>(item)];
}

void ZUNDiscoverySectionManager::reloadData() {
    if (auto view = collectionView.lock()) {
        view->reloadData();
        view->layoutIfNeeded();
    }
}

void ZUNDiscoverySectionManager::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    auto view = collectionView.lock();
    if (!view) return;
    if (!view->window()) {
        view->reloadData();
        return;
    }
    std::weak_ptr<UICollectionView> weakView = view;
    dispatch_async(dispatch_get_main_queue(), [weakView, indexPaths] {
        auto strong = weakView.lock();
        if (!strong) return;
        for (const auto& indexPath : indexPaths) {
            if (strong->cellForItemAtIndexPath(indexPath)) {
                strong->reloadItemsAtIndexPaths(indexPaths);
                return;
            }
        }
    });
}

NSInteger ZUNDiscoverySectionManager::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return numberOfItems();
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoverySectionManager::cellForItemAtIndexPath(UICollectionView&,
                                                                                         NSIndexPath) {
    return nullptr;
}

std::shared_ptr<UICollectionReusableView> ZUNDiscoverySectionManager::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (numberOfItems() <= 0) return nullptr;
    std::weak_ptr<ZUNDiscoverySectionManager> weakSelf = self<ZUNDiscoverySectionManager>();
    if (kind == UICollectionElementKindSectionHeader) {
        auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(
            collectionView.dequeueReusableSupplementaryViewOfKind(kind, "ZUNDiscoverySectionTitleView", indexPath));
        if (!header) return nullptr;
        header->setTitle(title ? *title : sectionManagerText(rawData_, "title").value_or(std::string()));
        header->setForegroundColor(foregroundColor);
        const NSInteger section = indexPath.section;
        header->touchedBlock = bindWeak(weakSelf, &ZUNDiscoverySectionManager::scrollHeaderToTop, section);
        return header;
    }
    if (kind == UICollectionElementKindSectionFooter && shouldShowSeeMoreButton()) {
        auto footer = std::dynamic_pointer_cast<ZUNDiscoverySeeMoreView>(
            collectionView.dequeueReusableSupplementaryViewOfKind(kind, "ZUNDiscoverySeeMoreView", indexPath));
        if (!footer) return nullptr;
        footer->setTitle(seeMoreTitle);
        footer->setTouchedBlock(bindWeak(weakSelf, &ZUNDiscoverySectionManager::seeMoreTouched));
        std::weak_ptr<ZUNDiscoverySeeMoreView> weakFooter = footer;
        footer->setHighlightedChangedBlock([weakSelf, weakFooter] {
            auto strong = weakSelf.lock();
            auto strongFooter = weakFooter.lock();
            if (!strong || !strongFooter) return;
            strong->seeMoreViewHighlighted = strongFooter->isHighlighted();
            if (auto view = strong->collectionView.lock()) view->collectionViewLayout()->invalidateLayout();
        });
        return footer;
    }
    return nullptr;
}

void ZUNDiscoverySectionManager::scrollHeaderToTop(NSInteger section) {
    auto view = collectionView.lock();
    if (!view) return;
    const auto attributes = view->layoutAttributesForSupplementaryElementOfKind(
        UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, section));
    if (!attributes) return;
    view->setContentOffset(CGPointMake(0, attributes->frame().origin.y - kSectionManagerHeaderRestOffset), true);
}

void ZUNDiscoverySectionManager::seeMoreTouched() {
    const Json entry = sectionManagerValue(rawData_, "entry");
    if (!zun_isValidDictionaryAsRemoteData(entry)) {
        didSelectSeeMoreWhenNoEntry();
        return;
    }
    const auto type = sectionManagerText(entry, "type");
    const auto entryTitle = sectionManagerText(entry, "title");
    FlurryWrapper::logDiscoverySeeMoreEventWithEntryType(type, entryTitle);
    GaugewellWrapper::logDiscoverySeeMoreEventWithEntryType(type, entryTitle);
    ZUNEntryHandler::handler()->processEntry(entry, viewController.lock());
}

std::optional<CGSize> ZUNDiscoverySectionManager::referenceSizeForHeaderInSection(UICollectionView&,
                                                                                  UICollectionViewLayout&, NSInteger) {
    if (numberOfItems() <= 0) return CGSizeZero;
    const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
    return CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                      sheet->lengthOfGlobalLeftRightMargin() + sheet->sectionTitleViewForegroundEdgeSize().height -
                          sheet->sectionTitleViewBackgroundEdgeSize().height);
}

std::optional<CGSize> ZUNDiscoverySectionManager::referenceSizeForFooterInSection(UICollectionView&,
                                                                                  UICollectionViewLayout&, NSInteger) {
    if (!shouldShowSeeMoreButton() || numberOfItems() <= 0) return CGSizeZero;
    return CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                      ZUNDiscoveryStyleSheet::currentStyleSheet()->seeMoreViewHeight());
}

std::optional<CGFloat> ZUNDiscoverySectionManager::minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                       UICollectionViewLayout&,
                                                                                       NSInteger) {
    return ZUNStyleSheet::currentStyleSheet()->lengthOf1px();
}

bool ZUNDiscoverySectionManager::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    const Json item = itemData(indexPath.item());
    return zun_isValidDictionaryAsRemoteData(item) &&
           zun_isValidDictionaryAsRemoteData(sectionManagerValue(item, "entry"));
}

void ZUNDiscoverySectionManager::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUNEntryHandler::handler()->processEntry(sectionManagerValue(itemData(indexPath.item()), "entry"),
                                             viewController.lock());
}

bool ZUNDiscoverySectionManager::shouldShowSeperatorAtIndexPath(UICollectionView& collectionView,
                                                                UICollectionViewLayout&, NSIndexPath indexPath) {
    const NSIndexPath next = NSIndexPath::indexPathForItem(indexPath.item() + 1, indexPath.section);
    if (sectionManagerCellIsPressed(collectionView, indexPath)) return false;
    if (sectionManagerCellIsPressed(collectionView, next)) return false;
    for (const auto& selected : collectionView.indexPathsForSelectedItems()) {
        if (selected == indexPath || selected == next) return false;
    }
    if (indexPath.item() + 1 == numberOfItems()) return !seeMoreViewHighlighted;
    return true;
}

UIEdgeInsets ZUNDiscoverySectionManager::insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                      NSIndexPath) {
    const CGFloat m = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    return UIEdgeInsets{0, m, 0, m};
}

std::shared_ptr<UIViewController> ZUNDiscoverySectionManager::previewingViewControllerForMoreButtonForPreviewingContext(
    UIViewControllerPreviewing& context, CGPoint location) {
    auto view = collectionView.lock();
    if (!view) return nullptr;
    view->layoutIfNeeded();
    const auto attributes = view->collectionViewLayout()->layoutAttributesForSupplementaryViewOfKind(
        UICollectionElementKindSectionFooter, NSIndexPath::indexPathForItem(0, baseSection));
    if (!attributes) return nullptr;
    const auto source = context.sourceView();
    if (!source) return nullptr;
    const CGRect frame = view->convertRect(attributes->frame(), source);
    if (!CGRectContainsPoint(frame, location)) return nullptr;
    context.setSourceRect(frame);
    const Json entry = sectionManagerValue(rawData_, "entry");
    if (!zun_isValidDictionaryAsRemoteData(entry)) return nullptr;
    auto controller = ZUNEntryHandler::handler()->getViewControllerWithEntry(entry);
    if (!controller) return nullptr;
    FlurryWrapper::logPeekEventInDiscoveryWithVCTitle(controller->title());
    GaugewellWrapper::logPeekEventInDiscoveryWithVCTitle(controller->title());
    return controller;
}
