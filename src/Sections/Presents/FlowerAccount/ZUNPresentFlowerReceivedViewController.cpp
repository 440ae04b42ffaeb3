#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedViewController.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountHeaderView.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedTableViewCell.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerReceivedRecordModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

const char* const kBadgeChangedNotification = "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification";

ZUNPresentStyleSheet* receivedSheet() {
    return ZUNPresentStyleSheet::currentStyleSheet();
}

CGRect receivedScreenBounds() {
    return UIScreen::mainScreen()->bounds();
}

}  // namespace

ZUNPresentFlowerReceivedViewController::ZUNPresentFlowerReceivedViewController() {
    setAutomaticallyAdjustsScrollViewInsets(false);
    setTitle(std::string(kTitle));
}

ZUNPresentFlowerReceivedViewController::~ZUNPresentFlowerReceivedViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// MARK: Record version and the unread check

std::optional<std::string> ZUNPresentFlowerReceivedViewController::recordVersionKeyForCurrentUser() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId) return std::nullopt;
    return std::string(kRecordVersionPrefixKey) + *info->userId;
}

std::optional<std::string> ZUNPresentFlowerReceivedViewController::recordVersionForCurrentUser() {
    auto key = recordVersionKeyForCurrentUser();
    if (!key) return std::nullopt;
    const Json stored = NSUserDefaults::standardUserDefaults()->objectForKey(*key);
    if (!stored.is_string()) return std::nullopt;
    return stored.get<std::string>();
}

void ZUNPresentFlowerReceivedViewController::setRecordVersionForCurrentUser(const std::string& version) {
    auto key = recordVersionKeyForCurrentUser();
    if (!key) return;
    NSUserDefaults::standardUserDefaults()->setObject(Json(version), *key);
}

void ZUNPresentFlowerReceivedViewController::checkReceivedCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto asked = recordVersionForCurrentUser();
    ZUNHTTPInterfaceManager::manager()->flowerReceivedUnreadCount(
        asked,
        [asked](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            // The stored version moved while the request ran (the records
            // were just viewed): this answer counts against an older one.
            if (recordVersionForCurrentUser() != asked) return;
            const Json answer = response ? response->responseObject() : Json();
            if (!answer.is_object() || !answer.contains("count") || !answer["count"].is_number()) return;
            const auto count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                JsonNumber::integerValue(answer["count"]), std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
            ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(count);
        },
        nullptr);
}

// MARK: View

void ZUNPresentFlowerReceivedViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNPresentFlowerReceivedViewController>(),
        &ZUNPresentFlowerReceivedViewController::mySpaceBadgeChangedNotification, kBadgeChangedNotification,
        ZUNMySpaceBadgeManager::manager());
    updateRecordBadgeView();
    loadCountData();
}

std::shared_ptr<ZUNUITableView> ZUNPresentFlowerReceivedViewController::makeTableView() {
    const auto css = receivedSheet();
    auto table = std::make_shared<ZUNUITableView>(view()->bounds());
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    table->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    table->setRowHeight(css->flowerReceivedListCellHeight());
    table->registerClass<ZUNPresentFlowerReceivedTableViewCell>(
        ZUNPresentFlowerReceivedTableViewCell::kReuseIdentifier);
    table->setTableFooterView(std::make_shared<UIView>());
    table->setDataSource(self<ZUNPresentFlowerReceivedViewController>());
    table->setDelegate(self<ZUNPresentFlowerReceivedViewController>());
    view()->addSubview(table);
    return table;
}

void ZUNPresentFlowerReceivedViewController::createComponents() {
    const auto css = receivedSheet();
    const CGRect screen = receivedScreenBounds();
    countTableView_ = makeTableView();
    timeTableView_ = makeTableView();
    timeTableView_->setHidden(true);
    headerView_ = std::make_shared<ZUNPresentFlowerAccountHeaderView>(
        CGRectMake(0, 0, screen.size.width, css->flowerReceivedListCountHeight()));
    headerView_->setTitle(std::string(kHeaderTitle));
    tabControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{"总榜", "收花记录"});
    tabControl_->setFrame(CGRectMake(0, 0, screen.size.width, css->flowerReceivedListTabHeight()));
    std::weak_ptr<ZUNPresentFlowerReceivedViewController> weakSelf = self<ZUNPresentFlowerReceivedViewController>();
    tabControl_->indexChangeBlock = bindWeak(weakSelf, &ZUNPresentFlowerReceivedViewController::tabControlValueChanged);
    recordBadgeView_ = std::make_shared<ZUNNewsBadgeView>(CGRectZero);
    tabControl_->addSubview(recordBadgeView_);
    const auto delegate = std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNLoadingViewDelegate>());
    loadingView_ = ZUNLoadingView::initWithFrame(screen, view(), delegate);
    countLoadingView_ = ZUNLoadingView::initWithFrame(screen, countTableView_, delegate);
    timeLoadingView_ = ZUNLoadingView::initWithFrame(screen, timeTableView_, delegate);
}

void ZUNPresentFlowerReceivedViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    for (const auto& table : {countTableView_, timeTableView_}) {
        if (!table) continue;
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, animated);
    }
}

void ZUNPresentFlowerReceivedViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    adjustScrollViewContentInsets();
}

void ZUNPresentFlowerReceivedViewController::mySpaceBadgeChangedNotification(const NSNotification&) {
    updateRecordBadgeView();
}

void ZUNPresentFlowerReceivedViewController::updateRecordBadgeView() {
    if (!recordBadgeView_) return;
    const auto badge = ZUNMySpaceBadgeManager::manager()->flowerReceivedBadge();
    recordBadgeView_->setBadgeNumber(static_cast<std::uint64_t>(std::max<std::int32_t>(badge, 0)), 1, true);
}

// MARK: Loading

void ZUNPresentFlowerReceivedViewController::requestPage(bool ranking, NSInteger start,
                                                         std::function<void(const Json& answer)> done,
                                                         std::function<void()> failed,
                                                         std::shared_ptr<ZUNLoadingView> loading) {
    auto manager = ZUNHTTPInterfaceManager::manager();
    if (loading) {
        manager->loadingStart = [loading] { loading->showAnimated(false, nullptr); };
        manager->loadingEnd = [loading] { loading->hide(); };
    }
    const NSRange range = NSMakeRange(static_cast<NSUInteger>(start), static_cast<NSUInteger>(batchCount));
    auto success = [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        done(response ? response->responseObject() : Json());
    };
    auto failure = [failed](const auto&) { failed(); };
    if (ranking) {
        manager->flowerReceivedRanking(range, success, failure);
    } else {
        manager->flowerReceivedRecords(range, success, failure);
    }
}

void ZUNPresentFlowerReceivedViewController::setFlowerCount(std::int64_t count) {
    headerView_->setCount(count);
    ZUNPresentManager::manager()->setReceivedFlowerCount(count);
}

void ZUNPresentFlowerReceivedViewController::loadCountData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto strong = self<ZUNPresentFlowerReceivedViewController>();
    requestPage(
        true, 0,
        [strong](const Json& answer) {
            strong->countRecords_ = ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(
                answer.is_object() ? answer.value("ranking", Json()) : Json());
            strong->countTableView_->reloadData();
            if (answer.is_object() && answer.contains("total") && answer["total"].is_number())
                strong->setFlowerCount(JsonNumber::integerValue(answer["total"]));
            strong->loadingView_->hide();
            if (strong->countRecords_.empty()) {
                strong->countLoadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
            } else {
                strong->countLoadingView_->hide();
            }
            strong->setupUIForCountTableView(true, false);
            std::weak_ptr<ZUNPresentFlowerReceivedViewController> weak = strong;
            zun_addInfiniteScrollingHandler(*strong->countTableView_,
                                            bindWeak(weak, &ZUNPresentFlowerReceivedViewController::loadMoreCountData));
        },
        [strong] { strong->loadingView_->failed(); }, loadingView_);
}

void ZUNPresentFlowerReceivedViewController::loadMoreCountData() {
    loadMoreRecords(true);
}

void ZUNPresentFlowerReceivedViewController::loadTimeData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto strong = self<ZUNPresentFlowerReceivedViewController>();
    requestPage(
        false, 0,
        [strong](const Json& answer) {
            const Json version = answer.is_object() ? answer.value("version", Json()) : Json();
            if (version.is_string() && !version.get<std::string>().empty()) {
                strong->targetRecordVersion_ = version.get<std::string>();
                strong->updateRecordVersionIfNeeded();
            }
            strong->timeRecords_ = ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(
                answer.is_object() ? answer.value("records", Json()) : Json());
            strong->timeTableView_->reloadData();
            if (answer.is_object() && answer.contains("total") && answer["total"].is_number())
                strong->setFlowerCount(JsonNumber::integerValue(answer["total"]));
            if (strong->timeRecords_.empty()) {
                strong->timeLoadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
            } else {
                strong->timeLoadingView_->hide();
            }
            std::weak_ptr<ZUNPresentFlowerReceivedViewController> weak = strong;
            zun_addInfiniteScrollingHandler(*strong->timeTableView_,
                                            bindWeak(weak, &ZUNPresentFlowerReceivedViewController::loadMoreTimeData));
        },
        [strong] { strong->timeLoadingView_->failed(); }, timeLoadingView_);
}

void ZUNPresentFlowerReceivedViewController::loadMoreTimeData() {
    loadMoreRecords(false);
}

// The next page of the totals ("ranking") or of the records ("records"),
// appended to its table.
void ZUNPresentFlowerReceivedViewController::loadMoreRecords(bool ranking) {
    auto strong = self<ZUNPresentFlowerReceivedViewController>();
    const auto start = static_cast<NSInteger>((ranking ? countRecords_ : timeRecords_).size());
    requestPage(
        ranking, start,
        [strong, start, ranking](const Json& answer) {
            auto page = ZUNPresentFlowerReceivedRecordModel::modelsFromJSONArray(
                answer.is_object() ? answer.value(ranking ? "ranking" : "records", Json()) : Json());
            if (answer.is_object() && answer.contains("total") && answer["total"].is_number())
                strong->setFlowerCount(JsonNumber::integerValue(answer["total"]));
            auto& table = ranking ? *strong->countTableView_ : *strong->timeTableView_;
            if (page.empty()) {
                zun_infiniteScrollingReachEnd(table);
                return;
            }
            zun_infiniteScrollingSetNormal(table);
            std::vector<NSIndexPath> rows;
            for (std::size_t i = 0; i < page.size(); ++i)
                rows.push_back(NSIndexPath::indexPathForRow(start + static_cast<NSInteger>(i), 0));
            auto& records = ranking ? strong->countRecords_ : strong->timeRecords_;
            records.insert(records.end(), page.begin(), page.end());
            table.insertRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
        },
        [strong, ranking] {
            zun_infiniteScrollingFailWithText(ranking ? *strong->countTableView_ : *strong->timeTableView_,
                                              std::nullopt);
        },
        nullptr);
}

void ZUNPresentFlowerReceivedViewController::loadingViewDidTap(ZUNLoadingView& tapped) {
    tapped.hide();
    if (&tapped == timeLoadingView_.get()) {
        loadTimeData();
    } else {
        loadCountData();
    }
}

// MARK: Tabs and version

void ZUNPresentFlowerReceivedViewController::updateRecordVersionIfNeeded() {
    if (!tabControl_ || tabControl_->selectedSegmentIndex() != 1 || !targetRecordVersion_) return;
    setRecordVersionForCurrentUser(*targetRecordVersion_);
    ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(0);
}

bool ZUNPresentFlowerReceivedViewController::timeRecordsLoaded() const {
    if (!timeRecords_.empty()) return true;
    if (!timeLoadingView_ || !timeLoadingView_->superview()) return false;
    const long status = timeLoadingView_->status();
    return status == ZUNLoadingView::Failed || status == ZUNLoadingView::Empty;
}

void ZUNPresentFlowerReceivedViewController::tabControlValueChanged() {
    const long index = tabControl_->selectedSegmentIndex();
    setupUIForCountTableView(index == 0, true);
    if (index == 1 && !timeRecordsLoaded()) loadTimeData();
    updateRecordVersionIfNeeded();
}

std::shared_ptr<ZUNUITableView> ZUNPresentFlowerReceivedViewController::currentTableView() const {
    return tabControl_ && tabControl_->selectedSegmentIndex() == 1 ? timeTableView_ : countTableView_;
}

void ZUNPresentFlowerReceivedViewController::setupUIForCountTableView(bool count, bool animated) {
    auto shown = count ? countTableView_ : timeTableView_;
    auto other = count ? timeTableView_ : countTableView_;
    const CGRect headerFrame =
        headerView_->superview() ? headerView_->convertRect(headerView_->bounds(), nullptr) : headerView_->frame();
    const CGRect tabFrame =
        tabControl_->superview() ? tabControl_->convertRect(tabControl_->bounds(), nullptr) : tabControl_->frame();
    const bool placed = headerView_->superview() != nullptr;
    shown->addSubview(headerView_);
    shown->addSubview(tabControl_);
    if (placed) {
        headerView_->setFrame(shown->convertRectFrom(headerFrame, nullptr));
        tabControl_->setFrame(shown->convertRectFrom(tabFrame, nullptr));
    }
    const auto css = receivedSheet();
    const CGSize tabSize = tabControl_->bounds().size;
    recordBadgeView_->setCenter(CGPointMake(
        tabSize.width - css->lengthOfGlobalLeftRightMargin() - css->newsBadgeViewHeight() / 2, tabSize.height / 2));
    shown->setScrollsToTop(true);
    other->setScrollsToTop(false);
    shown->setHidden(false);
    other->setHidden(true);
    std::weak_ptr<ZUNPresentFlowerReceivedViewController> weakSelf = self<ZUNPresentFlowerReceivedViewController>();
    if (animated) {
        UIView::animateWithDuration(0.25, bindWeak(weakSelf, &ZUNPresentFlowerReceivedViewController::layout));
    } else {
        layout();
    }
}

double ZUNPresentFlowerReceivedViewController::topGuide() {
    if (!isViewLoaded()) return 0;
    auto guide = topLayoutGuide();
    return guide ? guide->length() : 0;
}

void ZUNPresentFlowerReceivedViewController::adjustScrollViewContentInsets() {
    if (!countTableView_) return;
    const auto css = receivedSheet();
    const double T = topGuide();
    const double B = css->flowerReceivedListTabHeight();
    const double H = css->flowerReceivedListCountHeight();
    const CGRect screen = receivedScreenBounds();
    for (const auto& table : {countTableView_, timeTableView_}) {
        adjustTopContentInset(*table, T + B + H);
        UIEdgeInsets indicator = table->scrollIndicatorInsets();
        indicator.top = T;
        table->setScrollIndicatorInsets(indicator);
    }
    for (const auto& loading : {countLoadingView_, timeLoadingView_})
        loading->setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height - (T + B + H)));
    layout();
}

double ZUNPresentFlowerReceivedViewController::tabFrameMinYForOffsetY(double offsetY) {
    const double B = receivedSheet()->flowerReceivedListTabHeight();
    return std::max(topGuide() + offsetY, -B);
}

void ZUNPresentFlowerReceivedViewController::layout() {
    auto table = currentTableView();
    if (!table || headerView_->superview().get() != table.get()) return;
    const auto css = receivedSheet();
    const double T = topGuide();
    const double y = table->contentOffset().y;
    const double B = css->flowerReceivedListTabHeight();
    const double H = css->flowerReceivedListCountHeight();
    const double width = receivedScreenBounds().size.width;
    const double t = tabFrameMinYForOffsetY(y);
    const double h = std::max(t - (y + T), H);
    headerView_->setFrame(CGRectMake(0, t - h, width, h));
    tabControl_->setFrame(CGRectMake(0, t, width, B));
}

void ZUNPresentFlowerReceivedViewController::scrollViewDidScroll(UIScrollView&) {
    layout();
}

// MARK: Table

std::shared_ptr<ZUNPresentFlowerReceivedRecordModel> ZUNPresentFlowerReceivedViewController::modelForTableView(
    const UITableView& tableView, NSIndexPath indexPath) const {
    const Records* records = nullptr;
    if (&tableView == countTableView_.get()) records = &countRecords_;
    if (&tableView == timeTableView_.get()) records = &timeRecords_;
    if (!records || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= records->size()) return nullptr;
    return (*records)[static_cast<std::size_t>(indexPath.row)];
}

NSInteger ZUNPresentFlowerReceivedViewController::numberOfRowsInSection(UITableView& tableView, NSInteger) {
    if (&tableView == countTableView_.get()) return static_cast<NSInteger>(countRecords_.size());
    if (&tableView == timeTableView_.get()) return static_cast<NSInteger>(timeRecords_.size());
    return 0;
}

std::shared_ptr<UITableViewCell> ZUNPresentFlowerReceivedViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                               NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ZUNPresentFlowerReceivedTableViewCell>(tableView.dequeueReusableCellWithIdentifier(
            ZUNPresentFlowerReceivedTableViewCell::kReuseIdentifier, indexPath));
    auto record = modelForTableView(tableView, indexPath);
    if (!cell || !record) return cell;
    cell->setData(record);
    std::weak_ptr<ZUNPresentFlowerReceivedViewController> weakSelf = self<ZUNPresentFlowerReceivedViewController>();
    std::weak_ptr<ZUNPresentFlowerReceivedRecordModel> weakRecord = record;
    cell->chatButtonTouchedBlock = [weakSelf, weakRecord] {
        auto screen = weakSelf.lock();
        auto sender = weakRecord.lock();
        if (!screen || !sender || !sender->user) return;
        auto chat = ZUNUnavailableScreenViewController::screenOrUnavailable(
            "ZUNChatViewController", Json{{"userInfo", JSONAdapter::JSONDictionaryFromModel(*sender->user)}});
        if (auto navigation = screen->navigationController(); navigation && chat)
            navigation->pushViewController(chat, true);
    };
    cell->authenticationIconTouchedBlock = [weakSelf, weakRecord] {
        auto screen = weakSelf.lock();
        auto sender = weakRecord.lock();
        if (screen && sender) gotoPersonAuthenticationWithUserInfo(screen, sender->user);
    };
    return cell;
}

void ZUNPresentFlowerReceivedViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto record = modelForTableView(tableView, indexPath);
    if (!record || !record->user || !record->user->userId) return;
    gotoUserHomePageWithUid(self<ZUNPresentFlowerReceivedViewController>(), *record->user->userId, false);
}
