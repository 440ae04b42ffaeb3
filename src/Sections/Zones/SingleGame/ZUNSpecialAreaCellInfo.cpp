#include "Sections/Zones/SingleGame/ZUNSpecialAreaCellInfo.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel+ZUNSearch.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"
#include "Sections/Zones/SingleGame/ZUNSABannerCell.h"
#include "Sections/Zones/SingleGame/ZUNSAColumnCell.h"
#include "Sections/Zones/SingleGame/ZUNSANewsGroupModel.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCollectionViewSectionHeader.h"

namespace {

CGFloat sectionsScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::shared_ptr<ZUNSABannerModel> asBanner(const std::shared_ptr<NSObject>& object) {
    return std::dynamic_pointer_cast<ZUNSABannerModel>(object);
}
std::shared_ptr<ZUNSAColumnModel> asColumn(const std::shared_ptr<NSObject>& object) {
    return std::dynamic_pointer_cast<ZUNSAColumnModel>(object);
}
std::shared_ptr<ZUNSANewsGroupModel> asNews(const std::shared_ptr<NSObject>& object) {
    return std::dynamic_pointer_cast<ZUNSANewsGroupModel>(object);
}

// The reuse identifier and the size of a section model's one cell.
struct CellUI {
    const char* identifier;
    CGSize size;
};
std::optional<CellUI> cellUI(const std::shared_ptr<NSObject>& section) {
    if (asColumn(section))
        return CellUI{ZUNSAColumnCell::kReuseIdentifier,
                      CGSizeMake(sectionsScreenWidth(), ZUNStyleSheet::designLength(240))};
    if (asBanner(section))
        return CellUI{ZUNSABannerCell::kReuseIdentifier,
                      CGSizeMake(sectionsScreenWidth(), ZUNStyleSheet::designLength(220))};
    return std::nullopt;
}

// Where each kind of section sits in a list (-1: absent).
struct SectionPlaces {
    NSInteger banner = -1, column = -1, news = -1;
};
SectionPlaces placesOf(const std::vector<std::shared_ptr<NSObject>>& list) {
    SectionPlaces places;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto at = static_cast<NSInteger>(i);
        if (asBanner(list[i])) places.banner = at;
        if (asColumn(list[i])) places.column = at;
        if (asNews(list[i])) places.news = at;
    }
    return places;
}

template <typename Items>
std::vector<std::optional<std::string>> identifiersOf(const Items& items) {
    std::vector<std::optional<std::string>> ids;
    for (const auto& item : items) ids.push_back(item ? item->identifier : std::nullopt);
    return ids;
}

// The size a grid kind of article asks for itself.
std::optional<CGSize> ownCellSize(const std::shared_ptr<NSObject>& item) {
    if (auto album = std::dynamic_pointer_cast<ZUNGalleryNewsModel>(item)) return album->cellSize();
    if (auto topic = std::dynamic_pointer_cast<ZUNTextBannerNewsModel>(item)) return topic->cellSize();
    return std::nullopt;
}

std::string entryText(const Json& entry, const char* key) {
    if (!entry.is_object()) return {};
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

ZUNSpecialAreaCellInfo::ZUNSpecialAreaCellInfo(PassKey<ZUNSpecialAreaCellInfo>) {}

ZUNSpecialAreaCellInfo::~ZUNSpecialAreaCellInfo() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNSpecialAreaCellInfo> ZUNSpecialAreaCellInfo::initWithCollectionView(
    const std::shared_ptr<UICollectionView>& collectionView) {
    ZUN_ASSERT_MAIN_THREAD();
    auto info = std::make_shared<ZUNSpecialAreaCellInfo>(PassKey<ZUNSpecialAreaCellInfo>());
    info->collectionView_ = collectionView;
    if (collectionView) ZUNArticleCollectionViewCell::registerAllAvaliableArticleTypesToCollectionView(*collectionView);
    NSNotificationCenter::defaultCenter()->addObserver(info, &ZUNSpecialAreaCellInfo::articleViewCountChanged,
                                                       ZUNObjectViewCountIncreasedNotificationName,
                                                       ZUNObjectViewCountDatabase::database());
    return info;
}

void ZUNSpecialAreaCellInfo::updateCellInfoWithBanner(const std::shared_ptr<ZUNSABannerModel>& banner,
                                                      const std::shared_ptr<ZUNSAColumnModel>& column,
                                                      const std::shared_ptr<ZUNSANewsGroupModel>& news, bool reload) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<NSObject>> list;
    if (banner && !banner->bannerItems.empty()) list.push_back(banner);
    if (column && !column->columnItems.empty()) list.push_back(column);
    if (news && !news->newsItems.empty()) list.push_back(news);

    auto collection = collectionView_.lock();
    if (reload) {
        info_ = std::move(list);
        realInfo_.reset();
        if (collection) collection->reloadData();
        return;
    }
    auto block = batchUpdateBlockForCollectionView(collection, info_, list);
    info_ = list;
    if (collection) collection->performBatchUpdates(block, nullptr);
    realInfo_ = list;
    if (news) {
        for (const auto& item : news->newsItems) {
            if (item) ZUNSearchManager::manager()->indexArticle(ZUNSearchArticleOfNews(*item));
        }
    }
}

void ZUNSpecialAreaCellInfo::reloadIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!realInfo_) return;
    info_ = std::move(*realInfo_);
    realInfo_.reset();
    if (auto collection = collectionView_.lock()) collection->reloadData();
}

CGFloat ZUNSpecialAreaCellInfo::heightForCollectionView() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto collection = collectionView_.lock();
    if (!collection || !collection->collectionViewLayout()) return 0;
    return collection->collectionViewLayout()->collectionViewContentSize().height;
}

ZUNSpecialAreaCellInfo::BatchUpdate ZUNSpecialAreaCellInfo::batchUpdateForCollectionView(
    const std::vector<std::shared_ptr<NSObject>>& from, const std::vector<std::shared_ptr<NSObject>>& to) {
    BatchUpdate update;
    const SectionPlaces old = placesOf(from);
    const SectionPlaces now = placesOf(to);
    const auto sectionChange = [&update](NSInteger before, NSInteger after, auto differs) {
        if (before < 0 && after >= 0) update.insertSections.push_back(after);
        if (before >= 0 && after < 0) update.deleteSections.push_back(before);
        if (before >= 0 && after >= 0 && differs()) update.reloadSections.push_back(before);
    };
    sectionChange(old.banner, now.banner, [&] {
        return identifiersOf(asBanner(from[static_cast<size_t>(old.banner)])->bannerItems) !=
               identifiersOf(asBanner(to[static_cast<size_t>(now.banner)])->bannerItems);
    });
    sectionChange(old.column, now.column, [&] {
        return identifiersOf(asColumn(from[static_cast<size_t>(old.column)])->columnItems) !=
               identifiersOf(asColumn(to[static_cast<size_t>(now.column)])->columnItems);
    });
    if (old.news < 0 && now.news >= 0) update.insertSections.push_back(now.news);
    if (old.news >= 0 && now.news < 0) update.deleteSections.push_back(old.news);
    if (old.news >= 0 && now.news >= 0) {
        const auto& before = asNews(from[static_cast<size_t>(old.news)])->newsItems;
        const auto& after = asNews(to[static_cast<size_t>(now.news)])->newsItems;
        size_t cursor = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            size_t found = after.size();
            for (size_t j = cursor; j < after.size(); ++j) {
                if (before[i] && after[j] && before[i]->isEqualToNews(*after[j])) {
                    found = j;
                    break;
                }
            }
            if (found == after.size()) {
                update.deleteItems.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), old.news));
                continue;
            }
            for (size_t j = cursor; j < found; ++j)
                update.insertItems.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(j), now.news));
            cursor = found + 1;
        }
        for (size_t j = cursor; j < after.size(); ++j)
            update.insertItems.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(j), now.news));
    }
    return update;
}

std::function<void()> ZUNSpecialAreaCellInfo::batchUpdateBlockForCollectionView(
    const std::shared_ptr<UICollectionView>& collectionView, const std::vector<std::shared_ptr<NSObject>>& from,
    const std::vector<std::shared_ptr<NSObject>>& to) {
    std::weak_ptr<UICollectionView> weakCollection = collectionView;
    return [weakCollection, update = batchUpdateForCollectionView(from, to)] {
        auto collection = weakCollection.lock();
        if (!collection) return;
        const auto set = [](const std::vector<NSInteger>& sections) {
            return std::set<NSInteger>(sections.begin(), sections.end());
        };
        if (!update.deleteSections.empty()) collection->deleteSections(set(update.deleteSections));
        if (!update.deleteItems.empty()) collection->deleteItemsAtIndexPaths(update.deleteItems);
        if (!update.reloadSections.empty()) collection->reloadSections(set(update.reloadSections));
        if (!update.insertSections.empty()) collection->insertSections(set(update.insertSections));
        if (!update.insertItems.empty()) collection->insertItemsAtIndexPaths(update.insertItems);
    };
}

NSInteger ZUNSpecialAreaCellInfo::numberOfSections() const {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(info_.size());
}

NSInteger ZUNSpecialAreaCellInfo::numberOfItemsInSection(NSInteger section) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (section < 0 || section >= numberOfSections()) return 0;
    if (auto news = asNews(info_[static_cast<size_t>(section)])) return static_cast<NSInteger>(news->newsItems.size());
    return 1;
}

std::shared_ptr<NSObject> ZUNSpecialAreaCellInfo::itemForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section < 0 || indexPath.section >= numberOfSections()) return nullptr;
    const auto& section = info_[static_cast<size_t>(indexPath.section)];
    if (auto news = asNews(section)) {
        if (indexPath.item() < 0 || indexPath.item() >= static_cast<NSInteger>(news->newsItems.size())) return nullptr;
        return news->newsItems[static_cast<size_t>(indexPath.item())];
    }
    return section;
}

CGSize ZUNSpecialAreaCellInfo::sizeForItemAtIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = itemForIndexPath(indexPath);
    if (const auto own = ownCellSize(item)) return *own;
    if (const auto ui = cellUI(item)) return ui->size;
    const auto news = std::dynamic_pointer_cast<ZUNNewsModel>(item);
    const CGFloat width = sectionsScreenWidth();
    return CGSizeMake(width, news ? ZUNArticleViewBase::estimatedHeightWithData(*news, width) : 0);
}

std::shared_ptr<UICollectionViewCell> ZUNSpecialAreaCellInfo::cellForItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto collection = collectionView_.lock();
    if (!collection) return nullptr;
    const auto item = itemForIndexPath(indexPath);
    if (const auto ui = cellUI(item)) {
        auto cell = collection->dequeueReusableCellWithReuseIdentifier(ui->identifier, indexPath);
        if (!cell) return nullptr;
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
        if (auto discovery = std::dynamic_pointer_cast<ZUNDiscoveryCell>(cell)) {
            discovery->updateInfo(item);
            std::weak_ptr<ZUNSpecialAreaCellInfo> weakSelf = self<ZUNSpecialAreaCellInfo>();
            const NSInteger section = indexPath.section;
            discovery->setItemActionBlock(bindWeak(weakSelf, &ZUNSpecialAreaCellInfo::itemAction, section));
        }
        return cell;
    }
    const auto news = std::dynamic_pointer_cast<ZUNNewsModel>(item);
    auto cell = ZUNArticleCollectionViewCell::dequeueReusableCellForIndexPath(indexPath, *collection,
                                                                              news ? news->style : std::nullopt);
    if (cell && cell->articleView()) {
        cell->articleView()->setUiType(1);
        cell->setDarkContent(true);
        cell->articleView()->setData(news);
    }
    return cell;
}

CGFloat ZUNSpecialAreaCellInfo::minimumLineSpacingForSectionAtIndex(NSInteger section) const {
    ZUN_ASSERT_MAIN_THREAD();
    return section == numberOfSections() - 1 ? ZUNStyleSheet::currentStyleSheet()->lengthOf1px() : 0;
}

std::string ZUNSpecialAreaCellInfo::titleForHeaderInSection(NSInteger section) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (section < 0 || section >= numberOfSections()) return {};
    return asNews(info_[static_cast<size_t>(section)]) ? kNewsSectionTitle : "";
}

CGSize ZUNSpecialAreaCellInfo::referenceSizeForHeaderInSection(NSInteger section) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (titleForHeaderInSection(section).empty()) return CGSizeZero;
    return CGSizeMake(sectionsScreenWidth(), ZUNStyleSheet::designLength(50));
}

CGSize ZUNSpecialAreaCellInfo::referenceSizeForFooterInSection(NSInteger) const {
    return CGSizeZero;
}

std::shared_ptr<UICollectionReusableView> ZUNSpecialAreaCellInfo::viewForSupplementaryElementOfKind(
    const std::string& kind, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto collection = collectionView_.lock();
    if (!collection) return nullptr;
    if (kind == UICollectionElementKindSectionHeader) {
        auto view = collection->dequeueReusableSupplementaryViewOfKind(
            kind, ZUNSpecialAreaCollectionViewSectionHeader::kReuseIdentifier, indexPath);
        auto header = std::dynamic_pointer_cast<ZUNSpecialAreaCollectionViewSectionHeader>(view);
        const std::string title = titleForHeaderInSection(indexPath.section);
        if (header && !title.empty()) {
            header->titleLabel()->setText(title);
            header->setBackgroundColor(UIColor::colorWithWhite(1, 0.1));
            header->iconImageView()->setBackgroundColor(UIColor::whiteColor());
            header->setHeaderType(1);
        }
        return view;
    }
    if (indexPath.section != numberOfSections() - 1) return nullptr;
    return collection->dequeueReusableSupplementaryViewOfKind(kind, kind, indexPath);
}

void ZUNSpecialAreaCellInfo::didSelectItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto news = std::dynamic_pointer_cast<ZUNNewsModel>(itemForIndexPath(indexPath));
    if (!news) return;
    ZUNEntryHandler::handler()->processEntry(news->entry, delegate_.lock());
    ZUNDiscoveryModelSetVisitedStateWithCompletion(news, nullptr);
    auto collection = collectionView_.lock();
    if (!collection) return;
    if (auto cell =
            std::dynamic_pointer_cast<ZUNArticleCollectionViewCell>(collection->cellForItemAtIndexPath(indexPath))) {
        if (cell->articleView()) cell->articleView()->setVisited(true);
    }
}

bool ZUNSpecialAreaCellInfo::shouldShowSeperatorForIndexPath(NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!std::dynamic_pointer_cast<ZUNNewsModel>(itemForIndexPath(indexPath))) return false;
    auto collection = collectionView_.lock();
    if (!collection) return true;
    const NSIndexPath next = NSIndexPath::indexPathForItem(indexPath.item() + 1, indexPath.section);
    for (const auto& path : {indexPath, next}) {
        if (auto cell = collection->cellForItemAtIndexPath(path)) {
            if (cell->isHighlighted() || cell->isSelected()) return false;
        }
    }
    const auto selected = collection->indexPathsForSelectedItems();
    for (const auto& path : selected) {
        if (path == indexPath || path == next) return false;
    }
    return true;
}

UIEdgeInsets ZUNSpecialAreaCellInfo::seperatorInsetsForIndexPath(NSIndexPath) const {
    return UIEdgeInsets{0, ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(), 0, 0};
}

void ZUNSpecialAreaCellInfo::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = delegate_.lock();
    auto navigation = page ? page->navigationController() : nullptr;
    if (!controller || !navigation) return;
    controller->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(controller, animated);
}

void ZUNSpecialAreaCellInfo::setBannerAutoscrollPaused(bool paused) {
    auto collection = collectionView_.lock();
    if (!collection) return;
    for (size_t i = 0; i < info_.size(); ++i) {
        if (!asBanner(info_[i])) continue;
        auto cell = std::dynamic_pointer_cast<ZUNSABannerCell>(
            collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, static_cast<NSInteger>(i))));
        if (cell) cell->pauseAutoscroll(paused);
        return;
    }
}

void ZUNSpecialAreaCellInfo::pauseBannerCellTimer() {
    ZUN_ASSERT_MAIN_THREAD();
    setBannerAutoscrollPaused(true);
}

void ZUNSpecialAreaCellInfo::recoveryBannerCellTimer() {
    ZUN_ASSERT_MAIN_THREAD();
    setBannerAutoscrollPaused(false);
}

void ZUNSpecialAreaCellInfo::viewWillAppearAction(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    auto collection = collectionView_.lock();
    if (!collection) return;
    for (const auto& path : collection->indexPathsForSelectedItems())
        collection->deselectItemAtIndexPath(path, animated);
    for (size_t i = 0; i < info_.size(); ++i) {
        if (!asBanner(info_[i])) continue;
        auto cell = std::dynamic_pointer_cast<ZUNSABannerCell>(
            collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, static_cast<NSInteger>(i))));
        if (cell) cell->bannerPlaceholdSwipeView()->reloadData();
        break;
    }
    if (collection->collectionViewLayout()) collection->collectionViewLayout()->invalidateLayout();
}

void ZUNSpecialAreaCellInfo::itemAction(NSInteger section, const std::shared_ptr<UIControl>&, long index) {
    if (section < 0 || section >= numberOfSections() || index < 0) return;
    const auto& model = info_[static_cast<size_t>(section)];
    Json entry;
    bool banner = false;
    if (auto banners = asBanner(model)) {
        if (static_cast<size_t>(index) >= banners->bannerItems.size() ||
            !banners->bannerItems[static_cast<size_t>(index)])
            return;
        entry = banners->bannerItems[static_cast<size_t>(index)]->entry;
        banner = true;
    } else if (auto columns = asColumn(model)) {
        if (static_cast<size_t>(index) >= columns->columnItems.size() ||
            !columns->columnItems[static_cast<size_t>(index)])
            return;
        entry = columns->columnItems[static_cast<size_t>(index)]->entry;
    } else {
        return;
    }
    const auto gameCode = ZUNCurrentPlayerManager::manager()->currentGameCode();
    const std::string type = entryText(entry, "type");
    const std::string title = entryText(entry, "title");
    if (banner) {
        FlurryWrapper::logZoneBannerWithGameCode(gameCode, type, title);
        GaugewellWrapper::logZoneBannerWithGameCode(gameCode, type, title);
    } else {
        FlurryWrapper::logZoneColumnWithGameCode(gameCode, type, title);
        GaugewellWrapper::logZoneColumnWithGameCode(gameCode, type, title);
    }
    ZUNEntryHandler::handler()->processEntry(entry, delegate_.lock());
}

void ZUNSpecialAreaCellInfo::articleViewCountChanged(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    const Json type = info.value(ZUNObjectViewCountIncreasedNotificationTypeKey, Json());
    const Json identifier = info.value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, Json());
    const Json count = info.value(ZUNObjectViewCountIncreasedNotificationViewCountKey, Json());
    if (!type.is_string() || !identifier.is_string() || !count.is_number()) return;
    const auto newCount = JsonNumber::count(count);
    auto collection = collectionView_.lock();
    const auto handler = ZUNEntryHandler::handler();
    for (size_t s = 0; s < info_.size(); ++s) {
        auto news = asNews(info_[s]);
        if (!news) continue;
        std::vector<NSIndexPath> changed;
        for (size_t i = 0; i < news->newsItems.size(); ++i) {
            const auto& item = news->newsItems[i];
            if (!item || handler->typeOfEntry(item->entry) != type.get<std::string>() ||
                handler->objectIdentifierOfEntry(item->entry) != identifier)
                continue;
            item->viewCount = newCount;
            changed.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), static_cast<NSInteger>(s)));
        }
        if (collection && !changed.empty()) collection->reloadItemsAtIndexPaths(changed);
    }
}
