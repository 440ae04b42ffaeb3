#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerRewardedViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountHeaderView.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/Layout/ConstraintBuilder.h"

// MARK: Row

ZUNPresentFlowerRewardedTableViewCell::ZUNPresentFlowerRewardedTableViewCell(UITableViewCellStyle style,
                                                                             std::optional<std::string> reuseIdentifier)
    : ZUNUITableViewCell(style, std::move(reuseIdentifier)) {
    const auto css = ZUNPresentStyleSheet::currentStyleSheet();
    const auto& content = contentView();
    UIView* box = content.get();
    const CGFloat left = css->flowerRewardedListFlowerLeftMargin();
    const CGSize flowerSize = css->flowerRewardedListFlowerIconSize();
    flowerImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("gift_flower"));
    content->addSubview(flowerImageView_);
    ConstraintBuilder::make(flowerImageView_, [box, left, flowerSize](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(box)).offset(left);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.size().equalTo(flowerSize);
    });
    UIView* flower = flowerImageView_.get();
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH3());
    titleLabel_->setTextColor(css->colorOfDarkText());
    titleLabel_->setContentCompressionResistancePriority(749, UILayoutConstraintAxisHorizontal);
    content->addSubview(titleLabel_);
    ConstraintBuilder::make(titleLabel_, [box, flower, left](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(flower)).offset(left);
        make.centerY().equalTo(ViewAttribute::centerY(box));
    });
    UIView* title = titleLabel_.get();
    timeLabel_ = std::make_shared<UILabel>();
    timeLabel_->setFont(css->fontOfH6());
    timeLabel_->setTextColor(css->colorOfLessDarkText());
    content->addSubview(timeLabel_);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat spacing1 = css->lengthOfHorizontalSpacing1();
    ConstraintBuilder::make(timeLabel_, [box, title, margin, spacing1](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(box)).offset(-margin);
        make.centerY().equalTo(ViewAttribute::centerY(box));
        make.leading().greaterThanOrEqualTo(ViewAttribute::trailing(title)).offset(spacing1);
    });
}

ZUNPresentFlowerRewardedTableViewCell::~ZUNPresentFlowerRewardedTableViewCell() = default;

void ZUNPresentFlowerRewardedTableViewCell::setData(const Json& record) {
    if (!record.is_object()) return;
    const Json desc = record.value("desc", Json());
    const Json time = record.value("time", Json());
    if (!time.is_number() || !desc.is_string() || desc.get<std::string>().empty()) return;
    titleLabel_->setText(desc.get<std::string>());
    timeLabel_->setText(
        ZUNDateManager::manager()->serverTimeToDetailDisplayString(JsonNumber::integerValue(time), true));
}

void ZUNPresentFlowerRewardedTableViewCell::prepareForReuse() {
    ZUNUITableViewCell::prepareForReuse();
    titleLabel_->setText(std::nullopt);
    timeLabel_->setText(std::nullopt);
}

// MARK: Screen

ZUNPresentFlowerRewardedViewController::ZUNPresentFlowerRewardedViewController() {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNPresentFlowerRewardedViewController::~ZUNPresentFlowerRewardedViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ZUNPresentFlowerRewardedViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    loadData(false);
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNPresentFlowerRewardedViewController>(),
        &ZUNPresentFlowerRewardedViewController::flowerCountChangedNotification,
        ZUNPresentManager::kPresentCountChangedNotification, ZUNPresentManager::manager());
}

void ZUNPresentFlowerRewardedViewController::createComponents() {
    const auto css = ZUNPresentStyleSheet::currentStyleSheet();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds());
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->registerClass<ZUNPresentFlowerRewardedTableViewCell>(
        ZUNPresentFlowerRewardedTableViewCell::kReuseIdentifier);
    tableView_->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    tableView_->setSeparatorInset(UIEdgeInsets{
        0, 2 * css->flowerRewardedListFlowerLeftMargin() + css->flowerRewardedListFlowerIconSize().width, 0, 0});
    tableView_->setRowHeight(css->flowerRewardedListRowHeight());
    tableView_->setTableFooterView(std::make_shared<UIView>());
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(self<ZUNPresentFlowerRewardedViewController>());
    tableView_->setDelegate(self<ZUNPresentFlowerRewardedViewController>());
    view()->addSubview(tableView_);
    headerView_ = std::make_shared<ZUNPresentFlowerAccountHeaderView>(
        CGRectMake(0, 0, screen.size.width, css->flowerReceivedListCountHeight()));
    headerView_->setTitle(std::string(kHeaderTitle));
    tableView_->addSubview(headerView_);
    loadingView_ = ZUNLoadingView::initWithFrame(screen, view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNLoadingViewDelegate>()));
}

void ZUNPresentFlowerRewardedViewController::loadData(bool quiet) {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = ZUNHTTPInterfaceManager::manager();
    std::weak_ptr<ZUNPresentFlowerRewardedViewController> weakSelf = self<ZUNPresentFlowerRewardedViewController>();
    if (!quiet) {
        manager->loadingStart = [weakSelf] {
            if (auto screen = weakSelf.lock()) screen->loadingView_->showAnimated(false, nullptr);
        };
        manager->loadingEnd = [weakSelf] {
            if (auto screen = weakSelf.lock()) screen->loadingView_->hide();
        };
    }
    manager->flowerRewardedSuccess(
        [weakSelf, quiet](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weakSelf.lock();
            if (!screen) return;
            const Json answer = response ? response->responseObject() : Json();
            const Json records = answer.is_object() ? answer.value("records", Json()) : Json();
            if (records.is_array() && !records.empty()) {
                screen->data_ = records;
                screen->tableView_->reloadData();
                if (!quiet) screen->loadingView_->hide();
            } else if (!quiet) {
                screen->loadingView_->empty();
            }
        },
        [weakSelf, quiet](const auto&) {
            auto screen = weakSelf.lock();
            if (screen && !quiet) screen->loadingView_->failed();
        });
    headerView_->setCount(ZUNPresentManager::manager()->flowerCount());
}

void ZUNPresentFlowerRewardedViewController::flowerCountChangedNotification(const NSNotification&) {
    const std::int64_t count = ZUNPresentManager::manager()->flowerCount();
    if (count > headerView_->count()) loadData(true);
    headerView_->setCount(count);
}

void ZUNPresentFlowerRewardedViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData(false);
}

void ZUNPresentFlowerRewardedViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    adjustScrollViewContentInsets();
    layoutHeaderView();
}

double ZUNPresentFlowerRewardedViewController::topGuide() {
    if (!isViewLoaded()) return 0;
    auto guide = topLayoutGuide();
    return guide ? guide->length() : 0;
}

void ZUNPresentFlowerRewardedViewController::adjustScrollViewContentInsets() {
    if (!tableView_) return;
    const double T = topGuide();
    adjustTopContentInset(*tableView_, T + ZUNPresentStyleSheet::currentStyleSheet()->flowerReceivedListCountHeight());
    UIEdgeInsets indicator = tableView_->scrollIndicatorInsets();
    indicator.top = T;
    tableView_->setScrollIndicatorInsets(indicator);
}

void ZUNPresentFlowerRewardedViewController::layoutHeaderView() {
    if (!tableView_) return;
    const double T = topGuide();
    const double y = tableView_->contentOffset().y;
    const double H = ZUNPresentStyleSheet::currentStyleSheet()->flowerReceivedListCountHeight();
    const double h = y < -T - H ? -T - y : H;
    headerView_->setFrame(CGRectMake(0, -h, tableView_->bounds().size.width, h));
}

void ZUNPresentFlowerRewardedViewController::scrollViewDidScroll(UIScrollView&) {
    layoutHeaderView();
}

NSInteger ZUNPresentFlowerRewardedViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return data_.is_array() ? static_cast<NSInteger>(data_.size()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNPresentFlowerRewardedViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                               NSIndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ZUNPresentFlowerRewardedTableViewCell>(tableView.dequeueReusableCellWithIdentifier(
            ZUNPresentFlowerRewardedTableViewCell::kReuseIdentifier, indexPath));
    if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < data_.size())
        cell->setData(data_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}
