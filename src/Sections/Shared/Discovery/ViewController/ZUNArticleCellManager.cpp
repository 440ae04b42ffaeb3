#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel+ZUNSearch.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModelKinds.h"
#include "Sections/Shared/Discovery/View/ZUNArticleCollectionViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleTableViewCell.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Support/Model/JSONAdapter.h"

namespace {

CGFloat articleScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The view-count key of an article: its entry's type and object id.
std::string articleCountType(const ZUNNewsModel& news) {
    return ZUNEntryHandler::handler()->typeOfEntry(news.entry).value_or(std::string());
}

std::string articleCountIdentifier(const ZUNNewsModel& news) {
    const Json identifier = ZUNEntryHandler::handler()->objectIdentifierOfEntry(news.entry);
    return identifier.is_string() ? identifier.get<std::string>() : std::string();
}

}  // namespace

ZUNArticleCellManager::ZUNArticleCellManager(PassKey<ZUNArticleCellManager>) {}

ZUNArticleCellManager::~ZUNArticleCellManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNArticleCellManager> ZUNArticleCellManager::initWithCollectionView(
    const std::shared_ptr<UICollectionView>& collectionView, const Json& infos,
    const std::shared_ptr<UIViewController>& delegate, Completion completion) {
    auto manager = std::make_shared<ZUNArticleCellManager>(PassKey<ZUNArticleCellManager>());
    manager->collectionView_ = collectionView;
    manager->isCollectionViewCell_ = true;
    if (collectionView) ZUNArticleCollectionViewCell::registerAllAvaliableArticleTypesToCollectionView(*collectionView);
    manager->start(infos, delegate, std::move(completion));
    return manager;
}

std::shared_ptr<ZUNArticleCellManager> ZUNArticleCellManager::initWithTableView(
    const std::shared_ptr<UITableView>& tableView, const Json& infos, const std::shared_ptr<UIViewController>& delegate,
    Completion completion) {
    auto manager = std::make_shared<ZUNArticleCellManager>(PassKey<ZUNArticleCellManager>());
    manager->tableView_ = tableView;
    if (tableView) ZUNArticleTableViewCell::registerAllAvaliableArticleTypesToTableView(*tableView);
    manager->start(infos, delegate, std::move(completion));
    return manager;
}

void ZUNArticleCellManager::start(const Json& infos, const std::shared_ptr<UIViewController>& delegate,
                                  Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    cleanAllData();
    delegate_ = delegate;
    needTagVisited_ = true;
    addMoreNews(newsModelsOfArray(infos), std::move(completion));
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNArticleCellManager>(), &ZUNArticleCellManager::articleViewCountChangedNotification,
        ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database());
}

std::vector<std::shared_ptr<ZUNNewsModel>> ZUNArticleCellManager::newsModelsOfArray(const Json& infos) {
    std::vector<std::shared_ptr<ZUNNewsModel>> news;
    if (!infos.is_array()) return news;
    for (auto& model : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNNewsModel>(infos)) {
        if (model) news.push_back(std::move(model));
    }
    return news;
}

void ZUNArticleCellManager::updateViewCountsForNewsModels(const std::vector<std::shared_ptr<ZUNNewsModel>>& news,
                                                          std::function<void()> completed) {
    std::vector<std::shared_ptr<NSObject>> objects(news.begin(), news.end());
    auto signal = ZUNObjectViewCountDatabase::database()->updateForGeneralModels(
        objects,
        [](const std::shared_ptr<NSObject>& object) {
            return articleCountType(static_cast<const ZUNNewsModel&>(*object));
        },
        [](const std::shared_ptr<NSObject>& object) {
            return articleCountIdentifier(static_cast<const ZUNNewsModel&>(*object));
        },
        [](const std::shared_ptr<NSObject>& object) {
            const auto count = static_cast<const ZUNNewsModel&>(*object).viewCount;
            return static_cast<std::int64_t>(std::min<std::uint64_t>(count, INT64_MAX));
        },
        [](const std::shared_ptr<NSObject>& object, std::int64_t count) {
            static_cast<ZUNNewsModel&>(*object).viewCount =
                static_cast<std::uint64_t>(std::max<std::int64_t>(0, count));
        });
    signal->subscribeCompleted(std::move(completed));
}

void ZUNArticleCellManager::addMoreNews(std::vector<std::shared_ptr<ZUNNewsModel>> news, Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto search = ZUNSearchManager::manager()) {
        for (const auto& model : news) search->indexArticle(ZUNSearchArticleOfNews(*model));
    }
    if (news.empty()) {
        if (completion) completion();
        return;
    }
    std::weak_ptr<ZUNArticleCellManager> weakSelf = self<ZUNArticleCellManager>();
    const std::uint64_t generation = generation_;
    auto models = news;
    updateViewCountsForNewsModels(
        models, [weakSelf, generation, news = std::move(news), completion = std::move(completion)] {
            if (auto manager = weakSelf.lock(); manager && manager->generation_ == generation) {
                manager->datasource_.insert(manager->datasource_.end(), news.begin(), news.end());
            }
            if (completion) completion();
        });
}

void ZUNArticleCellManager::cleanAllData() {
    ZUN_ASSERT_MAIN_THREAD();
    datasource_.clear();
    ++generation_;
}

std::vector<std::shared_ptr<ZUNNewsModel>> ZUNArticleCellManager::uniqueArticles(
    const std::vector<std::shared_ptr<ZUNNewsModel>>& news) const {
    std::vector<std::shared_ptr<ZUNNewsModel>> unique;
    for (const auto& model : news) {
        if (!model) continue;
        const bool listed =
            model->identifier && std::any_of(datasource_.begin(), datasource_.end(),
                                             [&](const auto& m) { return m->identifier == model->identifier; });
        if (!listed) unique.push_back(model);
    }
    return unique;
}

void ZUNArticleCellManager::removeItemAtIndexPath(NSIndexPath indexPath) {
    if (isCollectionViewCell_) return;
    const NSInteger row = indexPath.row;
    if (row < 0 || static_cast<std::size_t>(row) >= datasource_.size()) return;
    datasource_.erase(datasource_.begin() + row);
}

NSInteger ZUNArticleCellManager::numberOfItemsInSection(NSInteger) const {
    return static_cast<NSInteger>(datasource_.size());
}

std::shared_ptr<ZUNNewsModel> ZUNArticleCellManager::itemForIndexPath(NSIndexPath indexPath) const {
    const NSInteger row = indexPath.row;
    if (row < 0 || static_cast<std::size_t>(row) >= datasource_.size()) return nullptr;
    return datasource_[row];
}

std::shared_ptr<UICollectionViewCell> ZUNArticleCellManager::cellForItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = itemForIndexPath(indexPath);
    auto collection = collectionView();
    if (!model || !collection) return nullptr;
    auto cell = ZUNArticleCollectionViewCell::dequeueReusableCellForIndexPath(indexPath, *collection, model->style);
    if (!cell) return nullptr;
    CGRect frame = cell->frame();
    frame.size.width = articleScreenWidth();
    cell->setFrame(frame);
    cell->setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfListOrCardBackground());
    if (auto view = cell->articleView()) {
        view->setSuppressVisitedState(view->suppressVisitedState() || !needTagVisited_);
        view->setData(model);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> ZUNArticleCellManager::cellForRowAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = itemForIndexPath(indexPath);
    auto table = tableView();
    if (!model || !table) return nullptr;
    auto cell = ZUNArticleTableViewCell::dequeueReusableCellForIndexPath(indexPath, *table, model->style);
    if (!cell) return nullptr;
    if (auto view = cell->articleView()) {
        view->setSuppressVisitedState(view->suppressVisitedState() || !needTagVisited_);
        view->setData(model);
    }
    return cell;
}

CGSize ZUNArticleCellManager::sizeForItemAtIndexPath(NSIndexPath indexPath) const {
    const CGFloat width = articleScreenWidth();
    auto model = itemForIndexPath(indexPath);
    if (!model) return CGSizeMake(width, 0);
    return CGSizeMake(width, ZUNArticleViewBase::estimatedHeightWithData(*model, width));
}

CGFloat ZUNArticleCellManager::minimumLineSpacingForSectionAtIndex(NSInteger) const {
    return ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOf1px();
}

void ZUNArticleCellManager::didSelectItemAtIndexPath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = itemForIndexPath(indexPath);
    if (!model) return;
    ZUNDiscoveryModelSetVisitedStateWithCompletion(model, nullptr);
    auto owner = delegate();
    const Json entry = model->entry;
    if (std::dynamic_pointer_cast<ZUNEncountNewsModel>(model)) {
        std::weak_ptr<UIViewController> weakOwner = owner;
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            [weakOwner, entry] {
                if (auto from = weakOwner.lock()) ZUNEntryHandler::handler()->processEntry(entry, from);
            },
            owner);
    } else if (owner) {
        ZUNEntryHandler::handler()->processEntry(entry, owner);
    }
    if (auto search = ZUNSearchManager::manager()) search->beginArticleUserActivity(ZUNSearchArticleOfNews(*model));
}

void ZUNArticleCellManager::deselectItemAtIndexPath(NSIndexPath indexPath, bool animated) {
    if (auto collection = collectionView()) collection->deselectItemAtIndexPath(indexPath, animated);
    if (auto table = tableView()) table->deselectRowAtIndexPath(indexPath, animated);
}

void ZUNArticleCellManager::viewWillAppearAction(bool animated) {
    if (auto collection = collectionView()) {
        for (const auto& indexPath : collection->indexPathsForSelectedItems()) {
            collection->deselectItemAtIndexPath(indexPath, animated);
            collection->collectionViewLayout()->invalidateLayout();
        }
    }
    if (auto table = tableView()) {
        for (const auto& indexPath : table->indexPathsForSelectedRows())
            table->deselectRowAtIndexPath(indexPath, animated);
    }
}

bool ZUNArticleCellManager::shouldShowSeperatorForIndexPath(NSIndexPath indexPath) const {
    auto collection = collectionView();
    if (!collection) return true;
    const auto selected = collection->indexPathsForSelectedItems();
    for (NSInteger item : {indexPath.item(), indexPath.item() + 1}) {
        const auto path = NSIndexPath::indexPathForItem(item, indexPath.section);
        if (auto cell = collection->cellForItemAtIndexPath(path); cell && (cell->isHighlighted() || cell->isSelected()))
            return false;
        if (std::find(selected.begin(), selected.end(), path) != selected.end()) return false;
    }
    return true;
}

UIEdgeInsets ZUNArticleCellManager::seperatorInsetsForIndexPath(NSIndexPath) const {
    const CGFloat margin = ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
    return UIEdgeInsets{0, margin, 0, margin};
}

void ZUNArticleCellManager::articleViewCountChangedNotification(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    const Json type = info.value(ZUNObjectViewCountIncreasedNotificationTypeKey, Json());
    const Json identifier = info.value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, Json());
    const Json count = info.value(ZUNObjectViewCountIncreasedNotificationViewCountKey, Json());
    if (!type.is_string() || !identifier.is_string() || !count.is_number()) return;
    const auto newCount = JsonNumber::count(count);
    for (std::size_t i = 0; i < datasource_.size(); ++i) {
        const auto& model = datasource_[i];
        if (articleCountType(*model) != type.get<std::string>() ||
            articleCountIdentifier(*model) != identifier.get<std::string>())
            continue;
        model->viewCount = newCount;
        if (shouldUpdateArticleBlock) shouldUpdateArticleBlock(i);
    }
}
