#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"

#include <algorithm>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Homepages/View/ZUNItPlayGamesView.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNOtherHomepageTabViewController::ZUNOtherHomepageTabViewController() = default;

std::shared_ptr<ZUNOtherHomepageTabViewController> ZUNOtherHomepageTabViewController::initWithData(
    long tabIndex, std::shared_ptr<ZUNOtherHomepageGame> data) {
    auto tab = std::make_shared<ZUNOtherHomepageTabViewController>();
    tab->tabIndex_ = tabIndex;
    tab->data_ = std::move(data);
    if (tabIndex == 0) tab->showLogic_ = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(tab->data_);
    tab->headerView_ = ZUNOtherHomepageHeaderView::initWithFrame(CGRectZero, tabIndex, tab->showLogic_);
    tab->fillHeader();
    return tab;
}

void ZUNOtherHomepageTabViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setDataSource(self<ZUNOtherHomepageTabViewController>());
    tableView_->setDelegate(self<ZUNOtherHomepageTabViewController>());
    view()->addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
}

void ZUNOtherHomepageTabViewController::refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = std::move(data);
    if (tabIndex_ == 0) {
        showLogic_ = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data_);
        headerView_->setShowLogic(showLogic_);
    }
    fillHeader();
    if (tableView_) tableView_->reloadData();
}

void ZUNOtherHomepageTabViewController::fillHeader() {
    if (!data_) return;
    headerView_->updateWithInfo(data_->userInfo, data_->gameCount, data_->postCount, data_->flowersTotal);
    if (auto strip = headerView_->itPlayGameView()) strip->setGames(data_->games);
}

CGFloat ZUNOtherHomepageTabViewController::fullHeaderHeight() const {
    CGFloat height = ZUNOtherHomepageStyleSheet::currentStyleSheet()->heightOfBackgroundImageView();
    if (showLogic_) height += showLogic_->getVennHeight() + (showLogic_->isShowGames() ? showLogic_->getGamesHeight() : 0);
    return height;
}

CGFloat ZUNOtherHomepageTabViewController::minimumHeaderHeight() const {
    return std::min(ZUNHomepageStyleSheet::currentStyleSheet()->minimumHeightOfOtherHeaderView(), fullHeaderHeight());
}

double ZUNOtherHomepageTabViewController::ratioForOffset(CGFloat offsetY) const {
    const CGFloat full = fullHeaderHeight();
    const CGFloat range = full - minimumHeaderHeight();
    if (range <= 0) return 1;
    const CGFloat shown = std::max(full - offsetY, minimumHeaderHeight());
    return (shown - minimumHeaderHeight()) / range;
}

NSInteger ZUNOtherHomepageTabViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 1;  // the header; the tab's own rows are not built yet
}

std::shared_ptr<UITableViewCell> ZUNOtherHomepageTabViewController::cellForRowAtIndexPath(UITableView&, NSIndexPath) {
    if (!headerCell_) {
        headerCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
        headerCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
        headerCell_->contentView()->addSubview(headerView_);
        ConstraintBuilder::make(headerView_, [&](ConstraintMaker& make) { make.edges().equalTo(headerCell_->contentView()); });
    }
    return headerCell_;
}

CGFloat ZUNOtherHomepageTabViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return fullHeaderHeight();
}

void ZUNOtherHomepageTabViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    headerView_->transformWithRatio(ratioForOffset(scrollView.contentOffset().y), false);
}
