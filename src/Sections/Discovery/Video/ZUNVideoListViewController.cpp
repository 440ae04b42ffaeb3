#include "Sections/Discovery/Video/ZUNVideoListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Duration.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Sections/Discovery/Video/ZUNVideoItemMapping.h"
#include "Sections/Discovery/Video/ZUNVideoListBanner.h"
#include "Sections/Discovery/Video/ZUNVideoListCell.h"
#include "Sections/Shared/Media/Model/ZUNObjectViewCountDatabase+Video.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

CGFloat videoListScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::uint64_t countOf(const Json& value) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, JsonNumber::integerValue(value)));
}

const std::vector<std::shared_ptr<ZUNVideoItem>>& noVideos() {
    static const std::vector<std::shared_ptr<ZUNVideoItem>> none;
    return none;
}

}  // namespace

std::shared_ptr<ZUNVideoListViewController> ZUNVideoListViewController::initWithEntryParams(const Json& params) {
    auto page = std::make_shared<ZUNVideoListViewController>(PassKey<ZUNVideoListViewController>());
    page->entryParams = params;
    if (params.is_object()) {
        const auto code = params.find("game_code");
        if (code != params.end() && code->is_string() && !code->get<std::string>().empty())
            page->gameCode_ = code->get<std::string>();
    }
    return page;
}

ZUNVideoListViewController::ZUNVideoListViewController(PassKey<ZUNVideoListViewController>)
    : ZUNUITableViewController(UITableViewStylePlain) {}

ZUNVideoListViewController::~ZUNVideoListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

const std::vector<std::shared_ptr<ZUNVideoItem>>& ZUNVideoListViewController::videosOfTab(long tab) const {
    if (tab < 0 || tab > 1) return noVideos();
    return datasource_[static_cast<std::size_t>(tab)];
}

bool ZUNVideoListViewController::hasMoreData(long tab) const {
    return hasFirstAnswer_ && tab >= 0 && tab <= 1 && hasMoreData_[static_cast<std::size_t>(tab)];
}

CGFloat ZUNVideoListViewController::topViewHeight() const {
    return (!bannerInfos_.empty() || isJustEnter_) ? videoListScreenWidth() * 405 / 720 : 0;
}

void ZUNVideoListViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    isJustEnter_ = true;
    auto table = tableView();
    table->registerClass<ZUNVideoListCell>(ZUNVideoListCell::kReuseIdentifier);
    table->setShowsVerticalScrollIndicator(false);
    buildBannerArea();
    buildTabBar();
    auto footer = std::make_shared<UIView>();
    footer->setBackgroundColor(UIColor::clearColor());
    table->setTableFooterView(footer);
    std::weak_ptr<ZUNVideoListViewController> weakSelf = self<ZUNVideoListViewController>();
    zun_addInfiniteScrollingHandler(*table, bindWeak(weakSelf, &ZUNVideoListViewController::loadMoreData));
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNVideoListViewController>()));
    loadingView_->layer()->setZPosition(101);
    loadData();
    setAutomaticallyAdjustsScrollViewInsets(true);
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNVideoListViewController>(), &ZUNVideoListViewController::viewCountIncreased,
        ZUNObjectViewCountIncreasedNotificationName, ZUNObjectViewCountDatabase::database());
}

void ZUNVideoListViewController::viewWillAppear(bool animated) {
    ZUNUITableViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void ZUNVideoListViewController::buildBannerArea() {
    const CGFloat W = videoListScreenWidth();
    topView_ = std::make_shared<UIView>(CGRectMake(0, 0, W, topViewHeight()));
    topView_->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    bannerView_ = std::make_shared<ZUNPagingSwipeView>();
    topView_->addSubview(bannerView_);
    ConstraintBuilder::make(bannerView_, [this](ConstraintMaker& make) { make.edges().equalTo(topView_); });
    bannerView_->setDataSource(std::static_pointer_cast<SwipeViewDataSource>(self<ZUNVideoListViewController>()));
    bannerView_->setDelegate(std::static_pointer_cast<SwipeViewDelegate>(self<ZUNVideoListViewController>()));
    pageControl_ = std::make_shared<ZUNPageControl>();
    topView_->addSubview(pageControl_);
    ConstraintBuilder::make(pageControl_, [this, W](ConstraintMaker& make) {
        make.bottom().equalTo(bannerView_);
        make.height().equalTo(W * 80 / 720);
        make.trailing().equalTo(bannerView_).offset(-W * 32 / 720);
    });
    headViewCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
    headViewCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
    headViewCell_->contentView()->addSubview(topView_);
}

void ZUNVideoListViewController::buildTabBar() {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    sectionHeadView_ = std::make_shared<UIView>(CGRectMake(0, 0, videoListScreenWidth(), css->zunTabControlHeight()));
    sectionHeadView_->setBackgroundColor(css->colorOfBackground());
    tabControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{"最新", "最热"});
    sectionHeadView_->addSubview(tabControl_);
    ConstraintBuilder::make(tabControl_, [this](ConstraintMaker& make) { make.edges().equalTo(sectionHeadView_); });
    sectionHeadView_->setHidden(true);
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) {
        zun_createBlurryBackgroundView(tabControl_, UIBlurEffectStyle::Light);
        sectionHeadView_->setBackgroundColor(UIColor::clearColor());
        tabControl_->setBackgroundColor(css->colorOfSecondLevelNavigationBackground()->colorWithAlphaComponent(
            css->valueOfBlurryBackgroundAlpha()));
    }
    std::weak_ptr<ZUNVideoListViewController> weakSelf = self<ZUNVideoListViewController>();
    tabControl_->indexChangeBlock = bindWeak(weakSelf, &ZUNVideoListViewController::selectTab);
}

void ZUNVideoListViewController::selectTab(long index) {
    if (index < 0 || index > 1) return;
    currentIndex_ = index;
    tableView()->reloadData();
    setFooterForTab(index);
}

void ZUNVideoListViewController::setFooterForTab(long tab) {
    if (hasMoreData(tab))
        zun_infiniteScrollingSetNormal(*tableView());
    else
        zun_infiniteScrollingReachEnd(*tableView());
}

void ZUNVideoListViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    loadData();
}

void ZUNVideoListViewController::indexVideos(const std::vector<std::shared_ptr<ZUNVideoItem>>& videos) {
    auto search = ZUNSearchManager::manager();
    if (!search) return;
    for (const auto& video : videos) {
        ZUNSearchVideo record;
        record.videoId = video->videoId;
        record.name = video->name;
        record.desc = video->desc;
        record.type = video->type;
        record.videoURL = video->videoURL;
        record.coverURL = video->coverURL;
        if (JsonNumber::isNumber(video->duration)) record.duration = JsonNumber::doubleValue(video->duration);
        if (JsonNumber::isNumber(video->watchedCount))
            record.watchedCount = static_cast<long>(JsonNumber::integerValue(video->watchedCount));
        search->indexVideo(record);
    }
}

void ZUNVideoListViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNVideoListViewController> weakSelf = self<ZUNVideoListViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->showAnimated(true, nullptr);
    };
    manager->loadingEnd = [weakSelf] {
        if (auto page = weakSelf.lock()) page->loadingView_->hideAnimated(true, nullptr);
    };
    manager->videoListWithGameCode(
        gameCode_,
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->isJustEnter_ = false;
            auto latest = ZUNVideoItemsFromJSON(response ? (*response)["latest"] : Json());
            auto hotest = ZUNVideoItemsFromJSON(response ? (*response)["hotest"] : Json());
            auto banners = ZUNVideoItemsFromJSON(response ? (*response)["banners"] : Json());
            auto database = ZUNObjectViewCountDatabase::database();
            auto latestDone = updateForVideoItems(*database, latest);
            auto hotestDone = updateForVideoItems(*database, hotest);
            latestDone->subscribeCompleted([page, hotestDone, latest, hotest, banners] {
                hotestDone->subscribeCompleted([page, latest, hotest, banners] {
                    page->hasFirstAnswer_ = true;
                    page->hasMoreData_ = {true, true};
                    page->datasource_ = {latest, hotest};
                    indexVideos(latest);
                    indexVideos(hotest);
                    if (!latest.empty() || !hotest.empty())
                        zun_infiniteScrollingSetNormal(*page->tableView());
                    else
                        zun_infiniteScrollingReachEnd(*page->tableView());
                    if (!banners.empty()) page->bannerInfos_ = banners;
                    page->refreshBanner();
                    page->sectionHeadView_->setHidden(false);
                    page->tableView()->reloadData();
                    page->topView_->setFrame(CGRectMake(0, 0, videoListScreenWidth(), page->topViewHeight()));
                });
            });
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->loadingView_->failed();
            page->isJustEnter_ = false;
        });
}

void ZUNVideoListViewController::refreshBanner() {
    bannerView_->reloadData();
    const long count = static_cast<long>(bannerInfos_.size());
    pageControl_->setNumberOfPages(count);
    pageControl_->setHidden(count < 2);
    bannerView_->setPagingAutoscroll(count >= 2 ? kBannerPagingInterval : 0);
}

void ZUNVideoListViewController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    const long tab = currentIndex_;
    if (!hasMoreData(tab)) {
        zun_infiniteScrollingSetNormal(*tableView());
        return;
    }
    isJustEnter_ = false;
    std::weak_ptr<ZUNVideoListViewController> weakSelf = self<ZUNVideoListViewController>();
    const auto start = static_cast<NSInteger>(videosOfTab(tab).size());
    ZUNHTTPInterfaceManager::manager()->moreVideoListWithGameCode(
        gameCode_, tab == 0 ? "new" : "hot", start, static_cast<NSInteger>(kSpan),
        [weakSelf, tab](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page) return;
            auto videos = ZUNVideoItemsFromJSON(response ? (*response)["videos"] : Json());
            updateForVideoItems(*ZUNObjectViewCountDatabase::database(), videos)
                ->subscribeCompleted([page, tab, videos] {
                    auto& list = page->datasource_[static_cast<std::size_t>(tab)];
                    const std::size_t first = list.size();
                    list.insert(list.end(), videos.begin(), videos.end());
                    indexVideos(videos);
                    const bool ended = videos.size() < kSpan;
                    // A short page ends its tab, shown or not: its footer state
                    // comes back from the flag on the next switch.
                    if (ended) page->hasMoreData_[static_cast<std::size_t>(tab)] = false;
                    if (tab != page->currentIndex_) {
                        zun_infiniteScrollingSetNormal(*page->tableView());
                        return;
                    }
                    std::vector<NSIndexPath> rows;
                    for (std::size_t i = first; i < list.size(); ++i)
                        rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 1));
                    if (!rows.empty()) page->tableView()->insertRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
                    if (ended)
                        zun_infiniteScrollingReachEnd(*page->tableView());
                    else
                        zun_infiniteScrollingSetNormal(*page->tableView());
                });
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto page = weakSelf.lock()) zun_infiniteScrollingFailWithText(*page->tableView(), std::nullopt);
        });
}

NSInteger ZUNVideoListViewController::numberOfRowsInSection(UITableView& tableView, NSInteger section) {
    if (section == 0) return 1;
    const auto rows = static_cast<NSInteger>(videosOfTab(currentIndex_).size());
    tableView.setSeparatorStyle(rows > 0 ? 1 : 0);  // single line, none
    return rows;
}

std::shared_ptr<UITableViewCell> ZUNVideoListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   NSIndexPath indexPath) {
    if (indexPath.section == 0) return headViewCell_;
    auto cell = std::dynamic_pointer_cast<ZUNVideoListCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNVideoListCell::kReuseIdentifier));
    const auto& videos = videosOfTab(currentIndex_);
    if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < videos.size())
        fillCell(*cell, *videos[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void ZUNVideoListViewController::fillCell(ZUNVideoListCell& cell, const ZUNVideoItem& video) {
    const auto url = video.coverURL ? NSURL::URLWithString(*video.coverURL) : std::nullopt;
    zun_setImageWithLightDefaultPlaceholderWithURL(cell.coverImageView(), url, ZUNDefaultPlaceholderSizeSmall);
    cell.durationLabel()->setText(getDuration(video.duration));
    cell.titleLabel()->setText(video.name);
    cell.viewCountView()->setViewCount(countOf(video.watchedCount));
    cell.officalIconImageView()->setHidden(true);
    cell.publishDateLabel()->setText(
        ZUNDateManager::manager()->serverTimeToDetailDisplayString(JsonNumber::integerValue(video.publishDate), false));
    cell.setSelectionStyle(UITableViewCellSelectionStyleGray);
}

CGFloat ZUNVideoListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.section == 0 ? topViewHeight() : ZUNVideoListCell::rowHeight();
}

CGFloat ZUNVideoListViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    return section == 1 ? ZUNStyleSheet::currentStyleSheet()->zunTabControlHeight() : 0;
}

std::shared_ptr<UIView> ZUNVideoListViewController::viewForHeaderInSection(UITableView&, NSInteger section) {
    return section == 1 ? sectionHeadView_ : nullptr;
}

void ZUNVideoListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    const auto& videos = videosOfTab(currentIndex_);
    if (indexPath.section == 1 && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < videos.size())
        openVideo(videos[static_cast<std::size_t>(indexPath.row)]);
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZUNVideoListViewController::openVideo(const std::shared_ptr<ZUNVideoItem>& video) {
    if (!video || !video->videoId || video->videoId->empty()) return;
    ZUNEntryHandler::handler()->processEntry(Json{{"type", "video"}, {"params", {{"video_id", *video->videoId}}}},
                                             self<UIViewController>());
}

long ZUNVideoListViewController::numberOfItemsInSwipeView(SwipeView&) {
    return static_cast<long>(bannerInfos_.size());
}

std::shared_ptr<UIView> ZUNVideoListViewController::swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                                                std::shared_ptr<UIView> reusingView) {
    auto banner = std::dynamic_pointer_cast<ZUNVideoListBanner>(reusingView);
    if (!banner) banner = std::make_shared<ZUNVideoListBanner>(swipeView.bounds());
    if (index < 0 || static_cast<std::size_t>(index) >= bannerInfos_.size()) return banner;
    auto video = bannerInfos_[static_cast<std::size_t>(index)];
    banner->setVideoItem(video);
    banner->setHideBottomBar(bannerInfos_.size() > 1);
    std::weak_ptr<ZUNVideoListViewController> weakSelf = self<ZUNVideoListViewController>();
    banner->touchBlock = bindWeak(weakSelf, &ZUNVideoListViewController::openVideo, video);
    return banner;
}

std::optional<CGSize> ZUNVideoListViewController::swipeViewItemSize(SwipeView& swipeView) {
    return swipeView.bounds().size;
}

void ZUNVideoListViewController::swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) {
    pageControl_->setCurrentPage(swipeView.currentItemIndex());
}

void ZUNVideoListViewController::viewCountIncreased(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    const auto type = info.find(ZUNObjectViewCountIncreasedNotificationTypeKey);
    const auto identifier = info.find(ZUNObjectViewCountIncreasedNotificationIdentifierKey);
    if (type == info.end() || *type != "video" || identifier == info.end() || !identifier->is_string()) return;
    const auto count = info.find(ZUNObjectViewCountIncreasedNotificationViewCountKey);
    const std::int64_t newCount = count == info.end() ? 0 : JsonNumber::integerValue(*count);
    auto& videos = datasource_[static_cast<std::size_t>(currentIndex_)];
    std::vector<NSIndexPath> rows;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        if (videos[i]->videoId && *videos[i]->videoId == identifier->get<std::string>()) {
            videos[i]->watchedCount = newCount;
            rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(i), 1));
        }
    }
    if (!rows.empty() && isViewLoaded()) tableView()->reloadRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
}
