#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Discovery/SectionManager/ZUNDiscoverySectionManager.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySectionTitleView.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Where a tapped article title comes to rest below the visible top.
constexpr CGFloat kCellManagerHeaderRestOffset = 20;
constexpr const char* kSectionTitleViewIdentifier = "ZUNDiscoverySectionTitleView";
constexpr const char* kSeeMoreViewIdentifier = "ZUNDiscoverySeeMoreView";

Json cellManagerValue(const Json& object, const std::string& key) {
    if (!object.is_object()) return Json();
    const auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

}  // namespace

ZUNDiscoveryCellManager::ZUNDiscoveryCellManager() = default;
ZUNDiscoveryCellManager::~ZUNDiscoveryCellManager() = default;

std::shared_ptr<ZUNDiscoveryCellManager> ZUNDiscoveryCellManager::initWithCollectionView(
    const std::shared_ptr<UICollectionView>& collectionView, const Json& info,
    const std::shared_ptr<UIViewController>& delegate, SectionFactory factory) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<ZUNDiscoveryCellManager>();
    manager->delegate_ = delegate;
    manager->factory_ =
        factory ? std::move(factory) : SectionFactory(&ZUNDiscoverySectionManager::managerForSectionWithName);
    manager->setupCollectionView(collectionView);
    manager->setupModelWithInfo(info);
    manager->setupArticleCellManager(info);
    manager->registerPeek();
    std::weak_ptr<ZUNDiscoveryCellManager> weakManager = manager;
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(manager, [weakManager](const auto&, const auto&) {
        auto strong = weakManager.lock();
        if (!strong) return;
        // The block shows one player to a visitor and all of them to a user:
        // its count changed with the login, so the collection asks it again
        // now (a later batch update would find the section's count changed
        // without a reload, and fail), whatever the new answer brings.
        if (const auto position = strong->positionOfSection(kEncounterName))
            strong->reloadCollectionSection(strong->sections_[*position]->baseSection);
        strong->reloadEncounterSection();
    });
    manager->lastStartingIndexOfFlowerRankingData_ = 0;
    return manager;
}

void ZUNDiscoveryCellManager::setupCollectionView(const std::shared_ptr<UICollectionView>& collectionView) {
    collectionView_ = collectionView;
    if (!collectionView) return;
    collectionView->registerClass<ZUNDiscoverySectionTitleView>(UICollectionElementKindSectionHeader,
                                                                kSectionTitleViewIdentifier);
    collectionView->registerClass(
        UICollectionView::SupplementaryViewFactory([](CGRect frame) { return ZUNDiscoverySeeMoreView::create(frame); }),
        UICollectionElementKindSectionFooter, kSeeMoreViewIdentifier);
}

std::shared_ptr<ZUNDiscoverySectionManager> ZUNDiscoveryCellManager::makeSection(const std::string& name) const {
    return factory_ ? factory_(name, collectionView(), delegate()) : nullptr;
}

void ZUNDiscoveryCellManager::setupModelWithInfo(const Json& info) {
    std::vector<std::shared_ptr<ZUNDiscoverySectionManager>> sections;
    const Json fields = cellManagerValue(info, "fields");
    if (zun_isValidArrayAsRemoteData(fields)) {
        for (const Json& field : fields) {
            if (!zun_isValidStringAsRemoteData(field)) continue;
            const std::string name = field.get<std::string>();
            const Json rawData = cellManagerValue(info, name);
            if (!zun_isValidDictionaryAsRemoteData(rawData)) continue;
            auto manager = makeSection(name);
            if (!manager) continue;
            manager->setRawData(rawData);
            if (!manager->rawDataValid(rawData)) continue;
            manager->prepare();
            manager->setBaseSection(static_cast<NSInteger>(sections.size()) + 1);
            sections.push_back(std::move(manager));
        }
    }
    sections_ = std::move(sections);
}

void ZUNDiscoveryCellManager::setupArticleCellManager(const Json& info) {
    if (articleCellManager_ || !info.is_object()) return;
    std::weak_ptr<ZUNDiscoveryCellManager> weakSelf = self<ZUNDiscoveryCellManager>();
    articleCellManager_ = ZUNArticleCellManager::initWithCollectionView(
        collectionView(), cellManagerValue(info, "articles"), delegate(), [weakSelf] {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (auto view = strong->collectionView()) view->reloadData();
        });
    articleCellManager_->shouldUpdateArticleBlock = bindWeak(weakSelf, &ZUNDiscoveryCellManager::reloadArticleAtIndex);
}

std::shared_ptr<ZUNDiscoverySectionManager> ZUNDiscoveryCellManager::managerForIndex(NSInteger index) const {
    if (index < 0 || index >= static_cast<NSInteger>(sections_.size())) return nullptr;
    return sections_[static_cast<std::size_t>(index)];
}

std::optional<std::size_t> ZUNDiscoveryCellManager::positionOfSection(const std::string& name) const {
    for (std::size_t k = 0; k < sections_.size(); ++k) {
        if (sections_[k]->name == name) return k;
    }
    return std::nullopt;
}

void ZUNDiscoveryCellManager::renumberSections() {
    for (std::size_t k = 0; k < sections_.size(); ++k) sections_[k]->setBaseSection(static_cast<NSInteger>(k) + 1);
}

void ZUNDiscoveryCellManager::reloadCollectionSection(NSInteger section) {
    auto view = collectionView();
    if (!view) return;
    if (view->window()) {
        view->reloadSections({section});
    } else {
        view->reloadData();
    }
}

// ---- Routing ----

NSInteger ZUNDiscoveryCellManager::numberOfSections() const {
    if (!articleCellManager_) return static_cast<NSInteger>(sections_.size()) + 1;
    return static_cast<NSInteger>(sections_.size()) + articleCellManager_->numberOfSections() + 1;
}

NSInteger ZUNDiscoveryCellManager::numberOfItemsInSection(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    if (section == articleSection()) return articleCellManager_ ? articleCellManager_->numberOfItemsInSection(0) : 0;
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (!manager || !view) return 0;
    return manager->numberOfItemsInSection(*view, section);
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryCellManager::cellForItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection())
        return articleCellManager_ ? articleCellManager_->cellForItemAtIndexPath(indexPath) : nullptr;
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (!manager || !view) return nullptr;
    return manager->cellForItemAtIndexPath(*view, indexPath);
}

CGSize ZUNDiscoveryCellManager::sizeForItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection())
        return articleCellManager_ ? articleCellManager_->sizeForItemAtIndexPath(indexPath) : CGSizeZero;
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (!manager || !view) return CGSizeZero;
    return manager->sizeForItemAtIndexPath(*view, *view->collectionViewLayout(), indexPath).value_or(CGSizeZero);
}

CGFloat ZUNDiscoveryCellManager::minimumLineSpacingForSectionAtIndex(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    if (section == articleSection())
        return articleCellManager_ ? articleCellManager_->minimumLineSpacingForSectionAtIndex(0) : 0;
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (!manager || !view) return 0;
    return manager->minimumLineSpacingForSectionAtIndex(*view, *view->collectionViewLayout(), section).value_or(0);
}

CGFloat ZUNDiscoveryCellManager::minimumInteritemSpacingForSectionAtIndex(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (section == articleSection() || !manager || !view) return 0;
    return manager->minimumInteritemSpacingForSectionAtIndex(*view, *view->collectionViewLayout(), section).value_or(0);
}

UIEdgeInsets ZUNDiscoveryCellManager::insetForSectionAtIndex(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (section == articleSection() || !manager || !view) return UIEdgeInsets{};
    return manager->insetForSectionAtIndex(*view, *view->collectionViewLayout(), section).value_or(UIEdgeInsets{});
}

CGSize ZUNDiscoveryCellManager::referenceSizeForHeaderInSection(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    if (section == articleSection()) {
        const auto& sheet = ZUNDiscoveryStyleSheet::currentStyleSheet();
        return CGSizeMake(UIScreen::mainScreen()->bounds().size.width,
                          sheet->lengthOfGlobalLeftRightMargin() + sheet->sectionTitleViewForegroundEdgeSize().height -
                              sheet->sectionTitleViewBackgroundEdgeSize().height);
    }
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (!manager || !view) return CGSizeZero;
    return manager->referenceSizeForHeaderInSection(*view, *view->collectionViewLayout(), section).value_or(CGSizeZero);
}

CGSize ZUNDiscoveryCellManager::referenceSizeForFooterInSection(NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = managerForIndex(section - 1);
    auto view = collectionView();
    if (section == articleSection() || !manager || !view) return CGSizeZero;
    return manager->referenceSizeForFooterInSection(*view, *view->collectionViewLayout(), section).value_or(CGSizeZero);
}

std::shared_ptr<UICollectionReusableView> ZUNDiscoveryCellManager::viewForSupplementaryElementOfKind(
    const std::string& kind, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = collectionView();
    if (!view) return nullptr;
    if (indexPath.section == articleSection()) {
        if (kind != UICollectionElementKindSectionHeader) return nullptr;
        auto header = std::dynamic_pointer_cast<ZUNDiscoverySectionTitleView>(
            view->dequeueReusableSupplementaryViewOfKind(kind, kSectionTitleViewIdentifier, indexPath));
        if (!header) return nullptr;
        header->setTitle(kArticleSectionTitle);
        const auto colors = ZUNDiscoveryStyleSheet::currentStyleSheet()->sectionForegroundColors();
        const auto color = colors.find("article");
        header->setForegroundColor(color == colors.end() ? nullptr : color->second);
        std::weak_ptr<UICollectionView> weakView = view;
        const NSInteger section = indexPath.section;
        header->touchedBlock = [weakView, section] {
            auto strong = weakView.lock();
            if (!strong) return;
            const auto attributes = strong->layoutAttributesForSupplementaryElementOfKind(
                UICollectionElementKindSectionHeader, NSIndexPath::indexPathForItem(0, section));
            if (!attributes) return;
            strong->setContentOffset(CGPointMake(0, attributes->frame().origin.y - kCellManagerHeaderRestOffset), true);
        };
        return header;
    }
    auto manager = managerForIndex(indexPath.section - 1);
    return manager ? manager->viewForSupplementaryElementOfKind(*view, kind, indexPath) : nullptr;
}

void ZUNDiscoveryCellManager::didSelectItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = collectionView();
    if (!view) return;
    if (indexPath.section == articleSection()) {
        if (!articleCellManager_) return;
        articleCellManager_->didSelectItemAtIndexPath(indexPath);
        if (indexPath.item() < view->numberOfItemsInSection(indexPath.section))
            view->reloadItemsAtIndexPaths({indexPath});
        return;
    }
    if (auto manager = managerForIndex(indexPath.section - 1)) manager->didSelectItemAtIndexPath(*view, indexPath);
}

bool ZUNDiscoveryCellManager::shouldHighlightItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection())
        return !articleCellManager_ || articleCellManager_->shouldHighlightItemAtIndexPath(indexPath);
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (!manager || !view) return true;
    return manager->shouldHighlightItemAtIndexPath(*view, indexPath);
}

void ZUNDiscoveryCellManager::didUnhighlightItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection()) return;
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (manager && view) manager->didUnhighlightItemAtIndexPath(*view, indexPath);
}

UIEdgeInsets ZUNDiscoveryCellManager::insetForSeperatorAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection())
        return articleCellManager_ ? articleCellManager_->seperatorInsetsForIndexPath(indexPath) : UIEdgeInsets{};
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (!manager || !view || !manager->respondsToInsetForSeperator()) return UIEdgeInsets{};
    return manager->insetForSeperatorAtIndexPath(*view, *view->collectionViewLayout(), indexPath);
}

bool ZUNDiscoveryCellManager::shouldShowSeperatorAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == articleSection())
        return articleCellManager_ && articleCellManager_->shouldShowSeperatorForIndexPath(indexPath);
    auto manager = managerForIndex(indexPath.section - 1);
    auto view = collectionView();
    if (!manager || !view || !manager->respondsToShouldShowSeperator()) return false;
    return manager->shouldShowSeperatorAtIndexPath(*view, *view->collectionViewLayout(), indexPath);
}

// ---- Articles ----

void ZUNDiscoveryCellManager::addMoreNews(std::vector<std::shared_ptr<ZUNNewsModel>> news,
                                          std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!articleCellManager_) {
        if (completion) completion();
        return;
    }
    articleCellManager_->addMoreNews(std::move(news), std::move(completion));
}

std::vector<std::shared_ptr<ZUNNewsModel>> ZUNDiscoveryCellManager::uniqueArticles(
    const std::vector<std::shared_ptr<ZUNNewsModel>>& news) const {
    return articleCellManager_ ? articleCellManager_->uniqueArticles(news) : news;
}

void ZUNDiscoveryCellManager::reloadArticleAtIndex(std::size_t index) {
    std::weak_ptr<ZUNDiscoveryCellManager> weakSelf = self<ZUNDiscoveryCellManager>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf, index] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        auto view = strong->collectionView();
        if (!view) return;
        const auto indexPath = NSIndexPath::indexPathForItem(static_cast<NSInteger>(index), strong->articleSection());
        const auto visible = view->indexPathsForVisibleItems();
        if (std::find(visible.begin(), visible.end(), indexPath) != visible.end())
            view->reloadItemsAtIndexPaths({indexPath});
    });
}

void ZUNDiscoveryCellManager::cleanAllData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (articleCellManager_) articleCellManager_->cleanAllData();
}

void ZUNDiscoveryCellManager::viewWillAppearAction(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (articleCellManager_) articleCellManager_->viewWillAppearAction(animated);
    if (auto view = collectionView()) view->collectionViewLayout()->invalidateLayout();
}

// ---- Encounter ----

void ZUNDiscoveryCellManager::reloadEncounterSection() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNDiscoveryCellManager> weakSelf = self<ZUNDiscoveryCellManager>();
    ZUNHTTPInterfaceManager::manager()->discoveryEncounterWithSuccess(
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto strong = weakSelf.lock()) strong->encounterAnswered(response ? (*response)["encounter"] : Json());
        },
        bindWeak(weakSelf, &ZUNDiscoveryCellManager::encounterFailed));
}

void ZUNDiscoveryCellManager::encounterAnswered(const Json& encounter) {
    const Json users = cellManagerValue(encounter, "users");
    bool hasUsers = false;
    if (zun_isValidDictionaryAsRemoteData(encounter) && zun_isValidArrayAsRemoteData(users)) {
        const auto mapped = JSONAdapter::modelsOfClass<ZUNUserInfoModel>(users);
        hasUsers = mapped && !mapped->empty();
    }
    if (!hasUsers) {
        removeEncounterSection();
        return;
    }
    if (const auto position = positionOfSection(kEncounterName)) {
        auto& manager = sections_[*position];
        if (manager->rawData() == encounter) return;
        manager->setRawData(encounter);
        reloadCollectionSection(manager->baseSection);
        return;
    }
    auto manager = makeSection(kEncounterName);
    if (!manager) return;
    manager->prepare();
    manager->setBaseSection(1);
    manager->setRawData(encounter);
    auto view = collectionView();
    auto install = [this, manager] {
        sections_.insert(sections_.begin(), manager);
        renumberSections();
    };
    if (view && view->window()) {
        view->performBatchUpdates([&] {
            install();
            view->insertSections({1});
        });
    } else {
        install();
        if (view) view->reloadData();
    }
}

void ZUNDiscoveryCellManager::encounterFailed() {
    if (const auto position = positionOfSection(kEncounterName))
        reloadCollectionSection(sections_[*position]->baseSection);
}

void ZUNDiscoveryCellManager::removeEncounterSection() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto position = positionOfSection(kEncounterName);
    if (!position) return;
    auto view = collectionView();
    const NSInteger section = static_cast<NSInteger>(*position) + 1;
    auto uninstall = [this, position] {
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(*position));
        renumberSections();
    };
    if (view && view->window()) {
        view->performBatchUpdates([&] {
            uninstall();
            view->deleteSections({section});
        });
    } else {
        uninstall();
        if (view) view->reloadData();
    }
}

// ---- Flower board ----

void ZUNDiscoveryCellManager::refreshPresentFlowerSection() {
    ZUN_ASSERT_MAIN_THREAD();
    rawFlowerRankingData_ = Json();
    reloadPresentFlowerSection();
}

void ZUNDiscoveryCellManager::reloadPresentFlowerSection() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!rawFlowerRankingData_.is_null()) {
        loadPresentFlowerSectionWithRawData(rawFlowerRankingData_);
        return;
    }
    std::weak_ptr<ZUNDiscoveryCellManager> weakSelf = self<ZUNDiscoveryCellManager>();
    ZUNHTTPInterfaceManager::manager()->flowerRankingWithCategory(
        kFlowerCategory, Json(), NSMakeRange(0, static_cast<NSUInteger>(kFlowerBoardSize)),
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto strong = weakSelf.lock();
            if (!strong || !response) return;
            const Json& answer = response->responseObject();
            if (!zun_isValidDictionaryAsRemoteData(answer)) return;
            strong->rawFlowerRankingData_ = answer;
            strong->loadPresentFlowerSectionWithRawData(answer);
        },
        nullptr);
}

void ZUNDiscoveryCellManager::loadPresentFlowerSectionWithRawData(const Json& rawData) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t start = lastStartingIndexOfFlowerRankingData_ % kFlowerBoardSize;
    lastStartingIndexOfFlowerRankingData_ = start;
    const auto board = ZUNPresentFlowerModel::modelsFromJSONArray(cellManagerValue(rawData, "board"));
    if (static_cast<std::int64_t>(board.size()) < kFlowerBoardSize) return;
    ZUNPresentFlowerModel::numberPlaces(board);
    Json slice = Json::array();
    for (std::int64_t i = start; i < start + kFlowerSliceSize; ++i)
        slice.push_back(board[static_cast<std::size_t>(i)]->JSONDictionary());
    const Json sliceData{{"board", slice}};

    if (const auto position = positionOfSection(kPresentFlowerName)) {
        auto& manager = sections_[*position];
        manager->setRawData(sliceData);
        reloadCollectionSection(manager->baseSection);
    } else if (auto manager = makeSection(kPresentFlowerName)) {
        manager->prepare();
        const auto encounter = positionOfSection(kEncounterName);
        const NSInteger section = encounter ? sections_[*encounter]->baseSection + 1 : 1;
        manager->setBaseSection(section);
        manager->setRawData(sliceData);
        auto view = collectionView();
        auto install = [this, manager, section] {
            sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(section - 1), manager);
            renumberSections();
        };
        if (view && view->window()) {
            view->performBatchUpdates([&] {
                install();
                view->insertSections({section});
            });
        } else {
            install();
            if (view) view->reloadData();
        }
    }
    lastStartingIndexOfFlowerRankingData_ = (start + kFlowerSliceSize) % kFlowerBoardSize;
}

// ---- Previews ----

void ZUNDiscoveryCellManager::registerPeek() {
    auto owner = delegate();
    auto view = collectionView();
    if (!owner || !view) return;
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    previewingContext_ = owner->registerForPreviewingWithDelegate(self<ZUNDiscoveryCellManager>(), view);
}

std::shared_ptr<UIViewController> ZUNDiscoveryCellManager::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context) return nullptr;
    // A copy: a preview may lead to a reload that changes the list.
    const auto sections = sections_;
    for (const auto& manager : sections) {
        if (auto controller = manager->previewingViewControllerForMoreButtonForPreviewingContext(*context, location))
            return controller;
    }
    return nullptr;
}

void ZUNDiscoveryCellManager::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto owner = delegate();
    if (!owner || !controller) return;
    if (auto navigation = owner->navigationController()) navigation->showViewController(controller, owner);
}
