#include "Sections/Shared/Discovery/ViewController/ZUNDiscoveryActivityListViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/Model/ZUNObjectViewCountDatabase+Activity.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryActivityEntryCollectionViewCell.h"
#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kCellIdentifier = "ZUNDiscoveryActivityEntryCollectionViewCell";
constexpr const char* kViewCountType = "activity";

using Activities = std::vector<std::shared_ptr<ZUNDiscoveryActivityModel>>;

// The answer's "activities" as models; none when it is missing, not an array
// or holds an element that is not an activity.
std::optional<Activities> activitiesOfAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    if (!response) return std::nullopt;
    return JSONAdapter::modelsOfClass<ZUNDiscoveryActivityModel>(response->objectForKey("activities"));
}

// The server's clock of the answer, when it sent a readable "date".
std::optional<NSDate> serverDateOfAnswer(const ZUNHTTPInterfaceSuccessResponseObject* response) {
    if (!response || !response->operation()) return std::nullopt;
    const auto http = response->operation()->response();
    if (!http) return std::nullopt;
    const auto text = http->valueForHTTPHeaderField("date");
    if (!text || text->empty()) return std::nullopt;
    return ZUNDateManager::manager()->dateFromServerHeaderRawString(*text);
}

}  // namespace

ZUNDiscoveryActivityListViewController::ZUNDiscoveryActivityListViewController()
    : ZUNUICollectionViewController(std::make_shared<UICollectionViewFlowLayout>()) {}

ZUNDiscoveryActivityListViewController::~ZUNDiscoveryActivityListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNDiscoveryActivityListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNDiscoveryActivityListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNDiscoveryActivityListViewController>();
                                      });
}

void ZUNDiscoveryActivityListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUICollectionViewController::viewDidLoad();
    createComponents();
    setupUI();
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNDiscoveryActivityListViewController>(),
        &ZUNDiscoveryActivityListViewController::objectViewCountChangedNotification,
        ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database());
}

void ZUNDiscoveryActivityListViewController::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNDiscoveryStyleSheet::currentStyleSheet();
    auto collection = collectionView();
    collection->registerClass<ZUNDiscoveryActivityEntryCollectionViewCell>(kCellIdentifier);
    collection->setBackgroundColor(css->colorOfBackground());
    if (auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collection->collectionViewLayout())) {
        layout->setItemSize(css->activityEntrySize());
        layout->setMinimumInteritemSpacing(0);
        layout->setMinimumLineSpacing(0);
        layout->setSectionInset(UIEdgeInsets{0, 0, 0, 0});
    }
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const CGFloat bar = css->lengthOfNavigationBarHeight();
    loadingView_ = ZUNLoadingView::initWithFrame(
        CGRectMake(0, bar, screen.width, screen.height - bar), view(),
        std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNDiscoveryActivityListViewController>()));
}

void ZUNDiscoveryActivityListViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    ZUNShowPlaceholderWhileLoading(*manager, loadingView_);
    auto page = self<ZUNDiscoveryActivityListViewController>();
    manager->activitiesWithRange(
        NSMakeRange(0, kPageSpan),
        [page](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto models = activitiesOfAnswer(response);
            if (!models) {
                page->failLoadingView();
                return;
            }
            if (models->empty()) {
                page->emptyLoadingView();
                return;
            }
            updateForDiscoveryActivityModels(*ZUNObjectViewCountDatabase::database(), *models)
                ->subscribeCompleted([page, models = *models, response] {
                    page->hideLoadingView();
                    setNowTimeForData(models, response.get());
                    page->data_ = models;
                    auto collection = page->collectionView();
                    collection->reloadData();
                    std::weak_ptr<ZUNDiscoveryActivityListViewController> weakPage = page;
                    zun_addInfiniteScrollingHandler(
                        *collection, bindWeak(weakPage, &ZUNDiscoveryActivityListViewController::loadMore));
                });
        },
        [page](const auto&) { page->failLoadingView(); });
}

void ZUNDiscoveryActivityListViewController::loadMore() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    auto page = self<ZUNDiscoveryActivityListViewController>();
    manager->activitiesWithRange(
        NSMakeRange(static_cast<NSUInteger>(data_.size()), kPageSpan),
        [page](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto models = activitiesOfAnswer(response);
            if (!models) {
                zun_infiniteScrollingFailWithText(*page->collectionView(), std::nullopt);
                return;
            }
            updateForDiscoveryActivityModels(*ZUNObjectViewCountDatabase::database(), *models)
                ->subscribeCompleted([page, models = *models, response] {
                    auto collection = page->collectionView();
                    if (models.size() >= static_cast<std::size_t>(kPageSpan)) {
                        zun_infiniteScrollingSetNormal(*collection);
                    } else {
                        zun_infiniteScrollingReachEnd(*collection);
                    }
                    if (models.empty()) return;
                    setNowTimeForData(models, response.get());
                    const auto old = static_cast<NSInteger>(page->data_.size());
                    page->data_.insert(page->data_.end(), models.begin(), models.end());
                    std::vector<NSIndexPath> paths;
                    for (NSInteger item = old; item < static_cast<NSInteger>(page->data_.size()); ++item)
                        paths.push_back(NSIndexPath::indexPathForItem(item, 0));
                    collection->insertItemsAtIndexPaths(paths);
                });
        },
        [page](const auto&) { zun_infiniteScrollingFailWithText(*page->collectionView(), std::nullopt); });
}

void ZUNDiscoveryActivityListViewController::setNowTimeForData(const Activities& models,
                                                               const ZUNHTTPInterfaceSuccessResponseObject* response) {
    // Without the server's clock the device's stands in: a time of 0 would
    // show every activity as running for decades.
    const NSDate now = serverDateOfAnswer(response).value_or(NSDate::date());
    const double seconds = std::floor(std::max(0.0, now.timeIntervalSince1970()));
    const auto nowTime = static_cast<std::uint64_t>(seconds);
    for (const auto& model : models) {
        if (model) model->nowTime = nowTime;
    }
}

void ZUNDiscoveryActivityListViewController::showLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingView_) loadingView_->showAnimated(true, nullptr);
}

void ZUNDiscoveryActivityListViewController::hideLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingView_) loadingView_->hideAnimated(true, nullptr);
}

void ZUNDiscoveryActivityListViewController::failLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingView_) loadingView_->failed();
}

void ZUNDiscoveryActivityListViewController::emptyLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (loadingView_) loadingView_->empty();
}

void ZUNDiscoveryActivityListViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    hideLoadingView();
    setupUI();
}

void ZUNDiscoveryActivityListViewController::objectViewCountChangedNotification(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || !isViewLoaded()) return;
    if (info.value(ZUNObjectViewCountIncreasedNotificationTypeKey, Json()) != Json(kViewCountType)) return;
    const Json identifier = info.value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, Json());
    const Json count = info.value(ZUNObjectViewCountIncreasedNotificationViewCountKey, Json());
    if (!identifier.is_string() || !count.is_number()) return;
    auto collection = collectionView();
    const auto selected = collection->indexPathsForSelectedItems();
    std::vector<NSIndexPath> changed;
    for (std::size_t i = 0; i < data_.size(); ++i) {
        if (!data_[i] || data_[i]->identifier != identifier.get<std::string>()) continue;
        data_[i]->viewCount = static_cast<std::uint64_t>(std::max<std::int64_t>(0, JsonNumber::integerValue(count)));
        changed.push_back(NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), 0));
    }
    if (changed.empty()) return;
    collection->reloadItemsAtIndexPaths(changed);
    for (const auto& indexPath : selected)
        collection->selectItemAtIndexPath(indexPath, false, UICollectionViewScrollPositionNone);
}

NSInteger ZUNDiscoveryActivityListViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(data_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryActivityListViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    auto entry = std::dynamic_pointer_cast<ZUNDiscoveryActivityEntryCollectionViewCell>(cell);
    if (entry && indexPath.item() >= 0 && static_cast<std::size_t>(indexPath.item()) < data_.size()) {
        entry->setData(data_[static_cast<std::size_t>(indexPath.item())]);
        entry->setIsFirst(indexPath.item() == 0);
    }
    return cell;
}

void ZUNDiscoveryActivityListViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= data_.size()) return;
    const auto model = data_[static_cast<std::size_t>(indexPath.item())];
    if (!model) return;
    // An activity without an id has no visit to report nor count to raise.
    const bool identified = model->identifier && !model->identifier->empty();
    if (identified) ZUNDiscoveryActivityModel::activity(*model->identifier, kVisitedFrom);
    ZUNEntryHandler::handler()->processEntry(model->entry, self<ZUNDiscoveryActivityListViewController>());
    if (identified)
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(*model->identifier, kViewCountType,
                                                                           ZUNObjectViewCountDatabase::Increase{1});
}
