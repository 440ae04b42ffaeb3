#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"

#include <algorithm>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNOtherHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Homepages/View/ZUNItPlayGamesView.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNOtherHomepageTabViewController::ZUNOtherHomepageTabViewController() {}

std::shared_ptr<ZUNOtherHomepageTabViewController> ZUNOtherHomepageTabViewController::initWithData(
    long tabIndex, std::shared_ptr<ZUNOtherHomepageGame> data) {
    auto tab = std::make_shared<ZUNOtherHomepageTabViewController>(PassKey<ZUNOtherHomepageTabViewController>());
    tab->setUpWithData(tabIndex, std::move(data));
    return tab;
}

void ZUNOtherHomepageTabViewController::setUpWithData(long tabIndex, std::shared_ptr<ZUNOtherHomepageGame> data) {
    tabIndex_ = tabIndex;
    data_ = std::move(data);
    if (tabIndex == 0) showLogic_ = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data_);
    headerView_ = ZUNOtherHomepageHeaderView::initWithFrame(CGRectZero, tabIndex, showLogic_);
    fillHeader();
}

void ZUNOtherHomepageTabViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    if (!hostsHeaderInTable()) return;
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setDataSource(self<ZUNOtherHomepageTabViewController>());
    tableView_->setDelegate(self<ZUNOtherHomepageTabViewController>());
    view()->addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });
    tableView_->addSubview(headerView_);
    placeHeader();
}

void ZUNOtherHomepageTabViewController::placeHeader() {
    if (!tableView_) return;
    // The rows start under the full header: it is the list's top inset, and a
    // list at rest shows them below it.
    UIEdgeInsets inset = tableView_->contentInset();
    const CGFloat full = fullHeaderHeight();
    const bool atRest = tableView_->contentOffset().y == -inset.top;
    inset.top = full;
    tableView_->setContentInset(inset);
    if (atRest) tableView_->setContentOffset(CGPointMake(0, -full));
    updateHeaderFrame();
}

void ZUNOtherHomepageTabViewController::updateHeaderFrame() {
    if (!tableView_) return;
    // The sticky header: at the top of the list's visible part, following the
    // rows' top edge down to the minimum height and staying that high, taller
    // than full when the list is pulled down; in front of the rows.
    const CGFloat y = tableView_->contentOffset().y;
    const CGFloat height = std::max(minimumHeaderHeight(), -y);
    headerView_->setFrame(CGRectMake(0, y, UIScreen::mainScreen()->bounds().size.width, height));
    tableView_->bringSubviewToFront(headerView_);
}

void ZUNOtherHomepageTabViewController::refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data) {
    ZUN_ASSERT_MAIN_THREAD();
    data_ = std::move(data);
    if (tabIndex_ == 0) {
        showLogic_ = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(data_);
        headerView_->setShowLogic(showLogic_);
    }
    fillHeader();
    placeHeader();
    if (tableView_) tableView_->reloadData();
}

void ZUNOtherHomepageTabViewController::fillHeader() {
    if (!data_) return;
    headerView_->updateWithInfo(data_->userInfo, data_->gameCount, data_->postCount, data_->flowersTotal);
    if (auto strip = headerView_->itPlayGameView()) strip->setGames(data_->games);
}

CGFloat ZUNOtherHomepageTabViewController::fullHeaderHeight() const {
    CGFloat height = ZUNOtherHomepageStyleSheet::currentStyleSheet()->heightOfBackgroundImageView();
    if (showLogic_)
        height += showLogic_->getVennHeight() + (showLogic_->isShowGames() ? showLogic_->getGamesHeight() : 0);
    return height;
}

CGFloat ZUNOtherHomepageTabViewController::minimumHeaderHeight() const {
    return std::min(ZUNHomepageStyleSheet::currentStyleSheet()->minimumHeightOfOtherHeaderView(), fullHeaderHeight());
}

double ZUNOtherHomepageTabViewController::ratioForOffset(CGFloat offsetY) const {
    const CGFloat full = fullHeaderHeight();
    const CGFloat range = full - minimumHeaderHeight();
    if (range <= 0) return 1;
    const CGFloat shown = std::max(-offsetY, minimumHeaderHeight());
    return (shown - minimumHeaderHeight()) / range;
}

NSInteger ZUNOtherHomepageTabViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 0;  // the tabs fill their own rows
}

std::shared_ptr<UITableViewCell> ZUNOtherHomepageTabViewController::cellForRowAtIndexPath(UITableView&, NSIndexPath) {
    return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
}

void ZUNOtherHomepageTabViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    // Only a move of the list changes the header: layout passes that report
    // the same offset leave a header the homepage has re-offset alone.
    updateHeaderFrame();
    const CGFloat offset = scrollView.contentOffset().y;
    if (lastOffset_ && *lastOffset_ == offset) return;
    lastOffset_ = offset;
    headerView_->transformWithRatio(ratioForOffset(offset), false);
}
