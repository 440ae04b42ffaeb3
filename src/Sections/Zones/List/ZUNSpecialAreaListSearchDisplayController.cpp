#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"

#include "General/BaseControllers/ZUNSearchDisplayActivation.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Zones/List/ZUNSpecialAreaListTableViewCell.h"
#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"

namespace {

constexpr const char* kResultCellIdentifier = "ZUNSpecialAreaListTableViewCell";
constexpr const char* kNoResultCellIdentifier = "cell";
constexpr CGFloat kNoResultRowHeight = 1;

CGFloat statusBarHeight() {
    return UIApplication::sharedApplication()->statusBarFrame().size.height;
}

}  // namespace

ZUNSpecialAreaListSearchDisplayController::ZUNSpecialAreaListSearchDisplayController(
    PassKey, std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNSpecialAreaListViewController>& owner)
    : UISearchDisplayController(std::move(searchBar), owner), owner_(owner) {}

ZUNSpecialAreaListSearchDisplayController::~ZUNSpecialAreaListSearchDisplayController() {
    // The table and the delegate slot hold this weakly; once it is gone they
    // answer nothing. Clearing them keeps a table that outlives this from
    // asking a dead source.
    if (auto table = searchResultsTableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    setDelegate(nullptr);
}

std::shared_ptr<ZUNSpecialAreaListSearchDisplayController> ZUNSpecialAreaListSearchDisplayController::initWithSearchBar(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNSpecialAreaListViewController>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller =
        std::make_shared<ZUNSpecialAreaListSearchDisplayController>(PassKey{}, std::move(searchBar), owner);
    controller->setup();
    return controller;
}

void ZUNSpecialAreaListSearchDisplayController::setup() {
    auto self = this->self<ZUNSpecialAreaListSearchDisplayController>();
    setDelegate(self);
    setSearchResultsDataSource(self);
    setSearchResultsDelegate(self);

    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    emptyView_ = std::make_shared<UIView>(
        CGRectMake(0, 0, width, ZUNFriendStyleSheet::currentStyleSheet()->friendListSearchEmptyViewHeight()));
    auto label = std::make_shared<UILabel>();
    label->setText(std::string("无搜索结果"));
    label->setFont(css->fontOfH4());
    label->setTextColor(css->colorOfDarkText());
    label->sizeToFit();
    label->setCenter(CGPointMake(emptyView_->bounds().size.width / 2, emptyView_->bounds().size.height / 2));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    emptyView_->addSubview(label);

    noResultDummyCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kNoResultCellIdentifier);

    auto table = searchResultsTableView();
    table->registerClass<ZUNSpecialAreaListTableViewCell>(kResultCellIdentifier);
    table->setBackgroundColor(css->colorOfBackground());
    table->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    updateTableFooterView();
}

void ZUNSpecialAreaListSearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSetSearchDisplayActive(*this, visible, animated, supplementaryBackgroundView_,
                              ZUNSpecialAreaStyleSheet::currentStyleSheet()->colorOfBackground(), statusBarHeight());
}

void ZUNSpecialAreaListSearchDisplayController::updateTableFooterView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = searchResultsTableView();
    if (searchResultModels_.empty()) {
        table->setTableFooterView(emptyView_);
    } else {
        table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    }
}

bool ZUNSpecialAreaListSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchString(
    const std::shared_ptr<UISearchDisplayController>&, const std::string& searchString) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = owner();
    searchResultModels_ = page ? gamesMatchingSearchText(page->originalInfo(), searchString, narrowing_) : Games{};
    updateTableFooterView();
    return true;
}

void ZUNSpecialAreaListSearchDisplayController::searchDisplayControllerWillBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto page = owner()) page->willBeginSearch();
}

void ZUNSpecialAreaListSearchDisplayController::searchDisplayControllerWillEndSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto page = owner()) page->willEndSearch();
}

NSInteger ZUNSpecialAreaListSearchDisplayController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return searchResultModels_.empty() ? 1 : static_cast<NSInteger>(searchResultModels_.size());
}

std::shared_ptr<UITableViewCell> ZUNSpecialAreaListSearchDisplayController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (searchResultModels_.empty() || row >= searchResultModels_.size()) return noResultDummyCell_;
    auto cell = std::dynamic_pointer_cast<ZUNSpecialAreaListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kResultCellIdentifier, indexPath));
    if (!cell) return noResultDummyCell_;
    std::weak_ptr<ZUNSpecialAreaListSearchDisplayController> weak = self<ZUNSpecialAreaListSearchDisplayController>();
    cell->fillWithGame(*searchResultModels_[row], [weak](const std::string& code) {
        auto controller = weak.lock();
        if (controller && controller->openSpecialAreaAction) controller->openSpecialAreaAction(code);
    });
    return cell;
}

CGFloat ZUNSpecialAreaListSearchDisplayController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (searchResultModels_.empty()) return kNoResultRowHeight;
    return ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell();
}

void ZUNSpecialAreaListSearchDisplayController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= searchResultModels_.size()) return;
    auto page = owner();
    if (page && searchResultModels_[row]) gotoGamePageWithGameId(*page, searchResultModels_[row]->identifier);
}
