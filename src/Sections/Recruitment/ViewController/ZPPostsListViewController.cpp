#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/UISearchControllerEx.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsSearchedListViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

const char* const kPostCellIdentifier = "postCell";

bool beforeSystem8() {
    return PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 8;
}

std::shared_ptr<UIWindow> applicationWindow() {
    const auto delegate = UIApplication::sharedApplication()->delegate();
    return delegate ? delegate->window() : nullptr;
}

void showBlockingHUD() {
    if (!ZUNProgressHUD::isVisible()) ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
}

}  // namespace

ZPPostsListViewController::~ZPPostsListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZPPostsListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    noDataTips_->imageView()->setImage(UIImage::imageNamed("zhiwei"));
    view()->addSubview(noDataTips_);
    resetData();

    const auto self = NSObject::self<ZPPostsListViewController>();
    const std::weak_ptr<ZPPostsListViewController> weak = self;
    menu_ = std::make_shared<HRDropDownMenu>(CGRectMake(0, 0, 0, 40));
    menu_->dataSource = self;
    const auto theme = HRResource::share();
    if (AppInfo::share()->isLockpip() && theme->themeColor) menu_->textSelectedColor = theme->themeColor;
    view()->addSubview(menu_);
    menu_->reloadData();

    table_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    table_->setBackgroundColor(UIColor::clearColor());
    table_->setSeparatorStyle(0);
    table_->registerClass<PositionListCell2>(kPostCellIdentifier);
    table_->setDelegate(self);
    table_->setDataSource(self);
    view()->addSubview(table_);
    zun_addInfiniteScrollingHandler(*table_, bindWeak(weak, &ZPPostsListViewController::refreshFooter));
    setZun_infiniteScrollingEnabled(*table_, false);

    ints_ = std::make_shared<HomeInts>();
    ZUNProgressHUD::show();
    ints_->getBaseDataWithBlock([weak](bool success, const std::string&) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->menu_->reloadData();
        screen->menu_->selectIndexPath({0, 1, -1}, false);
        if (!success) {
            ZUNProgressHUD::dismiss();
            screen->table_->reloadData();
            return;
        }
        const auto firstPage = [weak] {
            const auto again = weak.lock();
            if (!again) return;
            again->refreshDataWithBlock([weak](bool noMore) {
                const auto screen = weak.lock();
                if (!screen) return;
                screen->showFooter(noMore);
                screen->table_->reloadData();
                ZUNProgressHUD::dismiss();
                screen->checkNewVersion();
            });
        };
        if (AppInfo::share()->isLockpip()) {
            screen->ints_->checkLockpipBindingStateWithBlock(
                [firstPage](bool, const std::optional<std::string>&) { firstPage(); });
        } else {
            firstPage();
        }
    });

    setUpSearch();

    // Back from the background, the table's pull-down header starts idle again.
    const std::weak_ptr<UITableView> weakTable = table_;
    NSNotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<NSObject>(table_),
        [weakTable](const NSNotification&) {
            if (const auto table = weakTable.lock()) zun_stopRefreshing(*table);
        },
        UIApplicationDidBecomeActiveNotification);

    refreshControl_ = std::make_shared<UIRefreshControl>();
    refreshControl_->addTarget(self, bindWeak(weak, &ZPPostsListViewController::onRefreshControlValueChanged),
                               UIControlEventValueChanged);
    table_->addSubview(refreshControl_);
    NSNotificationCenter::defaultCenter()->addObserver(
        self, &ZPPostsListViewController::onUpdatePositionListNotification, kUpdatePositionListNotification);
}

void ZPPostsListViewController::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (noDataTips_) noDataTips_->setFrame(CGRectMake((size.width - 280) / 2, (size.height - 300) / 2, 280, 300));
    if (menu_) menu_->setFrame(CGRectMake(0, 0, size.width, 40));
    if (table_) {
        const double height =
            CGRectIsEmpty(keyboardFrame_) ? size.height - 40 : size.height - keyboardFrame_.size.height;
        table_->setFrame(CGRectMake(0, 40, size.width, height));
    }
    layOutInBarSearchBar();
}

void ZPPostsListViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    const auto self = NSObject::self<ZPPostsListViewController>();
    const std::weak_ptr<ZPPostsListViewController> weak = self;
    if (searchController_) {
        // The search button goes on the root's navigation item (the tab bar
        // controller holding this tab), or on this screen's own.
        const std::shared_ptr<UIViewController> root = tabBarController();
        auto item = root ? root->navigationItem() : navigationItem();
        item->setRightBarButtonItems({UIBarButtonItem::initWithBarButtonSystemItem(
            UIBarButtonSystemItemSearch, self, bindWeak(weak, &ZPPostsListViewController::showSearchbar))});
        return;
    }
    if (!searchBar_) return;
    if (const auto navigation = navigationController()) {
        navigation->navigationBar()->addSubview(searchBar_);
        view()->setNeedsLayout();
    }
    if (!observingKeyboard_) {
        observingKeyboard_ = true;
        const auto center = NSNotificationCenter::defaultCenter();
        center->addObserver(self, &ZPPostsListViewController::onKeyboardDidShowNotification,
                            UIKeyboardDidShowNotification);
        center->addObserver(self, &ZPPostsListViewController::onKeyboardWillHideNotification,
                            UIKeyboardWillHideNotification);
    }
}

void ZPPostsListViewController::viewDidAppear(bool animated) {
    BaseVC::viewDidAppear(animated);
    if (table_) {
        zun_stopRefreshing(*table_);
        // A position may have changed while another screen was in front (an
        // application sent from its details page marks it delivered).
        if (!postsArray_.empty()) table_->reloadData();
    }
    if (searchBar_) searchBar_->setNeedsDisplay();
}

void ZPPostsListViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (searchBar_) {
        searchBar_->setShowsCancelButton(false);
        searchBar_->endEditing(true);
        searchBar_->resignFirstResponder();
        searchBar_->removeFromSuperview();
        if (observingKeyboard_) {
            observingKeyboard_ = false;
            const auto center = NSNotificationCenter::defaultCenter();
            center->removeObserver(this, UIKeyboardDidShowNotification);
            center->removeObserver(this, UIKeyboardWillHideNotification);
        }
    }
    if (menu_) menu_->close();
}

void ZPPostsListViewController::setUpSearch() {
    const auto self = NSObject::self<ZPPostsListViewController>();
    const std::weak_ptr<ZPPostsListViewController> weak = self;
    resultsVC_ = std::make_shared<ZPPostsSearchedListViewController>();
    resultsVC_->resultBlock = [weak](const std::shared_ptr<PositionObj>& position) {
        const auto screen = weak.lock();
        if (!screen || !position) return;
        auto details = std::make_shared<ZPPostDetailsViewController>();
        details->pObj = position;
        if (const auto navigation = screen->navigationController()) navigation->pushViewController(details, true);
        if (AppInfo::share()->appName() == AppInfo::kAppNameCorvaneGame && screen->searchController_) {
            screen->searchController_->setActive(false);
        }
    };
    if (!beforeSystem8()) {
        searchController_ = std::make_shared<UISearchControllerEx>(resultsVC_);
        searchController_->setSearchResultsUpdater(self);
        searchController_->setDelegate(self);
        const auto bar = searchController_->searchBar();
        bar->setDelegate(self);
        bar->setTintColor(UIColor::whiteColor());
        const auto theme = HRResource::share();
        bar->setBarTintColor(theme->barTintColor ? theme->barTintColor : HRResource::red(39, 44, 47, 1));
        bar->searchField()->setReturnKeyType(UIReturnKeyType::Done);
        bar->searchField()->setTintColor(UIColor::lightGrayColor());
    } else {
        searchBar_ = std::make_shared<UISearchBar>(CGRectMake(0, 0, 300, 40));
        searchBar_->setBackgroundColor(UIColor::clearColor());
        searchBar_->setDelegate(self);
        searchBar_->setBackgroundImage(nullptr);
        searchBar_->setPlaceholder(std::string("搜索"));
        hideKeyboardButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
        hideKeyboardButton_->setFrame(CGRectMake(0, 0, 40, 28.5));
        hideKeyboardButton_->setImage(UIImage::imageNamed("HideKeyboardButton"), UIControlStateNormal);
        hideKeyboardButton_->addTarget(self, bindWeak(weak, &ZPPostsListViewController::onTouchHideKeyBoard),
                                       UIControlEventTouchUpInside);
        if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) >= 7) {
            searchBar_->searchField()->setBackgroundColor(UIColor::whiteColor());
            searchBar_->searchField()->setTintColor(UIColor::lightGrayColor());
        }
    }
    searchResults_.emplace();
}

void ZPPostsListViewController::layOutInBarSearchBar() {
    if (!searchBar_) return;
    const auto bar = searchBar_->superview();
    if (!bar) return;
    const CGSize size = bar->bounds().size;
    searchBar_->setFrame(CGRectMake(30, (size.height - 23) / 2, size.width - 30, 23));
    searchBar_->setBackgroundImage(nullptr);
    // Our search bar draws no background view of its own, so there is
    // nothing to take out; the walk is done once per tab all the same.
    searchBarBgRemoved_ = true;
}

void ZPPostsListViewController::showSearchbar() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!searchController_) return;
    table_->setContentOffset(CGPointZero, false);
    menu_->close();
    if (const auto window = applicationWindow()) {
        auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, view()->bounds().size.width, 21));
        const auto theme = HRResource::share();
        backdrop->setBackgroundColor(theme->themeColor ? theme->themeColor : HRResource::red(39, 44, 47, 1));
        backdrop->setTag(kSearchBackdropTag);
        window->addSubview(backdrop);
    }
    const auto bar = searchController_->searchBar();
    bar->setHidden(false);
    view()->addSubview(bar);
    bar->becomeFirstResponder();
}

void ZPPostsListViewController::updateSearchResultsForSearchController(
    const std::shared_ptr<UISearchController>& controller) {
    const std::string text = controller->searchBar()->text();
    if (text.empty()) {
        refreshDataWithSearchResults();
        return;
    }
    searchDataArrayInitialize();
    copySuitedWFNameString(text);
}

void ZPPostsListViewController::willDismissSearchController(const std::shared_ptr<UISearchController>&) {
    hideSearchBar();
}

void ZPPostsListViewController::searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) {
    searchDataArrayInitialize();
    if (searchBar != searchBar_) return;
    searchBar->setTintColor(UIColor::whiteColor());
    searchBar->setShowsCancelButton(true, true);
    menu_->close();
}

void ZPPostsListViewController::searchBarTextDidChange(const std::shared_ptr<UISearchBar>& searchBar,
                                                       const std::string& text) {
    if (searchBar != searchBar_) return;
    keyString_ = text;
    pageNumber_ = 1;
    refreshFooter();
}

void ZPPostsListViewController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    if (searchBar != searchBar_) return;
    searchBar->endEditing(true);
    searchBar->resignFirstResponder();
    searchBar->setShowsCancelButton(false, true);
    searchBar->setText(std::string());
    keyString_.reset();
    pageNumber_ = 1;
    refreshFooter();
}

void ZPPostsListViewController::searchDataArrayInitialize() {
    if (searchResults_) {
        searchResults_->clear();
    } else {
        searchResults_.emplace();
    }
}

void ZPPostsListViewController::copySuitedWFNameString(const std::string& text) {
    // Only the answer to the latest search is applied.
    const auto generation = ++searchGeneration_;
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    refreshDataWithKey(text, [weak, generation](const HomeInts::Positions& positions, const std::shared_ptr<PageObj>&,
                                                const std::optional<std::string>&) {
        const auto screen = weak.lock();
        if (!screen || generation != screen->searchGeneration_) return;
        screen->searchResults_ = positions && !positions->empty() ? positions : std::nullopt;
        screen->refreshDataWithSearchResults();
    });
}

void ZPPostsListViewController::refreshDataWithKey(const std::string& key, SearchAnswer block) {
    ints_->searchPositionWithCity(currentCityName_, currentJobCategoryName_, currentJobTypeName_.value_or(""), key,
                                  currentRecruitPositionName_, kPageSize, 1, std::move(block));
}

void ZPPostsListViewController::refreshDataWithSearchResults() {
    // The results screen takes its own copy with a reload of its table.
    if (!searchController_ || !searchController_->searchResultsController() || !resultsVC_) return;
    resultsVC_->setListItems(searchResults_.value_or(std::vector<std::shared_ptr<PositionObj>>()));
}

void ZPPostsListViewController::hideSearchBar() {
    ++searchGeneration_;
    if (searchController_) {
        const auto bar = searchController_->searchBar();
        bar->removeFromSuperview();
        bar->setHidden(true);
    }
    if (searchResults_) searchResults_->clear();
    if (const auto window = applicationWindow()) {
        if (const auto backdrop = window->viewWithTag(kSearchBackdropTag)) backdrop->removeFromSuperview();
    }
}

void ZPPostsListViewController::onKeyboardDidShowNotification(const NSNotification& notification) {
    const CGRect end =
        PlatformKeyboard::rectFromValue(notification.userInfo().value(UIKeyboardFrameEndUserInfoKey, Json()));
    const CGSize size = hideKeyboardButton_->frame().size;
    hideKeyboardButton_->setFrame(
        CGRectMake(CGRectGetMaxX(end) - size.width, CGRectGetMinY(end) - size.height, size.width, size.height));
    if (const auto window = UIApplication::sharedApplication()->keyWindow()) window->addSubview(hideKeyboardButton_);
    keyboardFrame_ = end;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void ZPPostsListViewController::onKeyboardWillHideNotification(const NSNotification&) {
    if (hideKeyboardButton_->superview()) hideKeyboardButton_->removeFromSuperview();
    keyboardFrame_ = CGRectZero;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void ZPPostsListViewController::onTouchHideKeyBoard() {
    if (!searchBar_) return;
    searchBar_->endEditing(true);
    searchBar_->resignFirstResponder();
}

void ZPPostsListViewController::resetData() {
    pageNumber_ = 1;
    pageTotal_ = 0;
    postsArray_.clear();
}

bool ZPPostsListViewController::footerShown() const {
    return table_ && zun_infiniteScrollingEnabled(*table_);
}

void ZPPostsListViewController::showFooter(bool noMore) {
    setZun_infiniteScrollingEnabled(*table_, !noMore);
    if (refreshControl_ && refreshControl_->isRefreshing()) refreshControl_->endRefreshing();
}

void ZPPostsListViewController::refreshDataWithBlock(std::function<void(bool noMore)> completion) {
    // A request from page 1 outdates every answer still on its way.
    if (pageNumber_ == 1) ++generation_;
    const auto generation = generation_;
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    ints_->searchPositionWithCity(
        currentCityName_, currentJobCategoryName_, currentJobTypeName_.value_or(""), keyString_.value_or(""),
        currentRecruitPositionName_, kPageSize, pageNumber_,
        [weak, generation, completion](const HomeInts::Positions& positions, const std::shared_ptr<PageObj>& page,
                                       const std::optional<std::string>&) {
            const auto screen = weak.lock();
            if (!screen || generation != screen->generation_) return;
            screen->pageTotal_ = page ? page->pageTotal : 0;
            const std::int64_t replyPage = page ? page->pageNumber : 0;
            if (screen->pageNumber_ == 1) screen->postsArray_.clear();
            if (page && screen->pageNumber_ < page->pageTotal) ++screen->pageNumber_;
            if (positions) {
                for (const auto& position : *positions) {
                    if (position) screen->postsArray_.push_back(position);
                }
            }
            if (completion) completion(!(replyPage < screen->pageTotal_));
        });
}

void ZPPostsListViewController::refreshFooter() {
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    refreshDataWithBlock([weak](bool noMore) {
        const auto screen = weak.lock();
        if (!screen) return;
        const auto finish = [weak, noMore] {
            const auto later = weak.lock();
            if (!later) return;
            later->showFooter(noMore);
            later->table_->reloadData();
            zun_infiniteScrollingSetNormal(*later->table_);
        };
        if (!noMore) {
            finish();
        } else {
            dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(NSEC_PER_SEC)),
                           dispatch_get_main_queue(), finish);
        }
    });
}

void ZPPostsListViewController::onRefreshControlValueChanged() {
    ZUNProgressHUD::show();
    pageNumber_ = 1;
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    refreshDataWithBlock([weak](bool noMore) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->showFooter(noMore);
        screen->table_->reloadData();
        ZUNProgressHUD::dismiss();
    });
}

void ZPPostsListViewController::onUpdatePositionListNotification(const NSNotification&) {
    pageNumber_ = 1;
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    refreshDataWithBlock([weak](bool noMore) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->showFooter(noMore);
        screen->table_->reloadData();
    });
}

void ZPPostsListViewController::filterReload() {
    pageNumber_ = 1;
    showBlockingHUD();
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    refreshDataWithBlock([weak](bool noMore) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->showFooter(noMore);
        screen->table_->reloadData();
        ZUNProgressHUD::dismiss();
    });
}

void ZPPostsListViewController::checkNewVersion() {
    const auto data = BaseData::share();
    if (!data->versionTips || data->versionTips->empty()) return;
    const std::weak_ptr<ZPPostsListViewController> weak = NSObject::self<ZPPostsListViewController>();
    HRTipsView::showTips("发现全新版本", data->versionTips, {"残忍拒绝", "马上更新"}, 0, [weak](long answer) {
        const auto data = BaseData::share();
        const auto screen = weak.lock();
        if (!data->canGoOn && screen) {
            if (auto navigation = screen->navigationController()) navigation->popViewControllerAnimated(true);
        }
        if (answer == 0 || !data->versionUrl || data->versionUrl->empty()) return;
        // The address comes from the server: only an https page is opened.
        const auto url = NSURL::URLWithString(*data->versionUrl);
        if (!url || url->scheme() != "https") return;
        UIApplication::sharedApplication()->openURL(*url);
    });
}

NSInteger ZPPostsListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    if (noDataTips_) noDataTips_->setHidden(!postsArray_.empty());
    return static_cast<NSInteger>(postsArray_.size());
}

CGFloat ZPPostsListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    return row < postsArray_.size() ? PositionListCell2::heightForPosition(*postsArray_[row])
                                    : PositionListCell2::kHeight;
}

std::shared_ptr<UITableViewCell> ZPPostsListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  NSIndexPath indexPath) {
    auto cell =
        std::static_pointer_cast<PositionListCell2>(tableView.dequeueReusableCellWithIdentifier(kPostCellIdentifier));
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= postsArray_.size()) return cell;
    cell->showPosition(*postsArray_[row]);
    return cell;
}

void ZPPostsListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= postsArray_.size()) return;
    auto details = std::make_shared<ZPPostDetailsViewController>();
    details->showApplyToolbarItem = true;
    details->showCollectToolbarItem = true;
    details->pObj = postsArray_[row];
    if (auto navigation = navigationController()) navigation->pushViewController(details, true);
}

bool ZPPostsListViewController::socialKind() const {
    return currentRecruitPositionName_ == "1";
}

long ZPPostsListViewController::numberOfColumnsInMenu(HRDropDownMenu&) {
    return 3;
}

long ZPPostsListViewController::numberOfRowsInColumn(HRDropDownMenu&, long column) {
    const auto data = BaseData::share();
    switch (column) {
        case 0:
            return static_cast<long>(data->recruitTypes.size());
        case 1:
            return static_cast<long>(data->areas.size());
        case 2:
            return static_cast<long>(socialKind() ? data->socialPositionTypes.size()
                                                  : data->campusPositionTypes.size());
        default:
            return 0;
    }
}

std::string ZPPostsListViewController::titleForRowAtIndexPath(HRDropDownMenu&, const HRMenuIndexPath& path) {
    const auto data = BaseData::share();
    const auto row = static_cast<size_t>(path.row);
    switch (path.column) {
        case 0:
            return row < data->recruitTypes.size() ? data->recruitTypes[row]->name : "招聘类型";
        case 1:
            return row < data->areas.size() ? data->areas[row]->name : "工作地点";
        case 2:
            if (socialKind())
                return row < data->socialPositionTypes.size() ? data->socialPositionTypes[row]->name : "职位类别";
            return row < data->campusPositionTypes.size() ? data->campusPositionTypes[row]->name : "职位类别";
        default:
            return {};
    }
}

long ZPPostsListViewController::numberOfItemsInRow(HRDropDownMenu&, long row, long column) {
    const auto data = BaseData::share();
    if (column != 2 || !socialKind() || row < 0 || static_cast<size_t>(row) >= data->socialPositionTypes.size())
        return 0;
    const auto& subTypes = data->socialPositionTypes[static_cast<size_t>(row)]->subTypes;
    return subTypes ? static_cast<long>(subTypes->size()) : 0;
}

std::string ZPPostsListViewController::titleForItemsInRowAtIndexPath(HRDropDownMenu& menu,
                                                                     const HRMenuIndexPath& path) {
    if (path.item < 0 || path.item >= numberOfItemsInRow(menu, path.row, path.column)) return {};
    const auto& category = BaseData::share()->socialPositionTypes[static_cast<size_t>(path.row)];
    const auto& sub = (*category->subTypes)[static_cast<size_t>(path.item)];
    return sub->Id == kNoRestrictionId ? category->name : sub->name;
}

void ZPPostsListViewController::menuDidSelectRowAtIndexPath(HRDropDownMenu& menu, const HRMenuIndexPath& path) {
    const auto data = BaseData::share();
    const auto row = static_cast<size_t>(path.row);
    if (path.column == 0) {
        if (row >= data->recruitTypes.size()) return;
        const std::string kind = std::to_string(data->recruitTypes[row]->Id);
        if (kind == currentRecruitPositionName_) return;
        currentRecruitPositionName_ = kind;
        currentJobCategoryName_.clear();
        currentJobTypeName_.reset();
        menu.selectIndexPath({1, 0, -1}, true);
        menu.selectIndexPath({2, 0, -1}, true);
        resetData();
        filterReload();
        return;
    }
    if (path.column == 1) {
        if (row >= data->areas.size()) return;
        const std::string& name = data->areas[row]->name;
        if (name == currentCityName_) return;
        const bool had = !currentCityName_.empty();
        resetData();
        currentCityName_ = name;
        if (had) filterReload();
        return;
    }
    if (path.column != 2) return;
    if (socialKind()) {
        if (row >= data->socialPositionTypes.size()) return;
        const auto& category = data->socialPositionTypes[row];
        if (path.item < 0) {
            if (category->Id != kNoRestrictionId) return;
            currentJobTypeName_.reset();
            if (currentJobCategoryName_ == HomeInts::kCategoryPlaceholder) return;
            currentJobCategoryName_ = HomeInts::kCategoryPlaceholder;
            filterReload();
            return;
        }
        currentJobCategoryName_ = category->name;
        if (!category->subTypes || static_cast<size_t>(path.item) >= category->subTypes->size()) return;
        const std::string& subName = (*category->subTypes)[static_cast<size_t>(path.item)]->name;
        if (currentJobTypeName_ != subName || subName == HomeInts::kTypePlaceholder) {
            resetData();
            currentJobTypeName_ = subName;
            filterReload();
        }
        return;
    }
    if (row >= data->campusPositionTypes.size()) return;
    const std::string& name = data->campusPositionTypes[row]->name;
    currentJobTypeName_.reset();
    if (name == currentJobCategoryName_) return;
    const bool had = !currentJobCategoryName_.empty();
    resetData();
    currentJobCategoryName_ = name;
    if (had) filterReload();
}
