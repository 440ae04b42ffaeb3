#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

const char* const kPostCellIdentifier = "postCell";
constexpr const char* kDetailsScreen = "ZPPostDetailsViewController";

void showBlockingHUD() {
    if (!ZUNProgressHUD::isVisible()) ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
}

}  // namespace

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
    zun_addInfiniteScrollingHandler(*table_, [weak] {
        if (auto screen = weak.lock()) screen->refreshFooter();
    });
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

    refreshControl_ = std::make_shared<UIRefreshControl>();
    refreshControl_->addTarget(
        self,
        [weak](const auto&) {
            if (auto screen = weak.lock()) screen->onRefreshControlValueChanged();
        },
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
    if (table_) table_->setFrame(CGRectMake(0, 40, size.width, size.height - 40));
}

void ZPPostsListViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (menu_) menu_->close();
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
    const bool delivered = row < postsArray_.size() && postsArray_[row]->delivered;
    return delivered ? PositionListCell2::kDeliveredHeight : PositionListCell2::kHeight;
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
    // The details page is made by name; until it is in the build the tab
    // pushes a screen that says so.
    auto details = makeRecruitmentScreen(kDetailsScreen);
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
