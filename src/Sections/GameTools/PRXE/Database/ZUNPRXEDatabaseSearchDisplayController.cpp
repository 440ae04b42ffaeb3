#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSearchDisplayController.h"

#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"

namespace {

constexpr CGFloat kPRXEStatusStripHeight = 20;

}  // namespace

ZUNPRXEDatabaseSearchDisplayController::ZUNPRXEDatabaseSearchDisplayController(
    std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<UIViewController>& contentsController)
    : UISearchDisplayController(std::move(searchBar), contentsController) {}

ZUNPRXEDatabaseSearchDisplayController::~ZUNPRXEDatabaseSearchDisplayController() {
    // The table and the delegate slot hold this weakly; a table that outlives
    // this must not ask a dead source.
    if (auto table = searchResultsTableView()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    setDelegate(nullptr);
}

void ZUNPRXEDatabaseSearchDisplayController::setupSearchDisplay() {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNPRXEDatabaseSearchDisplayController>();
    setDelegate(self);
    setSearchResultsDataSource(self);
    setSearchResultsDelegate(self);

    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    emptyLabel_ = ZUNPRXEMakeSearchEmptyLabel();
    dummyCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::string(kDummyCellIdentifier));

    auto table = searchResultsTableView();
    table->setBackgroundColor(css->colorOfBackground());
    table->setAllowsSelection(false);
    table->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});

    ZUNPRXEFollowKeyboardWithList(*this, table, kKeyboardFollowingKey);
}

ZUNPRXEDatabaseSearchOwner* ZUNPRXEDatabaseSearchDisplayController::searchOwner() const {
    auto contents = searchContentsController();
    return dynamic_cast<ZUNPRXEDatabaseSearchOwner*>(contents.get());
}

void ZUNPRXEDatabaseSearchDisplayController::setActive(bool visible, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    auto contents = searchContentsController();
    auto navigation = contents ? contents->navigationController() : nullptr;
    const auto& bar = searchBar();
    if (visible) {
        if (navigation) navigation->setNavigationBarHidden(true, animated);
        if (!supplementaryBackgroundView_) {
            supplementaryBackgroundView_ = std::make_shared<UIView>(CGRectMake(
                0, -kPRXEStatusStripHeight, UIScreen::mainScreen()->bounds().size.width, kPRXEStatusStripHeight));
            supplementaryBackgroundView_->setBackgroundColor(
                ZUNPRXEStyleSheet::currentStyleSheet()->colorOfBackground());
        }
        if (bar) bar->addSubview(supplementaryBackgroundView_);
        UISearchDisplayController::setActive(true, animated);
        if (bar) bar->becomeFirstResponder();
    } else {
        UISearchDisplayController::setActive(false, animated);
        if (bar) bar->resignFirstResponder();
        if (navigation) navigation->setNavigationBarHidden(false, animated);
    }
}

void ZUNPRXEDatabaseSearchDisplayController::updateEmptyIndicator(bool hasResults) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNPRXESizeSearchEmptyLabel(*emptyLabel_);
    auto table = searchResultsTableView();
    table->setTableFooterView(nullptr);
    table->setTableFooterView(hasResults ? std::make_shared<UIView>(CGRectZero) : std::shared_ptr<UIView>(emptyLabel_));
    table->layoutIfNeeded();
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerWillBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = searchResultsTableView();
    table->setScrollIndicatorInsets(table->contentInset());
    auto contents = searchContentsController();
    if (contents) contents->view()->setUserInteractionEnabled(false);
    if (auto owner = searchOwner()) owner->willBeginSearch();
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerDidBeginSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto contents = searchContentsController()) contents->view()->setUserInteractionEnabled(true);
}

void ZUNPRXEDatabaseSearchDisplayController::searchDisplayControllerWillEndSearch(
    const std::shared_ptr<UISearchDisplayController>&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto owner = searchOwner()) owner->willEndSearch();
}
